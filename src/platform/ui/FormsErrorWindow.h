#pragma once

#include "platform/ErrorWindow.h"

namespace platform {
// The error window opened through the modal display, for the program and the tests alike.
class FormsErrorWindow : public ErrorWindow {
public:
    void show() override;
};
} // namespace platform
