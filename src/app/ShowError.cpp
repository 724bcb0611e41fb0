// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ShowError.h"

#include "app/AppState.h"
#include "platform/ErrorWindow.h"

namespace app {

// The three state fields are set before the window is shown, so the window opens after this call's
// code, message and description are in place.
void showError(const QString& code, const QString& message, const QString& description) {
    app::AppState& s = app::appState();
    s.gErrCode = code;
    s.gErrMsg = message;
    s.gErrDescr = description;
    platform::errorWindow().show();
}

} // namespace app
