// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

namespace platform {

// Whether the reader listens through a screen reader. The program's own reading then starts only on
// demand, so that it never talks over the screen reader's speech.
class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    // True while the desktop says a screen reader runs; false when it says none does or cannot say.
    virtual bool running() = 0;
};

extern Seam<ScreenReader> screenReader;

} // namespace platform
