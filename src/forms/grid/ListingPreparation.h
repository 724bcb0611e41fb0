// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace forms {

// Makes ready, while the reader looks at the main window, what the first listing window would
// otherwise make while the reader waits: both windows' pictures at the screen's scale, and the
// glyphs and the look of a listing (the grid, its header and the category list) drawn once.
void prepareListingWindows(qreal ratio);

} // namespace forms
