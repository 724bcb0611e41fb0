// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

namespace forms {

class Form;

// Shows a loaded window modally and returns when it has unloaded. The program uses the desktop
// implementation; tests answer each window when it is shown.
class ModalDisplay {
public:
    virtual ~ModalDisplay() = default;
    virtual void showModal(Form& form) = 0;
};

extern platform::Seam<ModalDisplay> modal;

} // namespace forms
