// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <QtGlobal>

#include <array>

class ClickLabel;
class WavePlayer;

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

    // A click on the sound image with sound on: stops the window's recording and shows the cross
    // when the window started one (playing is its iSound), otherwise plays the joke's recording and
    // hides the cross. Player failures change nothing here.
    void togglePlayback(WavePlayer& player, qint16& playing, const QString& soundFile);

    // The image's spoken name follows the window's flag: what a click would do now.
    void followPlaying(const qint16* playing);

private:
    void announceName();

    ClickLabel* m_image;
    std::array<LineWidget*, 2> m_lines;
};
