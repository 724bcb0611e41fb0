// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace forms {

// The help's contents page.
inline constexpr char16_t kHelpContents[] = u"index.html";

// The help page that tells of the window named `windowName` (its object name), which F1 opens in it;
// the contents page for a window no page tells of.
QString helpPageOf(const QString& windowName);

} // namespace forms
