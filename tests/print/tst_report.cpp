// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PdfText.h"
#include "db/Engine.h"
#include "report/JokeReport.h"
#include "report/JokeSource.h"
#include "report/ReportRows.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using db::JokeRow;

namespace {

const QString kTitleText = u"Εκτύπωση ανεκδότου"_s;

// A recordset of numbered jokes in memory; reading the row `failing` raises as a damaged file would.
class MemoryRecordset : public db::Recordset {
public:
    explicit MemoryRecordset(int rows, int failing = -1) : m_rows(rows), m_failing(failing) {}
    bool Eof() const override { return m_at >= m_rows; }
    void MoveNext() override { ++m_at; }
    void MoveFirst() override {
        m_at = 0;
        ++rewinds;
    }
    int RecordCount() const override { return m_rows; }
    int FieldCount() const override { return 3; }
    QString FieldName(int index) const override { return kNames.value(index); }
    QVariant Field(const QString& name) const override { return Field(int(kNames.indexOf(name))); }
    QVariant Field(int index) const override {
        if (m_at == m_failing)
            throw db::EngineError(db::errc::EngineFailure, u"database disk image is malformed"_s);
        const QStringList values{u"Τίτλος %1"_s, u"Κατηγορία %1"_s, u"Κείμενο %1"_s};
        return values.value(index).arg(m_at + 1);
    }
    void Close() override {}
    int rewinds = 0;

private:
    inline static const QStringList kNames{u"titlos"_s, u"category"_s, u"perigrafi"_s};
    int m_rows, m_failing, m_at = -1;
};

QString titleOf(report::JokeSource& jokes, int index) {
    const auto row = jokes.row(index);
    return row ? row->titlos.toString() : u"(none)"_s;
}

// Prints the rows as the preview window does, to a PDF printer, and returns the file's path.
// `printable` receives the printer's printable area in points.
QString printToPdf(const std::vector<JokeRow>& rows, const QTemporaryDir& dir, int* pages = nullptr,
                   QRectF* printable = nullptr) {
    const QString path = dir.filePath(u"report.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (printable)
        *printable = printer.pageLayout().paintRectPoints();
    report::JokeList jokes(rows);
    const int n = report::PrintJokeReport(jokes, printer);
    if (pages)
        *pages = n;
    return path;
}

QStringList linesOf(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// A page's lines without the title at its top and the page number at its bottom.
QStringList bodyLines(const QString& page) {
    QStringList lines = linesOf(page);
    lines.removeAll(kTitleText);
    lines.removeIf([](const QString& l) { return l.startsWith(u"Σελίδα "_s); });
    return lines;
}

// A report of many pages whose jokes differ in length, with long lines that wrap, blank lines, and
// heads that fall at a page foot.
std::vector<JokeRow> moderateReport() {
    static const QStringList words = {u"Ο"_s,
                                      u"γιατρός"_s,
                                      u"ρωτάει"_s,
                                      u"τον"_s,
                                      u"Τοτό"_s,
                                      u"γιατί"_s,
                                      u"άργησε"_s,
                                      u"σήμερα"_s,
                                      u"στο"_s,
                                      u"σχολείο"_s,
                                      u"και"_s,
                                      u"εκείνος"_s,
                                      u"απαντά"_s,
                                      u"«Καλημέρα!»"_s,
                                      u"προϊόν"_s,
                                      u"ΑΣΤΕΙΟ"_s,
                                      u"θάλασσα"_s,
                                      u"ευχαριστώ"_s,
                                      u"\"εισαγωγικά\""_s,
                                      u"123"_s,
                                      u"—"_s};
    std::vector<JokeRow> rows;
    quint64 state = 0x5eedULL;
    const auto next = [&state](int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(bound));
    };
    for (int i = 1; i <= 150; ++i) {
        QString text;
        const int lines = 1 + next(8);
        for (int l = 0; l < lines; ++l) {
            if (l > 0)
                text += next(5) == 0 ? u"\r\n\r\n"_s : u"\r\n"_s;
            const int n = 3 + next(60);
            for (int w = 0; w < n; ++w)
                text += (w ? u" "_s : QString()) + words.at(next(int(words.size())));
        }
        rows.push_back({{},
                        u"Ανέκδοτο %1 "_s.arg(i) + words.at(next(int(words.size()))),
                        u" Κατηγορία %1"_s.arg(next(7)),
                        text});
    }
    return rows;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void printsEveryJokeWholeInTheGivenOrder();
    void stackedMarksStayOnTheirLine();
    void everyPageHasTitleAndNumberAndNothingIsLostOrRepeated_data();
    void everyPageHasTitleAndNumberAndNothingIsLostOrRepeated();
    void aJokesHeadNeverStandsAloneAtThePageFoot();
    void noRowsGivesAReportWithoutRows();
    void greekIsEmbeddedText();
    void manyPagesAsTheReaderSeesThem();
    void runsLayOutAsTheWholeDocument_data();
    void runsLayOutAsTheWholeDocument();
    void recordsetRowsAreReadInAnyOrder();
    void fewerRowsThanCountedEndTheReport();
    void aRowThatCannotBeReadEndsTheReportAndSaysWhy();
};

void TestReport::printsEveryJokeWholeInTheGivenOrder() {
    QTemporaryDir dir;
    // Deliberately not in alphabetical order: the report keeps the order it is given.
    const std::vector<JokeRow> rows{
        {{}, u"Ωραία μέρα  "_s, u"  Ζώα"_s, u"Πρώτη γραμμή\r\nΔεύτερη γραμμή\r\n\r\nΤέταρτη γραμμή"_s},
        {{}, u"Άλφα και ωμέγα"_s, u"Σχολείο"_s, u"Ο δάσκαλος ρωτά.\nΟ μαθητής απαντά."_s},
        {{}, u"Μέση"_s, u"Γιατροί"_s, u"Μόνο μία γραμμή με \"εισαγωγικά\" & <σύμβολα>"_s},
    };
    int pageCount = 0;
    const QStringList pages = pdftest::pdfPages(printToPdf(rows, dir, &pageCount));
    QCOMPARE(pageCount, 1);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = linesOf(pages.first());
    QCOMPARE(lines.first(), kTitleText);
    QCOMPARE(lines.last(), u"Σελίδα 1 από 1"_s);

    // Each field on its own line, the text's line breaks kept, everything in row order.
    const QStringList expected{
        u"Ωραία μέρα"_s,         u"Κατηγορία: Ζώα"_s,
        u"Πρώτη γραμμή"_s,       u"Δεύτερη γραμμή"_s,
        u"Τέταρτη γραμμή"_s,     u"Άλφα και ωμέγα"_s,
        u"Κατηγορία: Σχολείο"_s, u"Ο δάσκαλος ρωτά."_s,
        u"Ο μαθητής απαντά."_s,  u"Μέση"_s,
        u"Κατηγορία: Γιατροί"_s, u"Μόνο μία γραμμή με \"εισαγωγικά\" & <σύμβολα>"_s,
    };
    QCOMPARE(bodyLines(pages.first()), expected);
}

// 3,000 combining marks on one letter would be drawn over the jokes above: only a few are printed,
// and the accents Greek needs are kept.
void TestReport::stackedMarksStayOnTheirLine() {
    const QString stack = u"α"_s + QString(3000, QChar(0x0301)) + u"β"_s;
    const QString greek = u"ά ΐ"_s.normalized(QString::NormalizationForm_D); // two acute accents
    const std::vector<JokeRow> rows{{{}, stack, stack, stack + u" "_s + greek}};
    const QString text = report::BuildJokeReport(rows)->toPlainText();
    QCOMPARE(text.count(QChar(0x0301)), 3 * 4 + 2);
    QVERIFY(text.contains(u"α"_s + QString(4, QChar(0x0301)) + u"β"_s));
    QVERIFY(text.contains(greek));
}

void TestReport::everyPageHasTitleAndNumberAndNothingIsLostOrRepeated_data() {
    QTest::addColumn<int>("jokes");
    QTest::newRow("a few pages") << 60;
    // Jokes are laid out in runs: the long joke 65 opens the second run.
    QTest::newRow("many pages") << 200;
}

void TestReport::everyPageHasTitleAndNumberAndNothingIsLostOrRepeated() {
    QFETCH(int, jokes);
    QTemporaryDir dir;
    std::vector<JokeRow> rows;
    QStringList expected;
    for (int j = 1; j <= jokes; ++j) {
        // Some jokes longer than a page, the others of 1 to 9 lines.
        const int lineCount = j % 45 == 20 ? 90 : 1 + (j * 7) % 9;
        QStringList text;
        for (int k = 1; k <= lineCount; ++k)
            text << u"Ανέκδοτο %1 γραμμή %2"_s.arg(j).arg(k);
        rows.push_back({{}, u"Τίτλος %1"_s.arg(j), u"Κ%1"_s.arg(j % 4), text.join(u'\n')});
        expected << u"Τίτλος %1"_s.arg(j) << u"Κατηγορία: Κ%1"_s.arg(j % 4) << text;
    }
    int pageCount = 0;
    const QStringList pages = pdftest::pdfPages(printToPdf(rows, dir, &pageCount));
    QVERIFY2(pageCount >= 4, qPrintable(QString::number(pageCount)));
    QCOMPARE(pages.size(), pageCount);

    QStringList all;
    static const QRegularExpression headLine(u"^(Τίτλος \\d+|Κατηγορία: .*)$"_s);
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = linesOf(pages[i]);
        QCOMPARE(lines.first(), kTitleText);
        QCOMPARE(lines.last(), u"Σελίδα %1 από %2"_s.arg(i + 1).arg(pageCount));
        const QStringList body = bodyLines(pages[i]);
        QVERIFY(!body.isEmpty());
        // A joke's title and category never stand alone at the foot of a page.
        QVERIFY2(!headLine.match(body.last()).hasMatch(), qPrintable(body.last()));
        all << body;
    }
    QCOMPARE(all, expected);
}

void TestReport::aJokesHeadNeverStandsAloneAtThePageFoot() {
    // A first joke of growing length walks the second joke's head down to the foot of page 1 and
    // over the break, line by line.
    static const QRegularExpression headLine(u"^(Δεύτερο|Κατηγορία: .*)$"_s);
    for (int lead = 40; lead <= 70; ++lead) {
        QTemporaryDir dir;
        QStringList text;
        for (int k = 1; k <= lead; ++k)
            text << u"Πρώτο γραμμή %1"_s.arg(k);
        const std::vector<JokeRow> rows{{{}, u"Πρώτο"_s, u"Α"_s, text.join(u'\n')},
                                        {{}, u"Δεύτερο"_s, u"Β"_s, u"Δεύτερο γραμμή 1\nΔεύτερο γραμμή 2"_s}};
        QStringList expected{u"Πρώτο"_s, u"Κατηγορία: Α"_s};
        expected << text << u"Δεύτερο"_s << u"Κατηγορία: Β"_s << u"Δεύτερο γραμμή 1"_s
                 << u"Δεύτερο γραμμή 2"_s;
        const QStringList pages = pdftest::pdfPages(printToPdf(rows, dir));
        QStringList all;
        for (const QString& page : pages) {
            const QStringList body = bodyLines(page);
            QVERIFY2(!headLine.match(body.last()).hasMatch(),
                     qPrintable(u"%1 lines: page ends with %2"_s.arg(lead).arg(body.last())));
            all << body;
        }
        QCOMPARE(all, expected);
    }
}

void TestReport::noRowsGivesAReportWithoutRows() {
    QTemporaryDir dir;
    int pageCount = 0;
    const QStringList pages = pdftest::pdfPages(printToPdf({}, dir, &pageCount));
    QCOMPARE(pageCount, 1);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(linesOf(pages.first()), (QStringList{kTitleText, u"Σελίδα 1 από 1"_s}));
}

void TestReport::greekIsEmbeddedText() {
    QTemporaryDir dir;
    const QString path = printToPdf({{{}, u"Ψάρι"_s, u"Θάλασσα"_s, u"ΑΒΓΔ αβγδ άέήίόύώ ϊΐ ς"_s}}, dir);
    QVERIFY(pdftest::pdfText(path).contains(u"ΑΒΓΔ αβγδ άέήίόύώ ϊΐ ς"_s));
    // Every font is embedded with a Unicode map, so the text is text and not pictures of it.
    const QStringList table = pdftest::pdfFonts(path).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!table.isEmpty());
    bool dejaVu = false;
    for (const QString& row : table) {
        const QStringList cols = row.split(u' ', Qt::SkipEmptyParts);
        QVERIFY(cols.size() >= 7);
        QCOMPARE(cols[cols.size() - 5], u"yes"_s); // emb
        QCOMPARE(cols[cols.size() - 3], u"yes"_s); // uni
        dejaVu = dejaVu || row.contains(u"DejaVuSans"_s);
    }
    QVERIFY(dejaVu);
}

// A report of many pages as the reader sees it, whatever the text library's word wraps: every joke
// once and in order, pages filled, each page titled and numbered, no word outside the printable area.
void TestReport::manyPagesAsTheReaderSeesThem() {
    const std::vector<JokeRow> rows = moderateReport();
    QTemporaryDir dir;
    int pageCount = 0;
    QRectF printable;
    const QString pdf = printToPdf(rows, dir, &pageCount, &printable);
    const QStringList pages = pdftest::pdfPages(pdf);
    QCOMPARE(pages.size(), pageCount);
    // 46 pages with Debian 12's and Debian 13's fonts and shaping; room for another release's.
    QVERIFY2(pageCount >= 40 && pageCount <= 52, qPrintable(QString::number(pageCount)));

    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList lines = linesOf(pages.at(i));
        QCOMPARE(lines.first(), kTitleText);
        QCOMPARE(lines.last(), u"Σελίδα %1 από %2"_s.arg(i + 1).arg(pageCount));
    }
    // The words a reader sees on each page: those between the title and the page number. Outside
    // them, only the title and the number: a line the page's clip hides is still text in the PDF,
    // which a screen reader reads and a search finds.
    const QList<pdftest::PdfWord> words = pdftest::pdfWords(pdf);
    QStringList printed;
    QList<qsizetype> lineCounts(pageCount, 0);
    QList<qreal> bodyTop(pageCount, 0), bodyBottom(pageCount, 0);
    for (const pdftest::PdfWord& word : words) {
        QVERIFY(word.page >= 0 && word.page < pageCount);
        if (word.text == u"ανεκδότου"_s && bodyTop.at(word.page) == 0)
            bodyTop[word.page] = word.box.bottom();
        if (word.text == u"Σελίδα"_s)
            bodyBottom[word.page] = word.box.top();
    }
    qreal lineTop = -1;
    QList<QStringList> outside(pageCount);
    for (const pdftest::PdfWord& word : words) {
        if (word.box.top() < bodyTop.at(word.page) || word.box.bottom() > bodyBottom.at(word.page)) {
            outside[word.page] << word.text;
            continue;
        }
        printed << word.text;
        if (word.box.top() != lineTop)
            ++lineCounts[word.page];
        lineTop = word.box.top();
    }
    for (qsizetype i = 0; i < outside.size(); ++i)
        QCOMPARE(outside.at(i).join(u' '),
                 kTitleText.simplified() + u" Σελίδα %1 από %2"_s.arg(i + 1).arg(pageCount));
    QStringList expected;
    for (const JokeRow& row : rows) {
        const QString joke = row.titlos.toString() + u" Κατηγορία: "_s + row.category.toString() + u' ' +
                             row.perigrafi.toString();
        expected << joke.simplified().split(u' ', Qt::SkipEmptyParts);
    }
    // Where they part, with the words around it, when they do.
    qsizetype same = 0;
    while (same < printed.size() && same < expected.size() && printed.at(same) == expected.at(same))
        ++same;
    QVERIFY2(printed == expected,
             qPrintable(u"after %1 words: printed \"%2\", expected \"%3\""_s.arg(same).arg(
                 printed.mid(std::max<qsizetype>(0, same - 3), 8).join(u' '),
                 expected.mid(std::max<qsizetype>(0, same - 3), 8).join(u' '))));

    // A joke's head may go to the next page with its first lines, leaving a few lines free; no page
    // but the last is much emptier than the fullest.
    const qsizetype fullest = *std::max_element(lineCounts.begin(), lineCounts.end());
    for (qsizetype i = 0; i + 1 < lineCounts.size(); ++i)
        QVERIFY2(lineCounts.at(i) * 5 >= fullest * 4,
                 qPrintable(u"page %1: %2 lines of %3"_s.arg(i + 1).arg(lineCounts.at(i)).arg(fullest)));

    QVERIFY(words.size() > expected.size());
    const QRectF within = printable.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const pdftest::PdfWord& word : words)
        QVERIFY2(within.contains(word.box),
                 qPrintable(u"page %1: \"%2\" at %3,%4-%5,%6 outside %7,%8-%9,%10"_s.arg(word.page + 1)
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.top())
                                .arg(word.box.right())
                                .arg(word.box.bottom())
                                .arg(within.left())
                                .arg(within.top())
                                .arg(within.right())
                                .arg(within.bottom())));
}

void TestReport::runsLayOutAsTheWholeDocument_data() {
    QTest::addColumn<int>("runLength");
    QTest::newRow("joke by joke") << 1;
    QTest::newRow("runs of 7") << 7;
    QTest::newRow("runs of 64") << 64;
}

// A run of jokes laid out on its own, with the separators at its edges, puts every block exactly
// where one document of the whole report puts it, once moved by where its first block stands.
void TestReport::runsLayOutAsTheWholeDocument() {
    QFETCH(int, runLength);
    std::vector<JokeRow> rows = moderateReport();
    rows.insert(rows.begin() + 3, {{}, u"Χωρίς κείμενο"_s, u"Κενά"_s, QString()});
    rows.insert(rows.begin() + 9, {{}, u"Κενές γραμμές"_s, u""_s, u"\r\n\r\nΜετά από δύο\r\n\r\n"_s});
    QImage points(1, 1, QImage::Format_RGB32);
    points.setDotsPerMeterX(qRound(72 / 0.0254));
    points.setDotsPerMeterY(qRound(72 / 0.0254));
    const auto layOut = [&points](QTextDocument& doc) {
        QTextOption option = doc.defaultTextOption();
        option.setUseDesignMetrics(true);
        doc.setDefaultTextOption(option);
        doc.documentLayout()->setPaintDevice(&points);
        doc.setTextWidth(481.9);
        doc.documentLayout()->blockBoundingRect(doc.lastBlock());
    };
    const auto whole = report::BuildJokeReport(rows);
    layOut(*whole);
    QTextBlock expected = whole->firstBlock();
    qreal start = 0;
    int blocks = 0;
    for (size_t first = 0; first < rows.size(); first += size_t(runLength)) {
        const std::vector<JokeRow> run(rows.begin() + qsizetype(first),
                                       rows.begin() + qsizetype(std::min(rows.size(), first + runLength)));
        const auto doc = report::BuildJokeReport(run, {first > 0, true});
        layOut(*doc);
        const qreal shift = start - doc->firstBlock().layout()->position().y();
        // The last block is the next run's separator: it tells where that run starts.
        for (QTextBlock block = doc->firstBlock(); block != doc->lastBlock(); block = block.next()) {
            QVERIFY(expected.isValid());
            QCOMPARE(block.text(), expected.text());
            QCOMPARE(shift + block.layout()->position().y(), expected.layout()->position().y());
            QCOMPARE(block.layout()->lineCount(), expected.layout()->lineCount());
            expected = expected.next();
            ++blocks;
        }
        start = shift + doc->lastBlock().layout()->position().y();
    }
    QVERIFY(!expected.isValid());
    QCOMPARE(blocks, whole->blockCount());
}

void TestReport::recordsetRowsAreReadInAnyOrder() {
    MemoryRecordset none(5);
    report::RecordsetJokes empty(none, 0);
    QCOMPARE(empty.size(), 0);
    QCOMPARE(none.rewinds, 0); // a count of 0 leaves the recordset alone

    MemoryRecordset rs(10);
    report::RecordsetJokes jokes(rs, 10);
    QCOMPARE(jokes.size(), 10);
    for (const int i : {7, 2, 2, 9, 0, 8})
        QCOMPARE(titleOf(jokes, i), u"Τίτλος %1"_s.arg(i + 1));
    QCOMPARE(titleOf(jokes, 10), u"(none)"_s);
    QCOMPARE(titleOf(jokes, -1), u"(none)"_s);
    const auto row = jokes.row(4);
    QVERIFY(row);
    QCOMPARE(row->category.toString(), u"Κατηγορία 5"_s);
    QCOMPARE(row->perigrafi.toString(), u"Κείμενο 5"_s);
    QVERIFY(!jokes.failed());
}

void TestReport::fewerRowsThanCountedEndTheReport() {
    MemoryRecordset rs(3);
    report::RecordsetJokes jokes(rs, 5);
    QCOMPARE(titleOf(jokes, 4), u"(none)"_s);
    QCOMPARE(jokes.size(), 3);
    QCOMPARE(titleOf(jokes, 2), u"Τίτλος 3"_s);
    QVERIFY(!jokes.failed());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(u"short.pdf"_s));
    QCOMPARE(report::PrintJokeReport(jokes, printer), 1);
    QCOMPARE(bodyLines(pdftest::pdfPages(dir.filePath(u"short.pdf"_s)).value(0)),
             (QStringList{u"Τίτλος 1"_s, u"Κατηγορία: Κατηγορία 1"_s, u"Κείμενο 1"_s, u"Τίτλος 2"_s,
                          u"Κατηγορία: Κατηγορία 2"_s, u"Κείμενο 2"_s, u"Τίτλος 3"_s,
                          u"Κατηγορία: Κατηγορία 3"_s, u"Κείμενο 3"_s}));
}

void TestReport::aRowThatCannotBeReadEndsTheReportAndSaysWhy() {
    MemoryRecordset rs(40, 25);
    report::RecordsetJokes jokes(rs, 40);
    QCOMPARE(titleOf(jokes, 24), u"Τίτλος 25"_s);
    QVERIFY(!jokes.failed());
    QCOMPARE(titleOf(jokes, 25), u"(none)"_s);
    QVERIFY(jokes.failed());
    QCOMPARE(jokes.failureNumber(), db::errc::EngineFailure);
    QCOMPARE(jokes.failureDescription(), u"database disk image is malformed"_s);
    // Nothing after the failure is taken for the report, not even rows read before.
    QCOMPARE(titleOf(jokes, 3), u"(none)"_s);

    // A first row that cannot be read fails at once, as reading every row used to.
    MemoryRecordset broken(3, 0);
    QVERIFY_THROWS_EXCEPTION(db::EngineError, report::RecordsetJokes(broken, 3));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
