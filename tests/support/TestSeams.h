// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "sound/MediaWavePlayer.h"
#include "support/FakeVoice.h"
#include "support/PlatformSeams.h"

#include <deque>
#include <functional>

namespace forms {
class Form;
} // namespace forms

// Answers modal windows synchronously: each showing runs the next armed handler with the window
// (shown, not modal), then closes the window as from its frame if the handler left it open.
class FakeModal : public forms::ModalDisplay {
public:
    using Handler = std::function<void(forms::Form&)>;
    void onNext(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void showModal(forms::Form& form) override;

    QStringList shown; // objectName of every window shown, in order
    int pendingHandlers() const { return int(m_handlers.size()); }

private:
    std::deque<Handler> m_handlers;
};

// Every seam of PlatformSeams, the modal display and the real error window answered through it, a
// voice that is not there unless the test makes it usable, the recording players installed before it
// or else the program's (RecordingWavePlayers records them instead), and a fresh application state.
// Destruction puts back what each seam held before.
class TestSeams : public PlatformSeams {
public:
    TestSeams();

    FakeModal modal;
    forms::FormsErrorWindow errorWindow; // the real window, answered through modal
    FakeVoice voice;

private:
    platform::Seam<forms::ModalDisplay>::Scoped m_modal{forms::modal, &modal};
    platform::Seam<platform::ErrorWindow>::Scoped m_errorWindow{platform::errorWindow, &errorWindow};
    platform::Seam<sound::WavePlayerFactory>::Scoped m_players{
        sound::wavePlayers,
        sound::wavePlayers.installed() ? sound::wavePlayers.installed() : &sound::mediaWavePlayers()};
};
