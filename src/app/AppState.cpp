// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"

namespace app {

namespace {
AppState g_state;
}

AppState& appState() {
    return g_state;
}

void resetAppState() {
    g_state = AppState{};
}

} // namespace app
