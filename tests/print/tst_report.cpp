#include "PdfText.h"
#include "report/JokeReport.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using report::JokeRow;

namespace {

const QString kTitleText = u"Εκτύπωση ανεκδότου"_s;

// Prints the rows as the preview window does, to a PDF printer, and returns the file's path.
QString printToPdf(const std::vector<JokeRow>& rows, const QTemporaryDir& dir, int* pages = nullptr) {
    const QString path = dir.filePath(u"report.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const auto doc = report::BuildJokeReport(rows);
    const int n = report::PrintJokeReport(*doc, printer);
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

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void printsEveryJokeWholeInTheGivenOrder();
    void everyPageHasTitleAndNumberAndNothingIsLostOrRepeated();
    void aJokesHeadNeverStandsAloneAtThePageFoot();
    void noRowsGivesAReportWithoutRows();
    void greekIsEmbeddedText();
};

void TestReport::printsEveryJokeWholeInTheGivenOrder() {
    QTemporaryDir dir;
    // Deliberately not in alphabetical order: the report keeps the order it is given.
    const std::vector<JokeRow> rows{
        {u"Ωραία μέρα  "_s, u"  Ζώα"_s, u"Πρώτη γραμμή\r\nΔεύτερη γραμμή\r\n\r\nΤέταρτη γραμμή"_s},
        {u"Άλφα και ωμέγα"_s, u"Σχολείο"_s, u"Ο δάσκαλος ρωτά.\nΟ μαθητής απαντά."_s},
        {u"Μέση"_s, u"Γιατροί"_s, u"Μόνο μία γραμμή με \"εισαγωγικά\" & <σύμβολα>"_s},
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

void TestReport::everyPageHasTitleAndNumberAndNothingIsLostOrRepeated() {
    QTemporaryDir dir;
    std::vector<JokeRow> rows;
    QStringList expected;
    for (int j = 1; j <= 60; ++j) {
        // One joke longer than a page, the others of 1 to 9 lines.
        const int lineCount = j == 20 ? 90 : 1 + (j * 7) % 9;
        QStringList text;
        for (int k = 1; k <= lineCount; ++k)
            text << u"Ανέκδοτο %1 γραμμή %2"_s.arg(j).arg(k);
        rows.push_back({u"Τίτλος %1"_s.arg(j), u"Κ%1"_s.arg(j % 4), text.join(u'\n')});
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
        const std::vector<JokeRow> rows{{u"Πρώτο"_s, u"Α"_s, text.join(u'\n')},
                                        {u"Δεύτερο"_s, u"Β"_s, u"Δεύτερο γραμμή 1\nΔεύτερο γραμμή 2"_s}};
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
    const QString path = printToPdf({{u"Ψάρι"_s, u"Θάλασσα"_s, u"ΑΒΓΔ αβγδ άέήίόύώ ϊΐ ς"_s}}, dir);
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

QTEST_MAIN(TestReport)
#include "tst_report.moc"
