// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetWorker.h"

#include "db/jet/JetErrors.h"
#include "db/jet/JetReader.h"
#include "db/jet/WorkerReport.h"

#include <cstdio>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace db::jet {

namespace {

// Resumes after a short write until every byte is out; a failed or zero-byte write ends it with
// the rest unwritten.
void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

int runImportWorker(const QString& source, const QString& target) {
    // Keep the real standard output for the report; the library prints to stdout and stderr.
    fflush(stdout);
    fflush(stderr);
    // The duplicate keeps the real standard output reachable for the report once descriptor 1 is
    // redirected to /dev/null below.
    const int report = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Exit code 3 means the worker could not even set up its report; 2 means an import error was
    // reported, 0 success.
    if (report < 0 || nowhere < 0)
        return 3;
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);

    int code = 0;
    QByteArray text;
    try {
        text = workerReport(copyJetToSqlite(source, target));
    } catch (const EngineError& error) {
        text = workerError(error);
        code = 2;
    } catch (const std::bad_alloc&) {
        text = workerError(corrupt(source, u"reading it needs more memory than allowed"_s));
        code = 2;
    }
    writeAll(report, text);
    ::close(report);
    return code;
}

} // namespace db::jet
