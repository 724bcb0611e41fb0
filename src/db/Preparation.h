// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/SqliteGuard.h"

#include <QString>

#include <atomic>
#include <thread>

namespace db {

// A collection made ready on a worker thread of low priority while the reader looks at a window: the
// file's integrity check, its joke index and the folded texts of the word search, each made exactly
// as the first statement needing it would make it (a read-only, guarded connection; once per state
// of the file). A statement that needs them sooner waits for the part still being made and never
// reads the file a second time; a file changed meanwhile is read again by the statement. Failures
// are left to the statements, which report them: nothing is reported from the worker.
class Preparation {
public:
    // Starts on the collection at path (the program's notation, as Database::Open takes it). The
    // path is resolved here; a collection that cannot be found starts nothing.
    explicit Preparation(const QString& path);
    // Stops the work, within moments even in the middle of a large file, and waits for the worker.
    ~Preparation();
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

    const QString& path() const { return m_path; }
    // Whether the work has ended: done, failed or stopped.
    bool finished() const { return m_finished.load(std::memory_order_acquire); }

private:
    void run(const QString& file);

    QString m_path;
    StopSignal m_stop;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

} // namespace db
