// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/Voice.h"

#include <QString>

#include <memory>

namespace sound {

class SpeechEngine;
class VoiceVerdict;

// text as the voice is given it: every control character but the line break (U+0000 to U+001F,
// U+007F to U+009F) a blank, so that none commands espeak-ng and every word keeps its place.
QString speakableText(const QString& text);

// espeak-ng's Greek voice (el), linked directly: texts are synthesised on a worker thread, a few
// seconds ahead of the ear, and their samples streamed into a Qt audio sink, with the words' positions
// as they are heard. Never another language's voice: when the Greek one cannot be heard, available()
// says no and standard error gets one line, "velmora: no Greek voice: REASON", once for each
// EspeakVoice. espeak-ng has one state per process: the first voice made decides where its data is
// read from, and whether it can be heard. espeak-ng is started and checked on the worker, from the
// moment the first voice is made; nothing on the GUI thread waits for it.
class EspeakVoice : public Voice {
public:
    // dataPath is espeak-ng's data folder; empty: the library's own (or $ESPEAK_DATA_PATH).
    explicit EspeakVoice(const QString& dataPath = QString());
    ~EspeakVoice() override;
    bool available() override;
    // A reading's text waits until the check is over; it is read when the voice can be heard, and
    // the reading finishes at once when it cannot.
    std::unique_ptr<VoiceReading> newReading() override;
    // Why the voice cannot be heard; "" when it can, or while it is being checked.
    QString problem() const;

private:
    std::shared_ptr<SpeechEngine> m_engine;
    std::shared_ptr<VoiceVerdict> m_verdict;
};

} // namespace sound
