// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

#include <functional>

namespace forms {

// A label or picture that the reader clicks: a text label that toggles a box, or a clickable image
// drawn from one of the program's SVG pictures. A picture is also a command for the keyboard and
// for screen readers: it takes the focus by Tab, shows a focus frame, answers Space and Enter, and
// is presented as a button whose press action clicks it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    // A picture of the given size, drawn from the resource at path (":/velmora/...").
    ClickLabel(const QString& picture, QSize size, const QString& toolTip, QWidget* parent = nullptr);

    // An area of a picture its parent draws (the book on the main window's cover), as a picture of
    // its own: a command that takes the focus by Tab and that screen readers press.
    void makePictureCommand();
    bool isPicture() const { return m_picture; }
    // The spoken name, when it follows a state (the sound image says what a click will do).
    void setSpokenName(std::function<QString()> name);
    QString spokenName() const;
    // As the reader's click.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
    bool m_picture = false;
    std::function<QString()> m_spokenName;
};

} // namespace forms
