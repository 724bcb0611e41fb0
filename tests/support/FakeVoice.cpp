// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/FakeVoice.h"

namespace {

class FakeReading : public sound::VoiceReading {
public:
    // m_log is a reference into the FakeVoice's log, so the voice must outlive every reading it
    // hands out.
    FakeReading(QStringList& log, int number) : m_log(log), m_number(number) {
        // A test that emits finished clears the text, so reading() then gives "".
        connect(this, &sound::VoiceReading::finished, this, [this] { m_text.clear(); });
    }
    void read(const QString& text) override {
        m_log << QString::number(m_number) + QStringLiteral(":read ") + text;
        m_text = text;
    }
    void stop() override {
        m_log << QString::number(m_number) + QStringLiteral(":stop");
        m_text.clear();
    }
    QString text() const { return m_text; }

private:
    QStringList& m_log;
    int m_number;
    QString m_text;
};

} // namespace

std::unique_ptr<sound::VoiceReading> FakeVoice::newReading() {
    // Numbers start at 1 and follow creation order. The caller owns the reading, and readings
    // keeps only a QPointer, which becomes null once the caller deletes it.
    auto reading = std::make_unique<FakeReading>(log, int(readings.size()) + 1);
    readings.emplace_back(reading.get());
    return reading;
}

QString FakeVoice::reading(int number) const {
    // A deleted reading gives "" through its null QPointer. A number outside 1 to the count throws
    // from at(). The static_cast holds because newReading made every entry.
    const auto* r = static_cast<const FakeReading*>(readings.at(std::size_t(number - 1)).data());
    return r ? r->text() : QString();
}
