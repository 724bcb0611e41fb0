#include "sound/MediaWavePlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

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
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void MediaWavePlayer::play() {
    if (m_player)
        m_player->play();
}

void MediaWavePlayer::close() {
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
    m_player.reset();
    m_output.reset();
}
