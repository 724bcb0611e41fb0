// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Preparation.h"

#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/JokeIndex.h"
#include "db/SqliteConnection.h"
#include "db/SqliteGuard.h"
#include "platform/LogCaught.h"

#include <optional>

#include <pthread.h>
#include <sched.h>

namespace db {
namespace {

void prepare(const QString& file, const StopSignal& stop) {
    const std::optional<FileIdentity> before = identityOf(file);
    // Opening checks the file's integrity, once per state of the file.
    SqliteConnection connection(file, SqliteConnection::Mode::ReadOnly);
    // A file replaced while it was checked is not indexed from the old one's connection under the
    // new one's name: the statements read the new one.
    if (!before || identityOf(file) != before || stop.stopped())
        return;
    if (const std::shared_ptr<JokeIndex> index = JokeIndex::of(connection); index && !stop.stopped())
        index->foldTextsNow();
}

} // namespace

Preparation::Preparation(const QString& path) : m_path(path) {
    QString file;
    try {
        file = sqliteFileOf(path);
    } catch (const EngineError&) {
        m_finished = true; // the statements report it
        return;
    }
    m_thread = std::thread([this, file] { run(file); });
}

Preparation::~Preparation() {
    m_stop.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void Preparation::run(const QString& file) {
    // Low priority as batch work: the worker never preempts the windows' thread when that wakes up.
    // Not a lower nice value: a window that waits for the worker would then wait behind every busy
    // program on the machine (a thread cannot raise its priority again once lowered).
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    SqliteGuard::stopThreadWith(&m_stop);
    try {
        prepare(file, m_stop);
    } catch (const EngineError&) {
        // Left for the first statement that needs the file, which reports it in the error window.
    } catch (...) {
        platform::logCaught("making the collection ready");
    }
    SqliteGuard::stopThreadWith(nullptr);
    m_finished.store(true, std::memory_order_release);
}

} // namespace db
