// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/Voice.h"

#include <QString>

#include <memory>
#include <optional>

namespace sound {

class SpeechEngine;

// espeak-ng's Greek voice (el), linked directly: texts are synthesised on a worker thread and their
// samples streamed into a Qt audio sink, with the words' positions as they are heard. Never another
// language's voice: when the Greek one cannot be heard, available() says no and standard error gets
// one line, "velmora: no Greek voice: REASON", once for each EspeakVoice. espeak-ng has one state per
// process: the first voice to be checked decides where its data is read from, and whether it can be heard.
class EspeakVoice : public Voice {
public:
    // dataPath is espeak-ng's data folder; empty: the library's own (or $ESPEAK_DATA_PATH).
    explicit EspeakVoice(const QString& dataPath = QString());
    ~EspeakVoice() override;
    bool available() override;
    // A reading reads nothing until available() has found the voice usable.
    std::unique_ptr<VoiceReading> newReading() override;
    // Why the voice cannot be heard; "" when it can (or before available() has decided).
    QString problem() const { return m_problem.value_or(QString()); }

private:
    QString m_dataPath;
    std::shared_ptr<SpeechEngine> m_engine;
    std::optional<QString> m_problem;
};

} // namespace sound
