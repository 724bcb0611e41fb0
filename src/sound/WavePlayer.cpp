// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/WavePlayer.h"

namespace sound {

constinit platform::Seam<WavePlayerFactory> wavePlayers{"recording player factory"};

std::unique_ptr<WavePlayer> newWavePlayer() {
    return wavePlayers()();
}

} // namespace sound
