// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

namespace forms {

// A panel with a one-pixel edge in the palette's frame colour. The edge is filled rather than drawn
// with a pen: a pen's line on the widget's first row and column falls half outside it, and at a
// fractional scale (1.5) the top and left edges vanish.
class PanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace forms
