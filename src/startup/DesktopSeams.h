// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace forms {
class ModalDisplay;
} // namespace forms
namespace platform {
class ScreenReader;
} // namespace platform

namespace startup {
// Installs the desktop implementations of every seam; the program calls this once at start.
// programDir holds the collection and help; settingsDir the user's drive pins and mail settings.
void installDesktopSeams(const QString& programDir, const QString& settingsDir);

// The program's language is Greek whatever the desktop's: the accessibility bus gives it as the
// locale of every object and as the language of every text, so that a screen reader can choose a
// Greek voice. Called once, after the application object is made.
void speakGreek();

// The desktop's modal display and screen reader query, for a program that installs the other seams
// itself (the accessibility tests' windows programs).
forms::ModalDisplay& desktopModal();
platform::ScreenReader& desktopScreenReader();
} // namespace startup
