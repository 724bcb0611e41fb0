#pragma once

#include <QString>
#include <QtGlobal>

class WavePlayer;

// Finding the sound disc and playing its recordings.
namespace genSounds {

// Tries drive letters A to Z for the marker file; leaves "E:" and the like, or "", in gSoundDrive.
void FindSoundDisc();
// True16 when a line of the file, trimmed of blanks and compared without case, equals marker.
// path is in the program's notation ("E:xZOLTx.xyz") or a file system path.
qint16 FileHasMarker(const QString& path, const QString& marker);
// Opens the WAV at path (the program's notation, e.g. "E:\wav\intro.wav") on the player and starts it.
void PlayWave(WavePlayer& player, const QString& path);
// Stops and closes whatever the player plays; harmless when it plays nothing.
void StopWave(WavePlayer& player);

// gSoundDrive + "\wav\intro.wav"; "" when no disc was found.
QString IntroWavePath();
// gSoundDrive + "\wav\" + soundFile + ".wav"; "" when no disc was found or when the name, which comes
// from the database, could reach outside the disc's wav folder (separators, "..", a drive colon,
// control characters). An empty name stays allowed and names "\wav\.wav", which plays nothing.
QString JokeWavePath(const QString& soundFile);
// The sounds-not-found notice: a message box with an OK button.
void ShowSoundsNotFound();
// The notice as each joke window shows it at load: only while sound is off and no disc was found.
void NoticeIfNoDisc();

} // namespace genSounds
