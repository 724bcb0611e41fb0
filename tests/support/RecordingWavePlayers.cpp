// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/RecordingWavePlayers.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Plays nothing. Each call appends a Command carrying this player's number to the shared log, and
// play and close keep this player's slot in the log's playing list in step with what it opened.
class RecordingWavePlayer : public sound::WavePlayer {
public:
    RecordingWavePlayer(std::shared_ptr<RecordingWavePlayers::Log> log, int number)
        : m_log(std::move(log)), m_number(number) {}
    void open(const QString& path) override {
        m_log->commands.push_back({m_number, u"open"_s, path});
        m_opened = path;
    }
    bool play() override {
        m_log->commands.push_back({m_number, u"play"_s, {}});
        // The slot is index m_number - 1, which the factory added before making the player. Player
        // 1 writes playing[0]. Play marks whatever was last opened, or "" if open was never called
        // or close came since.
        m_log->playing[m_number - 1] = m_opened;
        return true;
    }
    void close() override {
        m_log->commands.push_back({m_number, u"close"_s, {}});
        m_opened.clear();
        m_log->playing[m_number - 1].clear();
    }

private:
    // Shared with RecordingWavePlayers and with every other player it made, so the log outlives a
    // player that a window destroys.
    std::shared_ptr<RecordingWavePlayers::Log> m_log;
    int m_number;
    QString m_opened;
};
} // namespace

RecordingWavePlayers::RecordingWavePlayers()
    : m_factory([log = m_log]() -> std::unique_ptr<sound::WavePlayer> {
          // The slot is added before created is incremented, so the new number always equals
          // playing.size(). For the third player, created becomes 3 and playing holds 3 entries.
          log->playing.emplace_back();
          return std::make_unique<RecordingWavePlayer>(log, ++log->created);
      }) {}

QStringList RecordingWavePlayers::lines() const {
    QStringList out;
    for (const Command& c : m_log->commands)
        out << QString::number(c.player) + u':' + c.name + (c.path.isEmpty() ? QString() : u' ' + c.path);
    return out;
}

QString RecordingWavePlayers::playing(int player) const {
    // Zero, negative numbers and numbers above the count made give "".
    if (player < 1 || player > int(m_log->playing.size()))
        return {};
    return m_log->playing[player - 1];
}
