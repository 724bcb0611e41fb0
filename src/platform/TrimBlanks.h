// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {
// Text with the blanks (the space character only) at both ends removed; tabs stay, as the original's
// trimming left them.
QString TrimBlanks(const QString& text);
} // namespace platform
