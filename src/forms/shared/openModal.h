// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"
#include "forms/shared/ModalDisplay.h"

#include <utility>

namespace forms {

// Every opening builds a fresh window: Form_Load runs, and unless the window unloaded itself
// there, it is shown modally. The window is destroyed when it has closed.
template <class T, class... Args> void openModal(Args&&... args) {
    T form(std::forward<Args>(args)...);
    form.Load();
    if (!form.isUnloaded())
        modal().showModal(form);
}

} // namespace forms
