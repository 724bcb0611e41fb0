// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace sound {
class WavePlayer;
} // namespace sound

// The sound disc's rules: where the disc is, where its recordings lie, and how one is played. Paths
// are in the program's notation ("E:\wav\intro.wav"); drive letters go through the drive table.
namespace sound {

// The first drive from A: to Z: whose markerFile (looked up in the drive's root) holds markerText:
// "E:" and the like, or "" when no drive has it.
QString FindSoundDisc(const QString& markerFile, const QString& markerText);
// True16 when a line of the file, trimmed of blanks and compared without case, equals marker.
// path is in the program's notation ("E:xZOLTx.xyz") or a file system path.
qint16 FileHasMarker(const QString& path, const QString& marker);
// Opens the WAV at path on the player and starts it; false when nothing can be heard at all.
bool PlayWave(sound::WavePlayer& player, const QString& path);
// Stops and closes whatever the player plays; harmless when it plays nothing.
void StopWave(sound::WavePlayer& player);

// drive + "\wav\intro.wav"; "" without a drive.
QString IntroWavePath(const QString& drive);
// drive + "\wav\" + soundFile + ".wav"; "" without a drive or when the name, which comes from the
// database, could reach outside the disc's wav folder (separators, "..", a drive colon, control
// characters). An empty name stays allowed and names "\wav\.wav", which plays nothing.
QString JokeWavePath(const QString& drive, const QString& soundFile);

} // namespace sound
