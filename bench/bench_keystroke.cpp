// One keystroke of the word search at the largest collection: the real frmSearch, offscreen, runs
// BuildSearchWhere + LoadGrid (count and fill through the engine into the model-backed grid), and
// then paints. Side by side: the same scan in the sqlite3 shell with its built-in LIKE.
#include "GreekJokes.h"

#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/shared/Form.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "sound/WavePlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;

// Nothing here may wait for a reader: windows and boxes are reported and closed at once.
struct PrintingModal : forms::ModalDisplay {
    void showModal(Form& form) override {
        std::printf("  (window %s: %s %s)\n", qPrintable(form.objectName()), qPrintable(appState().gErrCode),
                    qPrintable(appState().gErrDescr));
        form.Unload();
    }
};
struct PrintingBoxes : platform::MessageBoxes {
    void show(const QString& text, const QString&, platform::MsgIcon) override {
        std::printf("  (message: %s)\n", qPrintable(text));
    }
};
struct SilentPlayer : WavePlayer {
    void open(const QString&) override {}
    void play() override {}
    void close() override {}
};

struct NullList : genSQL::ListBox {
    void AddItem(const QString&) override {}
};
struct NullGrid : genSQL::FlexGrid {
    void setRows(int) override {}
    void setRow(int) override {}
    void setCol(int) override {}
    void setText(const QString&) override {}
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// printf pads by bytes; Greek takes two per letter.
const char* padded(const QString& text) {
    static QByteArray out;
    out = text.leftJustified(42).toUtf8();
    return out.constData();
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void key(QLineEdit* box, Qt::Key code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

struct Keystroke {
    const char* name;
    QString before; // the word in the box before the key
    QString key;    // the character typed; empty: Backspace
};

struct Timing {
    double handler = 0; // BuildSearchWhere + LoadGrid
    double painted = 0; // handler + the window painted
    double engine = 0;  // the same count and fill into a grid that keeps nothing
    int rows = 0;
};

Timing measure(frmSearch& w, const Keystroke& k) {
    std::vector<double> handler, painted, engine;
    Timing result;
    for (int run = 0; run < kRuns; ++run) {
        w.tWord->setText(k.before);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if (k.key.isEmpty())
            key(w.tWord, Qt::Key_Backspace, QString());
        else
            key(w.tWord, Qt::Key_unknown, k.key);
        handler.push_back(msSince(t));
        w.repaint();
        QApplication::processEvents();
        painted.push_back(msSince(t));
        result.rows = w.m_grid->Rows() - 1;

        QElapsedTimer e;
        e.start();
        NullList ids;
        NullGrid grid;
        genSQL::SqlCount(u" tblMain "_s, w.p_sWhere);
        appState().gIdCount = 1;
        genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, w.p_sWhere, u" ORDER BY category "_s);
        engine.push_back(msSince(e));
    }
    result.handler = median(handler);
    result.painted = median(painted);
    result.engine = median(engine);
    return result;
}

struct ShellTiming {
    double inside = -1;
    double process = -1;
    int count = -1;
};

// The sqlite3 shell's built-in LIKE ('%' wildcard, ASCII-only case folding: it finds only the
// spelling typed), the count and the ordered select, timed inside the shell and as a process.
ShellTiming shellScan(const QString& shell, const QString& path, const QString& pattern) {
    ShellTiming result;
    if (shell.isEmpty())
        return result;
    const QString script =
        u".timer on\nSELECT count(*) FROM tblMain WHERE perigrafi LIKE '%1';\n"
        u".output /dev/null\nSELECT * FROM tblMain WHERE perigrafi LIKE '%1' ORDER BY category;\n"_s.arg(
            pattern);
    static const QRegularExpression timer(u"Run Time: real ([0-9.]+)"_s);
    std::vector<double> inside, process;
    for (int run = 0; run < kRuns; ++run) {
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    PrintingModal modal;
    PrintingBoxes boxes;
    forms::FormsErrorWindow errors;
    forms::setModal(&modal);
    platform::setMessageBoxes(&boxes);
    platform::setErrorWindow(&errors);
    setWavePlayerFactory([] { return std::make_unique<SilentPlayer>(); });

    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
    benchjokes::writeCollection(path);
    AppState& s = appState();
    s.gDBPath = path;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;

    frmSearch w;
    w.Load();
    w.resize(800, 600);
    w.show();
    QApplication::processEvents();

    const Keystroke keystrokes[] = {
        {"last key of \"καλημέρα\"", u"καλημέρ"_s, u"α"_s},
        {"first key \"κ\" (nearly every joke)", QString(), u"κ"_s},
        {"Backspace to an empty word (every joke)", u"κ"_s, QString()},
    };
    std::printf("\nOne keystroke in the word search over %d jokes (median of %d runs, ms)\n",
                benchjokes::kJokes, kRuns);
    std::printf("  %-42s %8s %10s %10s %8s\n", "keystroke", "handler", "+ painted", "engine", "rows");
    for (const Keystroke& k : keystrokes) {
        const Timing t = measure(w, k);
        std::printf("  %s %8.1f %10.1f %10.1f %8d\n", padded(QString::fromUtf8(k.name)), t.handler, t.painted,
                    t.engine, t.rows);
    }
    std::printf("  (handler: BuildSearchWhere + LoadGrid on the real window; engine: the same count and\n"
                "   fill into a grid that keeps nothing)\n");

    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty()) {
        std::printf("\nsqlite3 shell not found: no comparison\n");
        return 0;
    }
    std::printf("\nThe sqlite3 shell, built-in LIKE, count + ordered select (median of %d runs, ms)\n",
                kRuns);
    std::printf("  %-42s %8s %10s %8s\n", "pattern", "in shell", "process", "found");
    for (const QString& pattern : {u"%καλημέρα%"_s, u"%κ%"_s}) {
        const ShellTiming t = shellScan(shell, path, pattern);
        std::printf("  %s %8.1f %10.1f %8d\n", padded(pattern), t.inside, t.process, t.count);
    }
    return 0;
}
