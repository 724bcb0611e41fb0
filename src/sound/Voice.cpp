// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/Voice.h"

#include "platform/Seam.h"

namespace sound {
constinit platform::Seam<Voice> voice{"voice"};

} // namespace sound
