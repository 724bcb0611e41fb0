// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/ScreenFit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace forms {

void fitOnScreen(QWidget* window, const QWidget* over) {
    if (over && !over->isVisible())
        over = nullptr;
    const QScreen* screen = over ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame's share is known once the window manager has framed the window; before that, the
    // frame of the window it belongs to stands for it.
    const QWidget* framed = window->isVisible() ? window : over;
    const QSize frame = framed ? framed->frameGeometry().size() - framed->geometry().size() : QSize();

    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    const QSize size = window->size()
                           .boundedTo(room)
                           .expandedTo(window->minimumSizeHint().boundedTo(room))
                           .expandedTo(window->minimumSize());
    window->resize(size);

    QRect outer(QPoint(), size + frame);
    outer.moveCenter(over ? over->frameGeometry().center() : area.center());
    outer.moveLeft(
        std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(
        std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    // A top-level window's position is its frame's.
    window->move(outer.topLeft());
}

void placeOnScreen(QWidget* window, const QWidget* over) {
    fitOnScreen(window, over);
    // The frame's extents come from the window manager after the window is mapped, a moment later.
    for (const int ms : {0, 250})
        QTimer::singleShot(ms, window, [window, shownOver = QPointer<const QWidget>(over)] {
            if (window->isVisible())
                fitOnScreen(window, shownOver.data());
        });
}

} // namespace forms
