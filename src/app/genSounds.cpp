// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/genSounds.h"

#include "app/AppState.h"
#include "platform/DriveTable.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenReader.h"
#include "platform/TrimBlanks.h"
#include "sound/Voice.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace genSounds {

// Every path below reads the drive stored here, so until this runs they behave as if no disc was
// found.
void FindSoundDisc() {
    app::AppState& s = app::appState();
    s.gSoundDrive = sound::FindSoundDisc(s.gMarkerFile, s.gMarkerText);
}

QString IntroWavePath() {
    return sound::IntroWavePath(app::appState().gSoundDrive);
}

QString JokeWavePath(const QString& soundFile) {
    return sound::JokeWavePath(app::appState().gSoundDrive, soundFile);
}

// A blank name is false without looking at the disc. The check requires a regular file, so a
// folder of that name is not a recording.
bool HasRecording(const QString& soundFile) {
    if (platform::TrimBlanks(soundFile).isEmpty())
        return false;
    const QString path = JokeWavePath(soundFile);
    return !path.isEmpty() && QFileInfo(platform::localPath(path)).isFile();
}

bool PlaysByItself() {
    return !platform::screenReader().running();
}

bool ReadsAloud(const QString& soundFile) {
    // A joke with a playable recording is never read aloud, even when the voice is available.
    return app::appState().gSoundOn == True16 && !HasRecording(soundFile) && sound::voice().available();
}

namespace {
// A blank line: the voice pauses between the title and the text.
const QString kTitleBreak = QStringLiteral("\n\n");
} // namespace

QString JokeSpeech(const QString& title, const QString& text) {
    return title + kTitleBreak + text;
}

// For a three-character title this is 5, the index of the text's first character in JokeSpeech.
qsizetype JokeSpeechTextStart(const QString& title) {
    return title.size() + kTitleBreak.size();
}

void ShowSoundsNotFound() {
    platform::msgBox(
        u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το πρόγραμμα."_s,
        u"Ειδοποίηση"_s);
}

// Both conditions must hold: a missing disc with sound on shows nothing here.
void NoticeIfNoDisc() {
    const app::AppState& s = app::appState();
    if (s.gSoundOn == False16 && s.gSoundDrive.isEmpty())
        ShowSoundsNotFound();
}

} // namespace genSounds
