// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>

namespace forms {
class ClickLabel;
} // namespace forms
namespace sound {
class PlayState;
class VoiceReading;
class WavePlayer;
} // namespace sound

namespace forms {

// One line drawn corner to corner across its widget; two of them make the cross over the sound
// image. Mouse clicks pass through to the image below.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Falling, Rising };
    LineWidget(Direction direction, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction m_direction;
};

// The place of the sound image and its cross. The lines are siblings of the image, not its
// children, so that each can be shown while the other is hidden.
class SoundSpot : public QWidget {
    Q_OBJECT
public:
    explicit SoundSpot(QWidget* parent = nullptr);

    ClickLabel* image() const { return m_image; }
    LineWidget* line(int index) const { return m_lines[std::size_t(index)]; }

    // A click on the sound image with sound on: stops the window's recording or reading and shows
    // the cross when the window started one (playing is its iSound), otherwise plays the joke's
    // recording, or has the voice read words() when the joke is read aloud, and hides the cross.
    // Player failures change nothing here; the flag itself is the sound code's to set.
    void togglePlayback(sound::WavePlayer& player, sound::VoiceReading& reading, sound::PlayState& playing,
                        const QString& soundFile, const std::function<QString()>& words);
    // Whether the joke on show is read aloud by the synthetic voice rather than played from the disc;
    // the image's name says which.
    void setReadsAloud(bool voice);
    bool readsAloud() const { return m_voice; }
    // The image's spoken name and tooltip follow the window's flag, through its signal: what a
    // click would do now.
    void followPlaying(const sound::PlayState& playing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void announceName();

    ClickLabel* m_image;
    std::array<LineWidget*, 2> m_lines;
    bool m_voice = false;
    bool m_playing = false; // as the followed flag last said
};

} // namespace forms
