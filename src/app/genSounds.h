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
// The sounds-not-found notice: a message box with an OK button.
void ShowSoundsNotFound();
// The notice as each joke window shows it at load: only while sound is off and no disc was found.
void NoticeIfNoDisc();

} // namespace genSounds
