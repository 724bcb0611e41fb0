// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/Voice.h"

#include "platform/Seam.h"

namespace sound {
namespace {
Voice* g_voice = nullptr;
}

Voice& voice() {
    return platform::installed(g_voice, "voice");
}

void setVoice(Voice* voice_) {
    g_voice = voice_;
}

} // namespace sound
