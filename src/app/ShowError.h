// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace app {
// The one way to raise the error window: fills gErrCode, gErrMsg and gErrDescr, then shows the window
// modally through the error window seam.
void showError(const QString& code, const QString& message, const QString& description);
} // namespace app
