#include "sound/MediaWavePlayer.h"

#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QtDebug>

MediaWavePlayer::MediaWavePlayer() = default;

MediaWavePlayer::~MediaWavePlayer() {
    close();
}

void MediaWavePlayer::open(const QString& path) {
    // Opening an open player replaces its recording, as closing first would.
    close();
    // A missing file is a failure the program ignores; without a source nothing plays.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString file = QFileInfo(path).absoluteFilePath();
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    warnWhenUnplayable(file);
    m_player->setSource(QUrl::fromLocalFile(file));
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

void MediaWavePlayer::play() {
    if (m_player)
        m_player->play();
}

void MediaWavePlayer::close() {
    if (!m_player)
        return;
    // Stopping and letting go of the source are no failures to report.
    m_failureWatch.reset();
    m_player->stop();
    m_player->setSource(QUrl());
    m_player.reset();
    m_output.reset();
}
