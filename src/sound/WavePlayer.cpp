// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/WavePlayer.h"

#include "sound/MediaWavePlayer.h"

namespace {
WavePlayerFactory& factory() {
    static WavePlayerFactory f;
    return f;
}
} // namespace

std::unique_ptr<WavePlayer> newWavePlayer() {
    if (factory())
        return factory()();
    return std::make_unique<MediaWavePlayer>();
}

void setWavePlayerFactory(WavePlayerFactory factory_) {
    factory() = std::move(factory_);
}
