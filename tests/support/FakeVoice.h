// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/Voice.h"

#include <QPointer>
#include <QStringList>

#include <vector>

// A voice that reads nothing: it records what the windows ask of it. Unavailable unless the test
// says otherwise; a test sends a reading's signals itself to play the voice's part. Installed while it
// lives.
class FakeVoice : public sound::Voice {
public:
    bool usable = false;
    int availabilityChecks = 0;
    // "1:read TEXT", "1:stop", numbered by reading in the order the windows make them.
    QStringList log;
    std::vector<QPointer<sound::VoiceReading>> readings;

    bool available() override {
        ++availabilityChecks;
        return usable;
    }
    std::unique_ptr<sound::VoiceReading> newReading() override;
    // The text the reading reads now: read, not stopped since, not finished; "" otherwise.
    QString reading(int number) const;

private:
    platform::Seam<sound::Voice>::Scoped m_installed{sound::voice, this};
};
