// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/SoundSpot.h"

#include "app/AppState.h"
#include "app/genSounds.h"
#include "forms/grid/ClickLabel.h"

#include <QAccessible>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr QSize kImageSize(40, 40);
}

LineWidget::LineWidget(Direction direction, QWidget* parent) : QWidget(parent), m_direction(direction) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (m_direction == Direction::Falling)
        painter.drawLine(r.topLeft(), r.bottomRight());
    else
        painter.drawLine(r.bottomLeft(), r.topRight());
}

SoundSpot::SoundSpot(QWidget* parent) : QWidget(parent) {
    setFixedSize(kImageSize);
    m_image = new ClickLabel(u":/velmora/images/sound.svg"_s, kImageSize, u"Ήχος"_s, this);
    m_image->setObjectName(u"imgSound"_s);
    m_lines = {new LineWidget(LineWidget::Direction::Falling, this),
               new LineWidget(LineWidget::Direction::Rising, this)};
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setObjectName(u"lineSound"_s);
        m_lines[i]->setProperty("Index", int(i));
        m_lines[i]->setGeometry(rect());
        m_lines[i]->raise();
    }
}

void SoundSpot::togglePlayback(WavePlayer& player, qint16& playing, const QString& soundFile) {
    if (playing == True16) {
        genSounds::StopWave(player);
        playing = False16;
        for (LineWidget* line : m_lines)
            line->show();
        announceName();
        return;
    }
    // A name that would leave the disc's wav folder plays nothing, as a missing file would.
    const QString path = genSounds::JokeWavePath(soundFile);
    if (!path.isEmpty())
        genSounds::PlayWave(player, path);
    playing = True16;
    for (LineWidget* line : m_lines)
        line->hide();
    announceName();
}

void SoundSpot::followPlaying(const qint16* playing) {
    m_image->setSpokenName(
        [playing] { return playing && *playing == True16 ? u"Διακοπή ακρόασης"_s : u"Ακρόαση ανεκδότου"_s; });
}

void SoundSpot::announceName() {
    QAccessibleEvent event(m_image, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
