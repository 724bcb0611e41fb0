// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace forms {

// Asks the desktop to leave the window out of its task bar. Call it from the window's showEvent:
// the request goes with the window when it is mapped. Nothing happens on a platform without X11.
void keepOutOfTaskbar(QWidget& window);

} // namespace forms
