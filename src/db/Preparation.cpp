// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Preparation.h"

#include "db/CollectionFile.h"
#include "db/Engine.h"
#include "db/JokeIndex.h"
#include "db/SqliteConnection.h"
#include "db/SqliteGuard.h"
#include "platform/LogCaught.h"

#include <sys/resource.h>
#include <unistd.h>

#include <optional>

namespace db {
namespace {

// The worker's scheduling priority (nice value): the window's own thread goes first whenever both
// want the processor, and the worker still gets on when another program keeps it busy.
constexpr int kWorkerNice = 5;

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
    // Only this thread: on Linux a thread's nice value is its own.
    setpriority(PRIO_PROCESS, id_t(gettid()), kWorkerNice);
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
