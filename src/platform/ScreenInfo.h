// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QSize>

namespace platform {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Size of the whole primary screen in pixels.
    virtual QSize pixelSize() = 0;
};

extern Seam<ScreenInfo> screen;

} // namespace platform
