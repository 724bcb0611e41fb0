// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/genSounds.h"

#include "app/AppState.h"
#include "platform/MessageBoxes.h"

using namespace Qt::Literals::StringLiterals;

namespace genSounds {

void FindSoundDisc() {
    AppState& s = appState();
    s.gSoundDrive = sound::FindSoundDisc(s.gMarkerFile, s.gMarkerText);
}

QString IntroWavePath() {
    return sound::IntroWavePath(appState().gSoundDrive);
}

QString JokeWavePath(const QString& soundFile) {
    return sound::JokeWavePath(appState().gSoundDrive, soundFile);
}

void ShowSoundsNotFound() {
    platform::msgBox(
        u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το πρόγραμμα."_s,
        u"Ειδοποίηση"_s);
}

void NoticeIfNoDisc() {
    const AppState& s = appState();
    if (s.gSoundOn == False16 && s.gSoundDrive.isEmpty())
        ShowSoundsNotFound();
}

} // namespace genSounds
