// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace sound {

class VoiceReading;
class WavePlayer;

// A window's playing flag, its iSound: True16 (-1) from the moment the window starts its recording or
// reading, False16 once it stops it, or once the reading ends or nothing can be heard. A recording
// that ends by itself leaves the flag set, as the program is not told. Whatever shows the state
// follows changed(); only the window and the sound code set it.
class PlayState : public QObject {
    Q_OBJECT
public:
    PlayState() = default;
    // As the window's 16-bit flag: True16 sets it, anything else clears it.
    PlayState& operator=(qint16 flag);
    operator qint16() const; // the flag as the windows compare it

    bool playing() const { return m_playing; }
    void set(bool playing);

    // Stops the player and the reading when the flag is set; otherwise reads words() when voice, or
    // plays the recording at path ("" plays nothing, as a missing file). The flag follows: set unless
    // the sound cannot be heard at all (no audio output).
    void toggle(WavePlayer& player, VoiceReading& reading, bool voice, const QString& path,
                const std::function<QString()>& words);
    // The reading's end (read to its end, or it could not be heard) clears the flag.
    void follow(const VoiceReading& reading);

signals:
    void changed(bool playing);

private:
    bool m_playing = false;
};

} // namespace sound
