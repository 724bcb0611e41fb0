// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace startup {
// Installs the desktop implementations of every seam; the program calls this once at start.
// programDir holds the collection and help; settingsDir the user's drive pins and mail settings.
void installDesktopSeams(const QString& programDir, const QString& settingsDir);
} // namespace startup
