// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/genInit.h"

#include "app/AppState.h"

namespace genInit {
void ClearRecord() {
    auto& s = app::appState();
    s.gRecText.clear();
    s.gRecCategory.clear();
    s.gRecTitle.clear();
    s.gRecSoundFile.clear();
}
} // namespace genInit
