// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/ModalDisplay.h"

#include "platform/Seam.h"

namespace forms {
namespace {
ModalDisplay* g_modal = nullptr;
}

ModalDisplay& modal() {
    return platform::installed(g_modal, "modal display");
}
void setModal(ModalDisplay* display) {
    g_modal = display;
}

} // namespace forms
