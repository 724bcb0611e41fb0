// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PlayState.h"

#include "platform/Bool16.h"
#include "sound/DiscRules.h"
#include "sound/Voice.h"
#include "sound/WavePlayer.h"

namespace sound {

// Only True16 sets the flag; any other value, 1 included, clears it.
PlayState& PlayState::operator=(qint16 flag) {
    set(flag == True16);
    return *this;
}

PlayState::operator qint16() const {
    return m_playing ? True16 : False16;
}

void PlayState::set(bool playing) {
    // An unchanged flag emits nothing, so changed() fires only on a real change.
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit changed(playing);
}

void PlayState::toggle(WavePlayer& player, VoiceReading& reading, bool voice, const QString& path,
                       const std::function<QString()>& words) {
    if (m_playing) {
        // Both are stopped, as the flag does not say whether the recording or the reading is
        // playing.
        StopWave(player);
        reading.stop();
        set(false);
        return;
    }
    // A reading counts as heard from its start; its finished() later clears the flag through
    // follow().
    bool heard = true;
    if (voice)
        reading.read(words());
    else if (!path.isEmpty())
        heard = PlayWave(player, path);
    set(heard);
}

void PlayState::follow(const VoiceReading& reading) {
    // With this object as the context, the connection ends when this object is destroyed.
    connect(&reading, &VoiceReading::finished, this, [this] { set(false); });
}

} // namespace sound
