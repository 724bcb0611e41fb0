// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/DiscRules.h"

#include "platform/Bool16.h"
#include "platform/DriveTable.h"
#include "platform/RegularFile.h"
#include "platform/TrimBlanks.h"
#include "sound/WavePlayer.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace sound {
namespace {

bool nameStaysInWavFolder(const QString& name) {
    if (name.contains(u"..") || name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString FindSoundDisc(const QString& markerFile, const QString& markerText) {
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        QString drive = QString(QChar(letter)) + u':';
        // No separator: the marker is looked up in the drive's current folder, its root here.
        if (FileHasMarker(drive + markerFile, markerText) == True16)
            return drive;
    }
    return {};
}

qint16 FileHasMarker(const QString& path, const QString& marker) {
    qint16 found = False16;
    const QString local = platform::localPath(path);
    if (local.isEmpty())
        return found;
    // A FIFO or a device named like the marker is not a marker, and is never waited on.
    QFile file;
    if (!platform::openRegularFile(file, local))
        return found;
    const QString wanted = marker.toUpper();
    // The whole file is read even after a match; a read error ends with what was found so far.
    // Lines end in CR LF, LF or CR alone. Nothing read before the end is a read failure.
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        if (bytes.isEmpty())
            break;
        const QList<QByteArray> lines = bytes.split('\r');
        for (const QByteArray& line : lines) {
            const QString text = QString::fromUtf8(line.endsWith('\n') ? line.chopped(1) : line);
            if (platform::TrimBlanks(text).toUpper() == wanted)
                found = True16;
        }
    }
    file.close();
    return found;
}

bool PlayWave(sound::WavePlayer& player, const QString& path) {
    player.open(path.isEmpty() ? QString() : platform::localPath(path));
    return player.play();
}

void StopWave(sound::WavePlayer& player) {
    player.close();
}

QString IntroWavePath(const QString& drive) {
    return drive.isEmpty() ? QString() : drive + u"\\wav\\intro.wav"_s;
}

QString JokeWavePath(const QString& drive, const QString& soundFile) {
    if (drive.isEmpty() || !nameStaysInWavFolder(soundFile))
        return {};
    return drive + u"\\wav\\"_s + soundFile + u".wav"_s;
}

} // namespace sound
