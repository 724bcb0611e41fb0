// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

namespace platform {

// Shows gErrCode, gErrMsg and gErrDescr in the error window, modally. Raised through
// app::showError, which fills the three fields first.
class ErrorWindow {
public:
    virtual ~ErrorWindow() = default;
    virtual void show() = 0;
};

extern Seam<ErrorWindow> errorWindow;

} // namespace platform
