// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/FormsErrorWindow.h"

#include "forms/error/frmError.h"
#include "forms/shared/openModal.h"

namespace forms {
void FormsErrorWindow::show() {
    openModal<frmError>();
}
} // namespace forms
