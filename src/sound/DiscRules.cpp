// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/DiscRules.h"

#include "platform/Bool16.h"
#include "platform/DriveTable.h"
#include "platform/LogCaught.h"
#include "platform/RegularFile.h"
#include "platform/TrimBlanks.h"
#include "sound/WavePlayer.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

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

// What the workers of one search found, shared with them: a worker whose drive does not answer may
// outlive the search, so it holds nothing of the caller's.
struct Probes {
    std::mutex lock;
    std::condition_variable answered;
    std::array<std::optional<bool>, 26> found;
    std::array<std::optional<QString>, 26> roots; // set once the drive table has answered
};

void probe(const std::shared_ptr<Probes>& probes, int index, const QString& markerFile,
           const QString& markerText) {
    const QChar letter(char16_t(u'A' + index));
    bool found = false;
    try {
        // The drive table is asked once, and the answer noted: the search waits for every drive's
        // (it may come from an object the caller owns), not for the drive itself.
        const QString root = platform::drives().driveRoot(letter);
        {
            const std::lock_guard hold(probes->lock);
            probes->roots[size_t(index)] = root;
            probes->answered.notify_all();
        }
        // The marker in the drive's current folder, its root here ("E:xZOLTx.xyz").
        found = !root.isEmpty() && FileHasMarker(root + u'/' + markerFile, markerText) == True16;
    } catch (...) {
        platform::logCaught("looking for the sound disc");
    }
    const std::lock_guard hold(probes->lock);
    if (!probes->roots[size_t(index)])
        probes->roots[size_t(index)].emplace();
    probes->found[size_t(index)] = found;
    probes->answered.notify_all();
}

// The first drive that holds the marker with every drive before it answered: its index, -1 when
// every drive answered without it, nullopt while that is not known yet.
std::optional<int> decided(const Probes& probes) {
    for (size_t i = 0; i < probes.found.size(); ++i) {
        if (!probes.found[i])
            return std::nullopt;
        if (*probes.found[i])
            return int(i);
    }
    return -1;
}

} // namespace

QString FindSoundDisc(const QString& markerFile, const QString& markerText,
                      std::chrono::milliseconds deadline) {
    auto probes = std::make_shared<Probes>();
    for (int i = 0; i < 26; ++i) {
        try {
            std::thread(probe, probes, i, markerFile, markerText).detach();
        } catch (const std::system_error&) {
            // No thread to be had: this drive is asked here, as it would have been without them.
            probe(probes, i, markerFile, markerText);
        }
    }
    std::unique_lock hold(probes->lock);
    probes->answered.wait_for(hold, deadline, [&] {
        return decided(*probes).has_value() && std::all_of(probes->roots.begin(), probes->roots.end(),
                                                           [](const auto& root) { return root.has_value(); });
    });
    for (size_t i = 0; i < probes->found.size(); ++i) {
        QString drive = QString(QChar(char16_t(u'A' + i))) + u':';
        if (!probes->found[i]) {
            const QString root = probes->roots[i].value_or(QString());
            qWarning("velmora: drive %s%s did not answer within %lld ms while the sound disc was looked for; "
                     "it counts as absent",
                     qUtf8Printable(drive), root.isEmpty() ? "" : qUtf8Printable(u" ("_s + root + u')'),
                     qlonglong(deadline.count()));
            continue;
        }
        if (*probes->found[i])
            return drive;
    }
    return {};
}

qint16 FileHasMarker(const QString& path, const QString& marker) {
    const QString local = platform::localPath(path);
    if (local.isEmpty())
        return False16;
    // A marker file holds a line or two: only its first kMarkerReadBytes are read, so that a huge or
    // sparse file named like the marker costs no more than a small one. A FIFO or a device named like
    // the marker is not a marker, and is never waited on. A read error counts as no match.
    const platform::RegularFileBytes file = platform::readRegularFile(local, kMarkerReadBytes);
    if (file.status != platform::FileRead::Read)
        return False16;
    const QString wanted = marker.toUpper();
    // Lines end in CR LF, LF or CR alone; the first matching line ends the search.
    qsizetype start = 0;
    const QByteArray& bytes = file.bytes;
    while (start <= bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        // A line longer than any marker line can be is passed over unread.
        if (end - start <= kMarkerLineBytes &&
            platform::TrimBlanks(QString::fromUtf8(bytes.constData() + start, end - start)).toUpper() ==
                wanted)
            return True16;
        if (end >= bytes.size())
            break;
        start = end + 1;
    }
    return False16;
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
