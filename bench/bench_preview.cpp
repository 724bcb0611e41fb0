// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The print preview of every joke at the largest collection: the real frmEktiposiX, offscreen,
// from the print image's statement to the window with page 1 drawn; then the time until every page
// is counted in the background, and the export of every page to PDF, after the count and from a
// window just opened. Peak resident memory of the whole reader is read from the kernel (VmHWM).
// Median of the runs for the first page.
#include "BenchWindows.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "forms/print/ReportPreview.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenInfo.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 3;

struct FullHdScreen : platform::ScreenInfo {
    QSize pixelSize() override { return QSize(1920, 1080); }
};

using benchwindows::msSince;
using benchwindows::PrintingBoxes;
using benchwindows::statusMb;

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrintingBoxes boxes;
    FullHdScreen screen;
    platform::screen.install(&screen);
    forms::FormsErrorWindow errors;
    platform::messageBoxes.install(&boxes);
    platform::errorWindow.install(&errors);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    app::AppState& s = app::appState();
    s.gDBPath = path;
    s.gReportSQL = u" SELECT * FROM tblMain "_s;

    std::vector<double> firstPage;
    double counted = 0, exported = 0, exportedAtOnce = 0;
    int pages = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        frmEktiposiX w;
        w.Load();
        w.show();
        w.repaint();
        QApplication::processEvents();
        firstPage.push_back(msSince(t));
        if (run + 1 < kRuns)
            continue;
        // The last run goes on: the count in the background, then the whole report to PDF.
        const forms::ReportPreview* preview = child<forms::ReportPreview>(w, "pvReport");
        t.restart();
        while (!preview->pageCountKnown())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        counted = msSince(t);
        pages = preview->pageCount();
        std::printf("  every page counted: %d pages, %.0f ms after the window; peak so far %.0f MB\n", pages,
                    counted, statusMb("VmHWM:"));
        t.restart();
        const bool ok = w.ExportPdf(dir.filePath(u"all.pdf"_s));
        exported = msSince(t);
        std::printf("  exported to PDF: %s in %.0f ms; peak so far %.0f MB\n", ok ? "written" : "FAILED",
                    exported, statusMb("VmHWM:"));
    }
    {
        // The export from a window just opened, before its pages are counted: count, then paint.
        frmEktiposiX w;
        w.Load();
        w.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        const bool ok = w.ExportPdf(dir.filePath(u"first.pdf"_s));
        exportedAtOnce = msSince(t);
        std::printf("  exported to PDF at once: %s in %.0f ms\n", ok ? "written" : "FAILED", exportedAtOnce);
    }
    std::sort(firstPage.begin(), firstPage.end());
    const double median = firstPage[firstPage.size() / 2];
    std::printf(
        "\nPrint preview of every joke (%d jokes): window with page 1 drawn in %.0f ms (median of %d)\n",
        benchjokes::kJokes, median, kRuns);
    std::printf("preview first-page_ms=%.0f pages=%d count_ms=%.0f pdf_ms=%.0f pdf_at_once_ms=%.0f "
                "peak_rss_mb=%.0f\n",
                median, pages, counted, exported, exportedAtOnce, statusMb("VmHWM:"));
    return 0;
}
