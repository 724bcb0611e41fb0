#include "forms/grid/ClickLabel.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

ClickLabel::ClickLabel(const QString& picture, QSize size, const QString& toolTip, QWidget* parent)
    : ClickLabel(parent) {
    setPixmap(QIcon(picture).pixmap(size));
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    // Reachable from the keyboard too: Tab to it, Space or Enter clicks.
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    if (focusPolicy() != Qt::NoFocus &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
