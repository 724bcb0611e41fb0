// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ErrorWindow.h"

namespace forms {
// The error window opened through the modal display, for the program and the tests alike.
class FormsErrorWindow : public platform::ErrorWindow {
public:
    void show() override;
};
} // namespace forms
