// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

namespace platform {

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Opens the application's help at its start page. Failures are silent.
    virtual void openHelp(const QString& helpFile) = 0;
};

extern Seam<HelpOpener> help;

} // namespace platform
