// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace forms {

// Places a top-level window on the available area of its screen (the desktop's panels left free),
// whatever the screen's size: no larger than that area where its layout can shrink, centred on
// `over` (the window it belongs to; the screen when none is shown), and moved so that no edge of its
// frame lies off the area.
void fitOnScreen(QWidget* window, const QWidget* over = nullptr);

// fitOnScreen before the window is shown, and again once it is, when the window manager's frame
// around it is known.
void placeOnScreen(QWidget* window, const QWidget* over = nullptr);

} // namespace forms
