// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>
#include <memory>

namespace sound {

// A window's recording player (the original's multimedia control): opens a WAV file by path,
// plays it without blocking, and closes (stops and frees the device). Failures are silent to the
// reader; play() only says whether anything can be heard at all.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // path is a file system path (already resolved through the drive table).
    virtual void open(const QString& path) = 0;
    // False when nothing can be heard whatever the file (no audio output); true otherwise, also
    // when the file is missing or cannot be played (the program ignores such failures).
    virtual bool play() = 0;
    virtual void close() = 0;
};

// Every window makes its player through the installed factory: the program's makes MediaWavePlayers
// (mediaWavePlayers()), tests install one that records commands.
using WavePlayerFactory = std::function<std::unique_ptr<WavePlayer>()>;
extern platform::Seam<WavePlayerFactory> wavePlayers;
std::unique_ptr<WavePlayer> newWavePlayer();

} // namespace sound
