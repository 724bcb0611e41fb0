// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/WavePlayer.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Installs a player factory whose players record their commands instead of playing; puts back the
// factory it replaced on destruction. Players are numbered 1, 2, ... in the order windows make them.
class RecordingWavePlayers {
public:
    struct Command {
        int player;
        QString name; // "open", "play" or "close"
        QString path; // file system path given to open
    };
    struct Log {
        int created = 0;
        std::vector<Command> commands;
        std::vector<QString> playing; // per player (index player - 1): path playing, or ""
    };

    RecordingWavePlayers();

    const std::vector<Command>& commands() const { return m_log->commands; }
    // "1:open /path", "1:play", "1:close"
    QStringList lines() const;
    int created() const { return m_log->created; }
    // What the player plays now: the path opened and played, not closed since; "" otherwise.
    QString playing(int player) const;
    void clear() { m_log->commands.clear(); }

private:
    std::shared_ptr<Log> m_log = std::make_shared<Log>();
    sound::WavePlayerFactory m_factory;
    platform::Seam<sound::WavePlayerFactory>::Scoped m_installed{sound::wavePlayers, &m_factory};
};
