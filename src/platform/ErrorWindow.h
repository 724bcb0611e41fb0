// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// Shows gErrCode, gErrMsg and gErrDescr in the error window, modally. Raised through
// app::showError, which fills the three fields first.
class ErrorWindow {
public:
    virtual ~ErrorWindow() = default;
    virtual void show() = 0;
};

ErrorWindow& errorWindow();
void setErrorWindow(ErrorWindow* window);

} // namespace platform
