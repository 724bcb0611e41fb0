// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/ClickLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace forms {

namespace {

// A clickable picture as assistive technology sees it: a button with a press action.
class PictureAccessible : public QAccessibleWidget {
public:
    // The Button role makes assistive technology present the picture as a push button, not as
    // static text.
    explicit PictureAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    // The name is asked for on each query, so a name that follows a state is current when it is
    // read.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return label()->spokenName();
        return QAccessibleWidget::text(t);
    }
    // The press action is listed first, ahead of the widget's own actions.
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        names += QAccessibleWidget::actionNames();
        return names;
    }
    // Pressing through assistive technology emits clicked, exactly like a reader's click.
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            label()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
    // Space and Return are the keys keyPressEvent treats as a click.
    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction())
            return {QStringLiteral("space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    // The cast holds because pictureFactory builds this interface only for a ClickLabel.
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

// Qt calls each installed factory to build an object's interface. Returning nullptr lets Qt fall
// back to its default interface.
QAccessibleInterface* pictureFactory(const QString& className, QObject* object) {
    if (className != QLatin1StringView("forms::ClickLabel"))
        return nullptr;
    auto* label = qobject_cast<ClickLabel*>(object);
    // A text ClickLabel gets nullptr and keeps the usual label interface. Only pictures become
    // buttons.
    return label && label->isPicture() ? new PictureAccessible(label) : nullptr;
}

} // namespace

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
    // The function-local static runs the lambda once, when the first ClickLabel is built. This
    // installs the factory a single time for the program.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pictureFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Every ClickLabel, text or picture, shows the pointing hand.
    setCursor(Qt::PointingHandCursor);
}

ClickLabel::ClickLabel(const QString& picture, QSize size, const QString& toolTip, QWidget* parent)
    : ClickLabel(parent) {
    m_picture = true;
    setPixmap(QIcon(picture).pixmap(size));
    // A fixed size keeps layouts from stretching the picture beyond the pixmap drawn for it.
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setToolTip(toolTip);
    // Reachable from the keyboard too: Tab to it, Space or Enter clicks. A mouse click leaves the
    // focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

// This is for an area its parent paints, so no pixmap or size is set. Only the picture flag and
// the Tab focus are set.
void ClickLabel::makePictureCommand() {
    m_picture = true;
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::setSpokenName(std::function<QString()> name) {
    m_spokenName = std::move(name);
}

// The order is the callback if one is set, then the accessible name, then the tooltip. For
// example, a picture with only a tooltip speaks its tooltip.
QString ClickLabel::spokenName() const {
    if (m_spokenName)
        return m_spokenName();
    return accessibleName().isEmpty() ? toolTip() : accessibleName();
}

void ClickLabel::click() {
    emit clicked();
}

// Only a left press arms a click. Accepting the event keeps the press from going on to the parent.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click needs a left press and a left release inside the label. Dragging out before releasing
// gives no click, and either way the next press starts fresh.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    // A plain QLabel has no focus by default, so only pictures and widgets given a focus policy
    // click by key. The keypad modifier is ignored so that keypad Enter counts, and a key with
    // Shift, Ctrl or Alt goes to QLabel.
    if (focusPolicy() != Qt::NoFocus && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Only the keyboard gives a picture the focus, so the frame shows only to keyboard users.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Styles draw the frame only after focus moved by keyboard, which is the only way here.
    option.state |= QStyle::State_KeyboardFocusChange;
    // The frame is inset by one pixel so it is drawn just inside the label's edge.
    option.rect = rect().adjusted(1, 1, -1, -1);
    // The label's own background colour is passed, which styles use when choosing the frame's
    // colour.
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace forms
