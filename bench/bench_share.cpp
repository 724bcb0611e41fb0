// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file-system calls on the collection once its index is in memory, as a collection on a share
// costs them in round trips: a word typed into the word search key by key, and each listing window
// opened (the category browser, the word search). The program runs itself under strace, which names
// each call's file (-y); the calls are counted between marks the traced program makes with
// access() on paths that do not exist. Ends with "share keystroke_calls=.. window_calls=..".
#include "BenchWindows.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/search/frmSearch.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kWord = u"καλημέρα"_s;

void mark(const char* name) {
    ::access((QByteArray("/velmora-bench-mark/") + name).constData(), F_OK);
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Traced: the collection made ready as after start-up, then the marked steps.
int traced(const QString& path) {
    benchwindows::QuietSeams seams;
    app::AppState& s = app::appState();
    s.gDBPath = path;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;
    genSQL::SqlPrepareCollection();
    QElapsedTimer waited;
    waited.start();
    while (genSQL::SqlPreparing() && waited.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    {
        // The first opening reads the collection into memory.
        frmSearch warm;
        warm.Load();
        child<QLineEdit>(warm, "tWord")->setText(u"κ"_s);
        settle();
        warm.Unload();
    }
    while (genSQL::SqlPreparing() && waited.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    frmSearch search;
    search.Load();
    search.show();
    settle();
    auto* tWord = child<QLineEdit>(search, "tWord");
    mark("keystroke-begin");
    for (const QChar c : kWord) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(tWord, &press);
        settle();
    }
    mark("keystroke-end");
    search.Unload();
    mark("browser-begin");
    {
        frmLexis browser;
        browser.Load();
        browser.show();
        settle();
        browser.Unload();
    }
    mark("browser-end");
    mark("search-begin");
    {
        frmSearch again;
        again.Load();
        again.show();
        settle();
        again.Unload();
    }
    mark("search-end");
    return 0;
}

// The calls naming the collection (its journal and -wal files too) between two marks.
int callsBetween(const QStringList& lines, const QString& collection, const QString& step) {
    int calls = 0;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.contains(u"/velmora-bench-mark/"_s + step + u"-begin"_s))
            inside = true;
        else if (line.contains(u"/velmora-bench-mark/"_s + step + u"-end"_s))
            return calls;
        else if (inside && line.contains(collection) && !line.contains(u"resumed>"_s))
            ++calls;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--traced")
        return traced(QString::fromLocal8Bit(argv[2]));

    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    if (strace.isEmpty()) {
        std::printf("share: strace not found, no figures\n");
        return 0;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"share.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    const QString log = dir.filePath(u"calls.log"_s);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(strace, {u"-f"_s, u"-qq"_s, u"-y"_s, u"-e"_s, u"trace=%file,%desc"_s, u"-o"_s, log,
                         QCoreApplication::applicationFilePath(), u"--traced"_s, path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::printf("share: the traced run failed\n");
        return 1;
    }
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("share: no trace\n");
        return 1;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    const int keystroke = callsBetween(lines, path, u"keystroke"_s);
    const int browser = callsBetween(lines, path, u"browser"_s);
    const int search = callsBetween(lines, path, u"search"_s);
    std::printf("\nFile-system calls on the collection, index in memory (%d jokes)\n", benchjokes::kJokes);
    std::printf("  the word \"%s\" typed key by key (%d keys): %d\n", qPrintable(kWord), int(kWord.size()),
                keystroke);
    std::printf("  the category browser opened: %d; the word search opened: %d\n", browser, search);
    std::printf("share keystroke_calls=%d window_calls=%d\n", keystroke, browser + search);
    return 0;
}
