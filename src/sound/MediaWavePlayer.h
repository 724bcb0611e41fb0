#pragma once

#include "sound/WavePlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// The program's recording player on Qt Multimedia. The media player and its audio output exist only
// between open and close, so a closed player holds no audio device.
class MediaWavePlayer : public WavePlayer {
public:
    MediaWavePlayer();
    ~MediaWavePlayer() override;
    void open(const QString& path) override;
    void play() override;
    void close() override;

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};
