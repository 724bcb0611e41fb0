// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestSeams.h"

#include "app/AppState.h"
#include "forms/shared/Form.h"

// The name is recorded even for a window that is already unloaded, which is then not shown at all.
// A showing with no armed handler is simply closed.
void FakeModal::showModal(forms::Form& form) {
    shown << form.objectName();
    if (form.isUnloaded())
        return;
    form.show();
    if (!m_handlers.empty()) {
        Handler handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        handler(form);
    }
    // The handler may have closed or unloaded the window itself, so each step checks again.
    if (!form.isUnloaded())
        form.close();
    if (!form.isUnloaded())
        form.Unload();
}

TestSeams::TestSeams() {
    app::resetAppState();
}
