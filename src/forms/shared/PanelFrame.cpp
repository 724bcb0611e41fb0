// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/PanelFrame.h"

#include <QPainter>

namespace forms {

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) {
    // The room of a one-pixel frame, which this class paints itself.
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(1, 1, 1, 1);
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor edge = palette().color(QPalette::Mid);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, edge);
    painter.fillRect(0, h - 1, w, 1, edge);
    painter.fillRect(0, 0, 1, h, edge);
    painter.fillRect(w - 1, 0, 1, h, edge);
}

} // namespace forms
