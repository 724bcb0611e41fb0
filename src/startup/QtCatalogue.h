// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace startup {

// Installs the program's Greek catalogue for Qt's own dialogs (print, page setup, file) and the
// buttons and edit menus they share, whatever the desktop's language: the reader is Greek
// throughout. False when the catalogue could not be loaded; the dialogs then stay in English.
bool installQtCatalogue();

} // namespace startup
