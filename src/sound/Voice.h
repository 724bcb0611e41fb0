// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QObject>
#include <QString>

#include <memory>

// A synthetic voice that reads a joke aloud where the sound disc has no recording of it.
namespace sound {

// One window's reading, as its recording player is its own: reads one text at a time, without blocking.
class VoiceReading : public QObject {
    Q_OBJECT
public:
    // Reads text aloud, after stopping what this reading read before.
    virtual void read(const QString& text) = 0;
    // Stops at once; harmless when nothing is read. No signal follows a stop.
    virtual void stop() = 0;

signals:
    // The word at [start, start + length) of the text (UTF-16 positions) is being heard.
    void wordSpoken(qsizetype start, qsizetype length);
    // The text has been read to its end, or cannot be heard at all.
    void finished();
};

// The program's voice: one for the run, shared by the windows' readings.
class Voice {
public:
    virtual ~Voice() = default;
    // Whether the Greek voice can be heard, or may be while it is still being checked; false once
    // the check found it cannot. Never waits for the check.
    virtual bool available() = 0;
    virtual std::unique_ptr<VoiceReading> newReading() = 0;
};

extern platform::Seam<Voice> voice;

} // namespace sound
