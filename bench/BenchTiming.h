// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Timing helpers every benchmark shares: medians, elapsed time, the process's memory, and the
// sqlite3 shell doing the same count and ordered select, timed in the same run.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <vector>

namespace benchwindows {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// A field of /proc/self/status in MB ("VmRSS:", "VmHWM:"), -1 when it cannot be read.
inline double statusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct ShellTiming {
    double inside = -1;  // as the shell's timer reports it
    double process = -1; // the whole sqlite3 process
    int count = -1;      // what the count printed
};

// The sqlite3 shell's count and ordered select of the rows a WHERE clause picks (empty: every joke),
// median of `runs`.
inline ShellTiming shellScan(const QString& shell, const QString& path, const QString& where, int runs) {
    using namespace Qt::Literals::StringLiterals;
    ShellTiming result;
    if (shell.isEmpty())
        return result;
    const QString script = u".timer on\nSELECT count(*) FROM tblMain%1;\n"
                           u".output /dev/null\nSELECT * FROM tblMain%1 ORDER BY category;\n"_s.arg(where);
    static const QRegularExpression timer(u"Run Time: real ([0-9.]+)"_s);
    std::vector<double> inside, process;
    for (int run = 0; run < runs; ++run) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(shell, {u"-readonly"_s, path});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        process.push_back(msSince(t));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        double total = 0;
        for (auto m = timer.globalMatch(out); m.hasNext();)
            total += m.next().captured(1).toDouble() * 1000.0;
        inside.push_back(total);
        result.count = out.section(u'\n', 0, 0).trimmed().toInt();
    }
    result.inside = median(inside);
    result.process = median(process);
    return result;
}

} // namespace benchwindows
