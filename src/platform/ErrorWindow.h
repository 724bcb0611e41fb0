#pragma once

namespace platform {

// Shows gErrCode, gErrMsg and gErrDescr in the error window, modally. Lets modules without
// windows (the query helpers, the engine's callers) report a failure the way the windows do.
class ErrorWindow {
public:
    virtual ~ErrorWindow() = default;
    virtual void show() = 0;
};

ErrorWindow& errorWindow();
void setErrorWindow(ErrorWindow* window);
void showErrorWindow();

} // namespace platform
