// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/ModalDisplay.h"

#include "platform/Seam.h"

namespace forms {
constinit platform::Seam<ModalDisplay> modal{"modal display"};

} // namespace forms
