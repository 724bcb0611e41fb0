// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Time to print the largest report the program allows: 32767 jokes of about 600 Greek characters
// each, held in memory, to a PDF file, as the PDF export does (pages counted, then painted); and the
// peak resident memory of the process.
#include "BenchWindows.h"
#include "report/JokeReport.h"
#include "report/JokeSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 32767;
    std::vector<db::JokeRow> rows;
    rows.reserve(count);
    const QString sentence = u"Ένας παπαγάλος λέει κάθε πρωί «Καλημέρα!» στον γείτονα, που δεν απαντά. "_s;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{},
                        u"Ανέκδοτο %1"_s.arg(i),
                        u"Κατηγορία %1"_s.arg(i % 12),
                        sentence.repeated(4) + u"\r\n"_s + sentence.repeated(4)});

    QElapsedTimer timer;
    timer.start();
    report::JokeList jokes(std::move(rows));

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"bench.pdf"_s));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const int pages = report::PrintJokeReport(jokes, printer);
    const qint64 printed = timer.elapsed();
    std::printf("%d jokes: %d pages printed to PDF in %lld ms; peak %.0f MB\n", count, pages, printed,
                benchwindows::statusMb("VmHWM:"));
    return pages > 0 ? 0 : 1;
}
