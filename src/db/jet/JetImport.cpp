// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetImport.h"

#include "db/jet/JetErrors.h"
#include "db/jet/JetHeader.h"
#include "db/jet/JetSettings.h"
#include "db/jet/SqliteTarget.h"
#include "db/jet/WorkerReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace db::jet {

namespace {

// Under AddressSanitizer the allocator's own limit takes the place of the address-space limit.
constexpr bool kAddressSpaceLimit = !kSanitizedBuild;

qint64 countRows(sqlite3* db, const QString& table) {
    const QByteArray sql = (u"SELECT count(*) FROM "_s + quotedIdentifier(table)).toUtf8();
    sqlite3_stmt* statement = nullptr;
    qint64 rows = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return rows;
}

// The child's file must be a sound SQLite database holding exactly the tables and rows it reported.
void checkResult(const QString& source, const QString& file, const QList<TableCount>& tables) {
    sqlite3* db = nullptr;
    auto closeDb = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw corrupt(source, u"the imported copy cannot be opened"_s);
    sqlite3_stmt* statement = nullptr;
    QString check;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        check = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    statement = nullptr;
    qint64 tableCount = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        tableCount = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (check != u"ok"_s || tableCount != tables.size())
        throw corrupt(source, u"the imported copy is not sound"_s);
    for (const TableCount& table : tables)
        if (countRows(db, table.name) != table.rows)
            throw corrupt(source, u"the imported copy of table %1 is incomplete"_s.arg(table.name));
}

// Temporary files of earlier imports into target whose importer was killed before it could remove
// them. Each import holds a lock on its own file while it runs, so a file nobody holds is a leftover.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    for (const QString& name :
         dir.entryList({info.fileName() + u".import-*"_s}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QFile::remove(path);
        ::close(fd);
    }
}

// How often the child's processor time is looked at.
constexpr int kWatchIntervalMs = 100;

// The processor time (user and system) a running process has used so far; 0 when it cannot be read.
qint64 processorTimeMs(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses and may hold anything.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    const qint64 used = fields[11].toLongLong() + fields[12].toLongLong(); // utime, stime
    return ticks > 0 ? used * 1000 / ticks : 0;
}

} // namespace

QList<TableCount> importIsolated(const QString& source, const QString& target) {
    // Files that are plainly not Jet, or cut short, never reach the library.
    const JetHeader header = checkJetFile(source);

    const QString program = importerProgram();
    if (!QFileInfo(program).isExecutable())
        throw cannotOpen(source, u"the Jet importer %1 is missing"_s.arg(program));

    removeLeftovers(target);
    // Removed by this process however the import fails; held locked while it runs, so that if this
    // process is killed the next import of target knows the file for a leftover.
    QTemporaryFile temporary(target + u".import-XXXXXX"_s);
    if (!temporary.open())
        throw cannotOpen(target, temporary.errorString());
    ::flock(temporary.handle(), LOCK_EX);

    const int limitMs = timeLimitMs(header.pageCount());
    const rlim_t cpuSeconds = rlim_t(limitMs / 1000) + 2; // the kernel's stop, behind this process's own
    const pid_t parent = ::getpid();

    QProcess child;
    child.setProgram(program);
    child.setArguments({u"import-jet"_s, u"--worker"_s, source, temporary.fileName()});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setChildProcessModifier([cpuSeconds, parent] {
        // Runs in the child between fork and exec: only async-signal-safe calls here.
        // The child dies with this process, however this process ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Spinning is stopped by the processor time it takes, even if this process cannot watch.
        rlimit cpu{cpuSeconds, cpuSeconds + 1};
        setrlimit(RLIMIT_CPU, &cpu);
        if (kAddressSpaceLimit) {
            rlimit memory{rlim_t(kMemoryLimitBytes), rlim_t(kMemoryLimitBytes)};
            setrlimit(RLIMIT_AS, &memory);
        }
    });
    if (!kAddressSpaceLimit) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) +
                                                  u":hard_rss_limit_mb=%1:detect_leaks=0"_s.arg(
                                                      kMemoryLimitBytes / (1024 * 1024)));
        child.setProcessEnvironment(environment);
    }

    child.start();
    if (!child.waitForStarted())
        throw cannotOpen(source, u"the Jet importer %1 cannot be started"_s.arg(program));
    // Watched by the processor time it uses, and stopped when it stops using any.
    const qint64 pid = child.processId();
    qint64 usedMs = 0;
    QElapsedTimer idle, running;
    idle.start();
    running.start();
    ImportWaiting* const waiting = importWaiting.installed();
    auto endWaiting = qScopeGuard([waiting] {
        if (waiting)
            waiting->ended();
    });
    while (!child.waitForFinished(kWatchIntervalMs)) {
        if (waiting)
            waiting->waiting(source, int(running.elapsed()));
        const qint64 now = processorTimeMs(pid);
        if (now > usedMs) {
            usedMs = now;
            idle.restart();
        }
        QString failure;
        if (usedMs > limitMs)
            failure = u"reading it took more than %1 seconds of processor time"_s.arg(limitMs / 1000);
        else if (idle.elapsed() > kIdleLimitMs)
            failure = u"reading it stopped making progress for %1 seconds"_s.arg(kIdleLimitMs / 1000);
        if (!failure.isEmpty()) {
            child.kill();
            child.waitForFinished();
            throw corrupt(source, failure);
        }
    }

    QList<TableCount> tables;
    const bool answered = readWorkerReport(child.readAllStandardOutput(), tables); // raises the child's error
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !answered)
        throw corrupt(source, u"the Jet library stopped while reading it"_s);

    checkResult(source, temporary.fileName(), tables);

    // rename() replaces an older copy in one step: a reader never sees half a file.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        throw cannotOpen(target, QString::fromLocal8Bit(strerror(errno)));
    temporary.setAutoRemove(false);
    // A temporary file is private to its owner; a collection is readable as any file made here.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return tables;
}

} // namespace db::jet
