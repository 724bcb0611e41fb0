// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// Flags are 16-bit with True = -1 and False = 0, as the windows and modules exchange them.
inline constexpr qint16 True16 = -1;
inline constexpr qint16 False16 = 0;
