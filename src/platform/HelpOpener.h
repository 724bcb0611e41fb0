// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

namespace platform {

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Opens the application's help at `page`, the name of one of the program's help pages
    // ("index.html" is the start page). A compiled help file of an original disc, when the desktop
    // can show it, opens at its own start. Failures are silent.
    virtual void openHelp(const QString& helpFile, const QString& page) = 0;
};

extern Seam<HelpOpener> help;

} // namespace platform
