// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/MediaWavePlayer.h"

#include "platform/RegularFile.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QtDebug>
#include <QtEndian>

#include <atomic>

namespace sound {

namespace {

// GStreamer's WAV reader (1.22, Debian 12) stops before the first sample when 1 to 7 bytes follow the
// data chunk at the end of the file, as the pad byte after a data chunk of odd length does (8-bit mono
// recordings of an odd number of samples, GSM 6.10 with an odd number of blocks). Returns where the
// data chunk ends for such a file, or -1 when the file can be played as it is.
constexpr int kMaxChunks = 64;
// The trimmed copy is held in memory: a recording larger than this is handed over as it is.
constexpr qint64 kMaxTrimmedBytes = 256 * 1024 * 1024;
qint64 endBeforeTrailingBytes(QFile& file) {
    const qint64 fileSize = file.size();
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return -1;
    qint64 pos = 12;
    // A WAV file holds a handful of chunks; a file of thousands is not walked to its end.
    for (int chunk = 0; chunk < kMaxChunks && pos + 8 <= fileSize && file.seek(pos); ++chunk) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return -1;
        const qint64 end = pos + 8 + qFromLittleEndian<quint32>(header.constData() + 4);
        if (header.startsWith("data")) {
            const qint64 trailing = fileSize - end;
            return trailing > 0 && trailing < 8 ? end : -1;
        }
        pos = end + (end & 1); // chunks start on even offsets
    }
    return -1;
}

} // namespace

MediaWavePlayer::MediaWavePlayer() = default;

MediaWavePlayer::~MediaWavePlayer() = default;

void MediaWavePlayer::open(const QString& path) {
    // Opening an open player replaces its recording, as closing first would.
    close();
    // Without an audio output nothing is heard, whatever the file.
    m_unheard = QMediaDevices::defaultAudioOutput().isNull();
    // A missing file is a failure the program ignores; without a source nothing plays.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    if (m_unheard) {
        // Every recording fails alike: the reason is said once for the run.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            qWarning("velmora: cannot play %s: no audio output",
                     qUtf8Printable(QDir::toNativeSeparators(file)));
        return;
    }
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    warnWhenUnplayable(file);
    // Only a regular file is opened, never a FIFO that would hold the reader.
    QFile wave;
    const qint64 end = platform::openRegularFile(wave, file) ? endBeforeTrailingBytes(wave) : -1;
    if (end < 0 || end > kMaxTrimmedBytes) {
        m_player->setSource(QUrl::fromLocalFile(file));
        return;
    }
    // The recording without the bytes after its data, handed over from memory.
    wave.seek(0);
    m_trimmed = std::make_unique<QBuffer>();
    m_trimmed->setData(wave.read(end));
    m_trimmed->open(QIODevice::ReadOnly);
    m_player->setSourceDevice(m_trimmed.get(), QUrl::fromLocalFile(file));
}

// A recording that cannot be decoded stays silent for the reader, but whoever runs the program learns
// which file failed and why (a missing decoder, a damaged file) from one line on standard error.
void MediaWavePlayer::warnWhenUnplayable(const QString& file) {
    QMediaPlayer* player = m_player.get();
    m_failureWatch = std::make_unique<QObject>();
    // The player may report one failure both as an error and as invalid media: one line is enough.
    auto warned = std::make_shared<bool>(false);
    auto warn = [file, warned](QString reason) {
        if (*warned)
            return;
        *warned = true;
        reason = reason.simplified();
        if (reason.isEmpty())
            reason = QStringLiteral("not a playable recording");
        qWarning("velmora: cannot play %s: %s", qUtf8Printable(QDir::toNativeSeparators(file)),
                 qUtf8Printable(reason));
    };
    QObject::connect(player, &QMediaPlayer::errorOccurred, m_failureWatch.get(),
                     [warn](QMediaPlayer::Error, const QString& reason) { warn(reason); });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, m_failureWatch.get(),
                     [warn, player](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::InvalidMedia)
                             warn(player->errorString());
                     });
}

bool MediaWavePlayer::play() {
    if (m_player)
        m_player->play();
    return !m_unheard;
}

void MediaWavePlayer::close() {
    m_unheard = false;
    if (!m_player)
        return;
    // Stopping and letting go of the source are no failures to report.
    m_failureWatch.reset();
    m_player->stop();
    m_player->setSource(QUrl());
    m_player.reset();
    m_output.reset();
    m_trimmed.reset();
}

WavePlayerFactory& mediaWavePlayers() {
    static WavePlayerFactory factory = [] { return std::make_unique<MediaWavePlayer>(); };
    return factory;
}

} // namespace sound
