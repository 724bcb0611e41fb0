// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "support/FakeVoice.h"
#include "support/PlatformSeams.h"

#include <deque>
#include <functional>

class Form;

// Answers modal windows synchronously: each showing runs the next armed handler with the window
// (shown, not modal), then closes the window as from its frame if the handler left it open.
class FakeModal : public forms::ModalDisplay {
public:
    using Handler = std::function<void(Form&)>;
    void onNext(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void showModal(Form& form) override;

    QStringList shown; // objectName of every window shown, in order
    int pendingHandlers() const { return int(m_handlers.size()); }

private:
    std::deque<Handler> m_handlers;
};

// Every seam of PlatformSeams, the modal display and the real error window answered through it, a
// voice that is not there unless the test makes it usable, and a fresh application state. Restores nothing:
// each test case makes a new one.
class TestSeams : public PlatformSeams {
public:
    TestSeams();
    ~TestSeams();

    FakeModal modal;
    forms::FormsErrorWindow errorWindow; // the real window, answered through modal
    FakeVoice voice;
};
