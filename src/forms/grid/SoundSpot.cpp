// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/SoundSpot.h"

#include "app/AppState.h"
#include "app/genSounds.h"
#include "forms/grid/ClickLabel.h"
#include "sound/PlayState.h"
#include "sound/Voice.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace forms {

namespace {
// Size of the sound image and of the spot that holds it, in logical pixels.
constexpr QSize kImageSize(40, 40);
}

LineWidget::LineWidget(Direction direction, QWidget* parent) : QWidget(parent), m_direction(direction) {
    // Clicks fall through the cross to the sound image beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    // Inset by 2 pixels so the 3-pixel round caps are not clipped at the widget's edge.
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
    // The falling and the rising line together draw the cross.
    m_lines = {new LineWidget(LineWidget::Direction::Falling, this),
               new LineWidget(LineWidget::Direction::Rising, this)};
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setObjectName(u"lineSound"_s);
        // The lines share one object name and differ by their Index property.
        m_lines[i]->setProperty("Index", int(i));
        m_lines[i]->setGeometry(rect());
        // Raised so the cross is drawn over the image.
        m_lines[i]->raise();
    }
    // The filter refreshes the image's tooltip just before it is shown.
    m_image->installEventFilter(this);
}

void SoundSpot::togglePlayback(sound::WavePlayer& player, sound::VoiceReading& reading,
                               sound::PlayState& playing, const QString& soundFile,
                               const std::function<QString()>& words) {
    // Read before toggle changes the flag. When stopping, the cross is shown; when starting, it is
    // hidden.
    const bool stopping = playing.playing();
    // A name that would leave the disc's wav folder plays nothing, as a missing file would.
    playing.toggle(player, reading, m_voice, m_voice ? QString() : genSounds::JokeWavePath(soundFile), words);
    // The name follows the flag's change signal.
    for (LineWidget* line : m_lines)
        line->setVisible(stopping);
}

void SoundSpot::setReadsAloud(bool voice) {
    m_voice = voice;
    announceName();
}

void SoundSpot::followPlaying(const sound::PlayState& playing) {
    m_playing = playing.playing();
    // Keeps m_playing in step with the flag and announces the new name each time the flag changes.
    connect(&playing, &sound::PlayState::changed, this, [this](bool now) {
        m_playing = now;
        announceName();
    });
    // The name is worked out when it is asked for, from the last playing state and the voice
    // setting.
    m_image->setSpokenName([this] {
        if (m_playing)
            return u"Διακοπή ακρόασης"_s;
        return m_voice ? u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s : u"Ακρόαση ανεκδότου"_s;
    });
    // Sets the first tooltip at once, before the flag has changed.
    m_image->setToolTip(m_image->spokenName());
}

bool SoundSpot::eventFilter(QObject* watched, QEvent* event) {
    // The flag also changes where the window stops its sound; the tooltip is taken when it shows.
    if (watched == m_image && event->type() == QEvent::ToolTip)
        m_image->setToolTip(m_image->spokenName());
    return QWidget::eventFilter(watched, event);
}

void SoundSpot::announceName() {
    m_image->setToolTip(m_image->spokenName());
    // A NameChanged event tells screen readers to read the image's new name.
    QAccessibleEvent event(m_image, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace forms
