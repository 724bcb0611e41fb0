// Word search over the largest collection the program allows: SqlCount + SqlFillGrid through the
// engine, side by side with the same scan in the sqlite3 shell with its built-in LIKE.
#include "app/AppState.h"
#include "db/CollectionWriter.h"
#include "db/genSQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kJokes = 32766;
constexpr int kTextLength = 600;
constexpr int kRuns = 7;

// Deterministic pseudo-random numbers (the same collection on every run).
struct Lcg {
    quint64 state = 0x5eed1234abcdULL;
    quint32 next(quint32 bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33) % bound;
    }
};

const QStringList kWords = {
    u"ο"_s,           u"η"_s,        u"το"_s,       u"και"_s,       u"με"_s,        u"στο"_s,
    u"στη"_s,         u"για"_s,      u"από"_s,      u"δεν"_s,       u"γιατρός"_s,   u"δάσκαλος"_s,
    u"μαθητής"_s,     u"γιαγιά"_s,   u"παππούς"_s,  u"σκύλος"_s,    u"γάτα"_s,      u"θάλασσα"_s,
    u"βουνό"_s,       u"χωριό"_s,    u"καφενείο"_s, u"λεωφορείο"_s, u"σχολείο"_s,   u"ταβέρνα"_s,
    u"ρωτάει"_s,      u"απαντάει"_s, u"λέει"_s,     u"φωνάζει"_s,   u"γελάει"_s,    u"τρέχει"_s,
    u"κοιτάζει"_s,    u"μικρός"_s,   u"μεγάλη"_s,   u"ωραίο"_s,     u"παράξενος"_s, u"θυμωμένη"_s,
    u"ευτυχισμένο"_s, u"προϊόν"_s,   u"σήμερα"_s,   u"αύριο"_s,     u"χθες"_s,      u"πάντα"_s,
    u"ποτέ"_s,        u"ίσως"_s,     u"βέβαια"_s,   u"αμέσως"_s,    u"Γιώργος"_s,   u"Μαρία"_s,
    u"Τοτός"_s,       u"Ελένη"_s,    u"Κώστας"_s,   u"Δήμητρα"_s,   u"Άρης"_s,      u"Ύδρα"_s,
    u"ψωμί"_s,        u"νερό"_s,     u"κρασί"_s,    u"τυρί"_s,      u"ελιές"_s,     u"καρπούζι"_s,
    u"φεγγάρι"_s,     u"ήλιος"_s,    u"ΠΟΛΥ"_s,     u"ΑΣΤΕΙΟ"_s,    u"καλησπέρα"_s, u"ευχαριστώ"_s,
    u"παρακαλώ"_s,    u"συγγνώμη"_s, u"ξαφνικά"_s,
};
const QStringList kCategories = {u"Γιατροί"_s, u"Σχολείο"_s,    u"Ο \"Τοτός\""_s, u"Ζώα"_s,
                                 u"Δουλειά"_s, u"Οικογένεια"_s, u"Ταξίδια"_s,     u"Αθλητικά"_s,
                                 u"Άνεμοι"_s,  u"Ψαράδες"_s,    u"Ήρωες"_s,       u"Ωδεία"_s};

QString sentence(Lcg& rng) {
    const int n = 6 + int(rng.next(10));
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += u' ';
        s += kWords.at(int(rng.next(quint32(kWords.size()))));
    }
    s[0] = s[0].toUpper();
    static const QStringList ends{u"."_s, u"!"_s, u";"_s, u"..."_s};
    return s + ends.at(int(rng.next(4)));
}

QString jokeText(Lcg& rng) {
    QString text;
    while (text.size() < kTextLength) {
        if (!text.isEmpty())
            text += rng.next(3) == 0 ? u"\r\n— "_s : u" "_s;
        // One joke in about twenty-five greets somebody, in one of its spellings.
        if (rng.next(90) == 0) {
            static const QStringList hello{u"Καλημέρα"_s, u"καλημέρα"_s, u"ΚΑΛΗΜΕΡΑ"_s, u"καλημερα"_s};
            text += hello.at(int(rng.next(4))) + u", "_s;
        }
        text += sentence(rng);
    }
    return text.left(kTextLength);
}

struct NullList : genSQL::ListBox {
    int items = 0;
    void AddItem(const QString&) override { ++items; }
};

struct NullGrid : genSQL::FlexGrid {
    int rows = 0;
    qsizetype chars = 0;
    void setRows(int r) override { rows = r; }
    void setRow(int) override {}
    void setCol(int) override {}
    void setText(const QString& t) override { chars += t.size(); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.xcm"_s);
    std::printf("Building %d jokes of %d characters...\n", kJokes, kTextLength);
    {
        db::CollectionWriter::create(path);
        db::CollectionWriter writer(path);
        writer.begin();
        Lcg rng;
        for (int id = 1; id <= kJokes; ++id) {
            QString title = sentence(rng).left(40);
            writer.addJoke({id, title, kCategories.at(int(rng.next(quint32(kCategories.size())))),
                            jokeText(rng), u"j%1"_s.arg(id)});
        }
        writer.commit();
    }
    appState().gDBPath = path;
    const QString word = u"ΚΑΛΗΜΕΡΑ"_s;
    const QString where = u" WHERE  perigrafi LIKE \"*"_s + word + u"*\" "_s;

    std::vector<double> ours;
    int count = 0, rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        count = genSQL::SqlCount(u" tblMain "_s, where);
        NullList ids;
        NullGrid grid;
        appState().gIdCount = 1;
        genSQL::SqlFillGrid(ids, grid, u" tblMain "_s, where, u" ORDER BY category "_s);
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        rows = ids.items;
    }

    // The shell: the same two statements with its built-in LIKE ('%' wildcard, ASCII-only case folding,
    // so it matches only the spelling typed), timed inside the shell and as a whole process.
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    std::vector<double> shellInside, shellProcess;
    int shellCount = -1;
    if (!shell.isEmpty()) {
        const QString pattern = u"'%καλημέρα%'"_s;
        const QString script =
            u".timer on\nSELECT count(*) FROM tblMain WHERE perigrafi LIKE %1;\n"
            u".output /dev/null\nSELECT * FROM tblMain WHERE perigrafi LIKE %1 ORDER BY category;\n"_s.arg(
                pattern);
        static const QRegularExpression timer(u"Run Time: real ([0-9.]+)"_s);
        for (int run = 0; run < kRuns; ++run) {
            QProcess p;
            QElapsedTimer t;
            t.start();
            p.start(shell, {u"-readonly"_s, path});
            p.write(script.toUtf8());
            p.closeWriteChannel();
            p.waitForFinished(60000);
            shellProcess.push_back(double(t.nsecsElapsed()) / 1e6);
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            double inside = 0;
            for (auto m = timer.globalMatch(out); m.hasNext();)
                inside += m.next().captured(1).toDouble() * 1000.0;
            shellInside.push_back(inside);
            shellCount = out.section(u'\n', 0, 0).trimmed().toInt();
        }
    }

    std::printf("\nWord search for \"%s\" over %d jokes (median of %d runs)\n", qPrintable(word), kJokes,
                kRuns);
    std::printf("  %-52s %9.1f ms   (%d found, %d grid rows)\n",
                "velmora SqlCount + SqlFillGrid (Jet LIKE, Greek folding)", median(ours), count, rows);
    if (shell.isEmpty()) {
        std::printf("  sqlite3 shell not found: no comparison\n");
    } else {
        std::printf("  %-52s %9.1f ms   (%d found)\n", "sqlite3 shell, built-in LIKE, count + select",
                    median(shellInside), shellCount);
        std::printf("  %-52s %9.1f ms\n", "sqlite3 shell, whole process", median(shellProcess));
    }
    return 0;
}
