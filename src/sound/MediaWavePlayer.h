// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/WavePlayer.h"

#include <memory>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;
class QObject;

namespace sound {

// The program's recording player on Qt Multimedia. The media player and its audio output exist only
// between open and close, so a closed player holds no audio device. A recording that cannot be played
// is silent, with one warning on standard error naming the file and the reason; with no audio output
// at all nothing is opened, and the warning is written once for the run.
class MediaWavePlayer : public WavePlayer {
public:
    MediaWavePlayer();
    ~MediaWavePlayer() override;
    void open(const QString& path) override;
    bool play() override;
    void close() override;

private:
    void warnWhenUnplayable(const QString& file);

    // Destroyed from the last up: the warning's connections first, then the player, then what it
    // plays on and from.
    std::unique_ptr<QBuffer> m_trimmed; // the recording, when it has to be played from memory
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QObject> m_failureWatch; // the context of the failure warning's connections
    bool m_unheard = false;                  // opened with no audio output to play on
};

// The program's player factory: each player a MediaWavePlayer.
WavePlayerFactory& mediaWavePlayers();

} // namespace sound
