// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/DiscRules.h"

#include <QString>

// Finding the sound disc and playing its recordings, through the program's state.
namespace genSounds {

// Tries drive letters A to Z for gMarkerFile holding gMarkerText; leaves "E:" and the like, or "", in
// gSoundDrive.
void FindSoundDisc();
using sound::FileHasMarker;
using sound::PlayWave;
using sound::StopWave;

// gSoundDrive + "\wav\intro.wav"; "" when no disc was found.
QString IntroWavePath();
// gSoundDrive + "\wav\" + soundFile + ".wav"; "" when no disc was found or the name could reach
// outside the disc's wav folder.
QString JokeWavePath(const QString& soundFile);
// True when the joke's recording can be played: it has a name, the sound disc was found and the
// file is on it.
bool HasRecording(const QString& soundFile);
// True when a joke is read aloud by the synthetic voice instead: sound is on, the joke has no
// recording and the Greek voice can be heard.
bool ReadsAloud(const QString& soundFile);
// True when the program may start a recording or the voice by itself (the introduction, a chosen
// row, a joke as it opens): not while a screen reader speaks for the reader, whose own speech it
// would cover. The sound picture still plays on demand.
bool PlaysByItself();
// What the voice reads of a joke: its title, a pause, its text.
QString JokeSpeech(const QString& title, const QString& text);
// Where the text begins in JokeSpeech(title, text).
qsizetype JokeSpeechTextStart(const QString& title);
// The sounds-not-found notice: a message box with an OK button.
void ShowSoundsNotFound();
// The notice as each joke window shows it at load: only while sound is off and no disc was found.
void NoticeIfNoDisc();

} // namespace genSounds
