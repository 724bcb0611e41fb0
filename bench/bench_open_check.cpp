// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the integrity check costs on the largest collection the program allows: the first opening of a
// file in a process runs SQLite's quick_check, later openings of the same unchanged file do not.
#include "BenchTiming.h"
#include "GreekJokes.h"
#include "db/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;

using benchwindows::median;
using benchwindows::msSince;

double openAndCount(const QString& path) {
    QElapsedTimer t;
    t.start();
    auto database = db::Database::Open(path);
    auto rs = database->OpenRecordset(u"SELECT count(*) FROM tblAuthority"_s);
    rs->Close();
    database->Close();
    return msSince(t);
}

// A new modification time makes the file a new identity, so the next opening checks it again.
void touch(const QString& path, int run) {
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000 + run, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

double rawQuickCheck(const QString& path) {
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return msSince(t);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    std::printf("Collection: %.1f MB\n", double(QFile(path).size()) / 1e6);

    std::vector<double> first, later, raw;
    for (int run = 0; run < kRuns; ++run) {
        touch(path, run);
        first.push_back(openAndCount(path));
        later.push_back(openAndCount(path));
        raw.push_back(rawQuickCheck(path));
    }
    std::printf("first opening of a file (with quick_check): median %.1f ms of %d\n", median(first), kRuns);
    std::printf("later openings of the same file:            median %.2f ms of %d\n", median(later), kRuns);
    std::printf("raw PRAGMA quick_check in the sqlite3 API:  median %.1f ms of %d\n", median(raw), kRuns);
    return 0;
}
