// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PdfText.h"
#include "app/AppState.h"
#include "db/Engine.h"
#include "forms/print/ReportPreview.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/shared/openModal.h"
#include "support/Collection.h"
#include "support/ErrorWindow.h"
#include "support/Files.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stored in an order that is neither by id nor by category nor by title.
const std::vector<Joke> kJokes{
    {4, u"Ο παπαγάλος"_s, u"Ζώα"_s, u"Ένας παπαγάλος λέει:\r\n«Καλημέρα!»"_s, u"pap"_s},
    {2, u"Στον γιατρό"_s, u"Γιατροί"_s, u"— Γιατρέ, πονάω.\r\n— Πού;\r\n— Παντού."_s, u"giatros"_s},
    {7, u"Η γάτα του γείτονα"_s, u"Ζώα"_s, u"Η γάτα κοιμάται όλη μέρα."_s, u""_s},
    {1, u"Στο σχολείο"_s, u"Σχολείο"_s, u"Η δασκάλα ρωτά τον Τοτό.\nΕκείνος δεν απαντά."_s, u"sxoleio"_s},
    {5, u"Μια \"γάτα\" με εισαγωγικά"_s, u"Άλλα"_s, u"Μια γάτα με \"εισαγωγικά\" & ένα 'μονό'."_s, u"gata"_s},
    {3, u"  Κενά γύρω  "_s, u"Γιατροί"_s, u"Ο γιατρός είπε να περπατάω.\r\nΤώρα περπατάω στο φαρμακείο."_s,
     u"kena"_s},
};

// The heading on every report page; reportLines drops it and the page checks look for it.
const QString kTitleText = u"Εκτύπωση ανεκδότου"_s;

// What the report must show for the jokes with these ids, in this order.
// Jokes 1..count, "Ανέκδοτο <id>" in "Διάφορα", each with the given text, written to path; the
// report then reads every one of them.
bool reportOnJokes(const QString& path, int count, const QString& text) {
    std::vector<Joke> jokes;
    for (int id = 1; id <= count; ++id)
        jokes.push_back({id, u"Ανέκδοτο %1"_s.arg(id), u"Διάφορα"_s, text, u""_s});
    writeCollection(path, jokes);
    // Stops before changing the application state once the current test has failed.
    if (QTest::currentTestFailed())
        return false;
    // The print window reads the collection at gDBPath with the statement in gReportSQL.
    app::appState().gDBPath = path;
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s;
    return true;
}

QStringList expectedLines(const QList<int>& ids) {
    QStringList lines;
    for (int id : ids) {
        const auto joke =
            std::find_if(kJokes.begin(), kJokes.end(), [&](const Joke& j) { return j.id == id; });
        // Trimming is needed because the report is compared line by line after trimming, and joke
        // 3's title has spaces around it. Joke 2, for example, gives its title, the category line,
        // and then its three dialogue lines.
        lines << joke->titlos.trimmed() << u"Κατηγορία: "_s + joke->category.trimmed();
        // The texts mix CR LF and plain LF endings, and both split the same way.
        for (const QString& line : joke->perigrafi.split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts))
            lines << line.trimmed();
    }
    return lines;
}

// Every page's lines without the title at the top and the page number at the bottom.
QStringList reportLines(const QStringList& pages) {
    QStringList lines;
    for (const QString& page : pages)
        for (const QString& line : page.split(u'\n')) {
            const QString l = line.trimmed();
            // Lines starting with "Σελίδα " are page numbers, and blank lines carry no content.
            if (!l.isEmpty() && l != kTitleText && !l.startsWith(u"Σελίδα "_s))
                lines << l;
        }
    return lines;
}

// Descriptors this process holds open on the file.
int openHandles(const QString& path) {
    // Each entry in /proc/self/fd is a link to the file behind that descriptor. Matching against
    // the canonical path counts every open descriptor on the collection.
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(u"/proc/self/fd"_s);
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++n;
    return n;
}

} // namespace

// Tests the print window frmEktiposiX: its report built from gDBPath and gReportSQL, the preview
// and toolbar, PDF export, and the error window shown on failure.
class TestPrintWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void printsTheStatementsRowsInDatabaseOrder_data();
    void printsTheStatementsRowsInDatabaseOrder();
    void keepsItsConnectionWhileLoadedAndShowsTheBusyCursor();
    void escapeClosesThePreview();
    void toolbarPagesThroughTheReport();
    void longReportShowsItsFirstPageAndCountsTheRest();
    void previewCoversTheClientAreaAtEverySize_data();
    void previewCoversTheClientAreaAtEverySize();
    void failuresShowTheErrorWindowAndNoPreview_data();
    void failuresShowTheErrorWindowAndNoPreview();
    void moreRowsThanACountHoldsIsAnError();
    void aJokeThatCannotBeReadLaterShowsTheErrorWindow_data();
    void aJokeThatCannotBeReadLaterShowsTheErrorWindow();

private:
    // m_dir lasts for the whole run, so every test function shares one folder.
    QTemporaryDir m_dir;
    QString m_db;
};

// QtTest calls init before each test function, so each test starts from the kJokes collection,
// whatever an earlier test wrote or damaged.
void TestPrintWindow::init() {
    m_db = m_dir.filePath(u"qvvvbts.xcm"_s);
    writeCollection(m_db, kJokes);
}

// The statements are built the way the program writes them, with spaces around them and values
// quoted by SqlText. Expected ids follow the stored order 4, 2, 7, 1, 5, 3 with the unmatched
// jokes removed: the two categories keep 4, 2, 7, 3.
void TestPrintWindow::printsTheStatementsRowsInDatabaseOrder_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QList<int>>("ids");
    const QString select = u" SELECT * FROM tblMain "_s;
    QTest::newRow("empty word: every joke") << select << QList<int>{4, 2, 7, 1, 5, 3};
    QTest::newRow("two categories") << select + u" WHERE  category="_s + db::SqlText(u"Ζώα"_s) +
                                           u"  OR category="_s + db::SqlText(u"Γιατροί"_s) + u' '
                                    << QList<int>{4, 2, 7, 3};
    // The * wildcards surround the word; jokes 7 and 5 have it in their text.
    QTest::newRow("word in the text")
        << select + u" WHERE  perigrafi LIKE "_s + db::SqlText(u"*γάτα*"_s) + u' ' << QList<int>{7, 5};
    // SqlText must keep the double quotes inside the literal, so that only joke 5 matches.
    QTest::newRow("quote in the word")
        << select + u" WHERE  perigrafi LIKE "_s + db::SqlText(u"*\"εισαγωγικά\"*"_s) + u' ' << QList<int>{5};
    QTest::newRow("the viewer's joke") << u" SELECT * FROM tblMain WHERE id=1 "_s << QList<int>{1};
    QTest::newRow("no rows") << u" SELECT * FROM tblMain WHERE id=99 "_s << QList<int>{};
}

void TestPrintWindow::printsTheStatementsRowsInDatabaseOrder() {
    QFETCH(QString, statement);
    QFETCH(QList<int>, ids);
    TestSeams seams;
    app::appState().gDBPath = m_db;
    app::appState().gReportSQL = statement;
    const QString pdf = m_dir.filePath(u"report.pdf"_s);
    QFile::remove(pdf);
    QString caption;
    bool hasIcon = false, exported = false;
    int previewPages = 0;
    // The hook receives the form that openModal shows, so the window is inspected and exported
    // while it is open.
    seams.modal.onNext([&](forms::Form& f) {
        auto* w = qobject_cast<frmEktiposiX*>(&f);
        QVERIFY(w);
        caption = w->windowTitle();
        // A null pixmap at 32 pixels would mean the window has no icon.
        hasIcon = !w->windowIcon().pixmap(32).isNull();
        previewPages = child<forms::ReportPreview>(*w, "pvReport")->pageCount();
        exported = w->ExportPdf(pdf);
    });
    forms::openModal<frmEktiposiX>();
    QCOMPARE(seams.modal.shown, QStringList{u"frmEktiposiX"_s});
    QCOMPARE(caption, u"Εκτύπωση λέξεων - Morvek"_s);
    QVERIFY(hasIcon);
    QVERIFY(exported);

    const QStringList pages = pdftest::pdfPages(pdf);
    // The PDF must have exactly as many pages as the preview counted.
    QCOMPARE(pages.size(), previewPages);
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(kTitleText));
        // Page numbers are 1-based, and each page shows the total page count.
        QVERIFY(pages[i].contains(u"Σελίδα %1 από %2"_s.arg(i + 1).arg(pages.size())));
    }
    // The statements have no ORDER BY, so the report follows database order.
    QCOMPARE(reportLines(pages), expectedLines(ids));
}

void TestPrintWindow::keepsItsConnectionWhileLoadedAndShowsTheBusyCursor() {
    TestSeams seams;
    app::appState().gDBPath = m_db;
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s;
    // No descriptor is open on the collection before the window loads.
    QCOMPARE(openHandles(m_db), 0);
    {
        frmEktiposiX w;
        std::optional<Qt::CursorShape> cursorWhileRendering;
        // paintRequested fires while the preview renders, so the cursor seen at that moment shows
        // whether the wait cursor was set during rendering.
        connect(child<forms::ReportPreview>(w, "pvReport"), &forms::ReportPreview::paintRequested, this, [&] {
            if (const QCursor* c = QGuiApplication::overrideCursor())
                cursorWhileRendering = c->shape();
        });
        w.Load();
        QCOMPARE(cursorWhileRendering, std::optional(Qt::WaitCursor));
        // The override cursor is removed once Load returns.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(w.report.database && w.report.records && w.report.jokes);
        QVERIFY(openHandles(m_db) >= 1); // the counting query has closed its own; this one stays
        w.show();
        w.close(); // from the frame
        QVERIFY(w.isUnloaded());
        QVERIFY(!w.report.database && !w.report.records && !w.report.jokes);
        QCOMPARE(openHandles(m_db), 0);
        // Nothing left to write once unloaded.
        QVERIFY(!w.ExportPdf(m_dir.filePath(u"late.pdf"_s)));
    }
    QCOMPARE(openHandles(m_db), 0);
}

void TestPrintWindow::escapeClosesThePreview() {
    TestSeams seams;
    app::appState().gDBPath = m_db;
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s;
    frmEktiposiX w;
    w.Load();
    w.show();
    // Key events reach the preview only after the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(child<forms::ReportPreview>(w, "pvReport"), Qt::Key_Escape);
    QVERIFY(w.isUnloaded());
    QVERIFY(!w.isVisible());
    QCOMPARE(openHandles(m_db), 0);
}

void TestPrintWindow::toolbarPagesThroughTheReport() {
    TestSeams seams;
    // 40 jokes of four lines each are enough for at least three pages.
    QVERIFY(reportOnJokes(m_dir.filePath(u"many.xcm"_s), 40,
                          u"Πρώτη γραμμή\nΔεύτερη γραμμή\nΤρίτη γραμμή\nΤέταρτη γραμμή"_s));
    frmEktiposiX w;
    auto* actNext = child<QAction>(w, "actNext");
    auto* lblPage = child<QLabel>(w, "lblPage");
    auto* pvReport = child<forms::ReportPreview>(w, "pvReport");
    w.Load();
    w.show();
    const int n = pvReport->pageCount();
    QVERIFY2(n >= 3, qPrintable(QString::number(n)));
    QCOMPARE(lblPage->text(), u"Σελίδα 1 από %1"_s.arg(n));
    // On the first page there is no earlier page to go to.
    QVERIFY(!child<QAction>(w, "actPrevious")->isEnabled());
    actNext->trigger();
    QCOMPARE(pvReport->currentPage(), 2);
    QCOMPARE(lblPage->text(), u"Σελίδα 2 από %1"_s.arg(n));
    trigger(w, "actLast");
    QCOMPARE(pvReport->currentPage(), n);
    // On the last page there is no next page.
    QVERIFY(!actNext->isEnabled());
    trigger(w, "actFirst");
    QCOMPARE(pvReport->currentPage(), 1);
    // A file that cannot be written is reported, not taken for success.
    QVERIFY(!w.ExportPdf(m_dir.filePath(u"no/such/folder/report.pdf"_s)));
}

// The first page shows before the report is counted; the count follows in the background, and the
// pages then printed are the ones counted.
void TestPrintWindow::longReportShowsItsFirstPageAndCountsTheRest() {
    TestSeams seams;
    const QString line = u"Ο γιατρός ρωτάει τον Τοτό γιατί άργησε και εκείνος απαντά «Καλημέρα!». "_s;
    // 400 jokes, each with a long paragraph and one more line, make the page count take long
    // enough to run in the background.
    QVERIFY(reportOnJokes(m_dir.filePath(u"long.xcm"_s), 400, line.repeated(8) + u"\r\n"_s + line));
    frmEktiposiX w;
    auto* pvReport = child<forms::ReportPreview>(w, "pvReport");
    w.Load();
    w.show();
    QVERIFY(pvReport->pageCount() >= 1);
    QCOMPARE(pvReport->currentPage(), 1);
    const QImage shown = pvReport->viewport()->grab().toImage();
    // Samples every second pixel in both directions and counts those with gray level below 80 as
    // ink; more than 50 means text was drawn.
    int dark = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            dark += qGray(shown.pixel(x, y)) < 80;
    QVERIFY2(dark > 50, "the first page shows text");
    // Counting may take up to 120 s.
    QTRY_VERIFY_WITH_TIMEOUT(pvReport->pageCountKnown(), 120000);
    const int n = pvReport->pageCount();
    QVERIFY2(n > 30, qPrintable(QString::number(n)));
    // Once the count is known, the label shows the total.
    QCOMPARE(child<QLabel>(w, "lblPage")->text(), u"Σελίδα 1 από %1"_s.arg(n));
    const QString pdf = m_dir.filePath(u"long.pdf"_s);
    // The export prints the same pages the count produced.
    QVERIFY(w.ExportPdf(pdf));
    const QStringList pages = pdftest::pdfPages(pdf);
    QCOMPARE(pages.size(), n);
    QVERIFY(pages.last().contains(u"Σελίδα %1 από %1"_s.arg(n)));
    // The preview stays on its page after the export.
    QCOMPARE(pvReport->currentPage(), 1);
    trigger(w, "actLast");
    QCOMPARE(pvReport->currentPage(), n);
}

// Some sizes fall below the window's minimum size hint.
void TestPrintWindow::previewCoversTheClientAreaAtEverySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << QSize(320, 240);
    QTest::newRow("medium") << QSize(800, 600);
    QTest::newRow("large") << QSize(1600, 1200);
    QTest::newRow("wide and low") << QSize(1500, 300);
    QTest::newRow("narrow and tall") << QSize(300, 1100);
}

void TestPrintWindow::previewCoversTheClientAreaAtEverySize() {
    QFETCH(QSize, size);
    TestSeams seams;
    app::appState().gDBPath = m_db;
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s;
    frmEktiposiX w;
    w.Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(size);
    // The window cannot shrink below minimumSizeHint, so any dimension of the requested size that
    // is smaller grows to the hint, as in 320×240.
    QTRY_COMPARE(w.size(), size.expandedTo(w.minimumSizeHint()));
    // The viewer fills the whole client area.
    QTRY_COMPARE(child<QWidget>(w, "CRViewer1")->geometry(), w.rect());
    // The toolbar across the top, the preview in all the rest.
    const QRect bar = child<QToolBar>(w, "tbViewer")->geometry();
    QCOMPARE(bar.topLeft(), QPoint(0, 0));
    QCOMPARE(bar.width(), w.width());
    // QRect's bottom is inclusive, so the preview starts one row below the toolbar and reaches the
    // window's bottom-right corner.
    QCOMPARE(child<forms::ReportPreview>(w, "pvReport")->geometry(),
             QRect(QPoint(0, bar.bottom() + 1), w.rect().bottomRight()));
}

// An empty code accepts any non-empty error code. inDescription is a file name or statement
// fragment the error description must contain.
void TestPrintWindow::failuresShowTheErrorWindowAndNoPreview_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("inDescription");
    const QString cannotOpen = u"Η βάση δεδομένων των ανεκδότων δεν άνοιξε για την εκτύπωση"_s;
    const QString cannotRead = u"Τα ανέκδοτα για την εκτύπωση δεν διαβάστηκαν από τη βάση δεδομένων"_s;
    const QString all = u" SELECT * FROM tblMain "_s;
    QTest::newRow("no such database") << u"missing.xcm"_s << all << QString::number(db::errc::FileNotFound)
                                      << cannotOpen << u"missing.xcm"_s;
    QTest::newRow("not a database") << u"notes.txt"_s << all << QString() << cannotOpen << u"notes.txt"_s;
    QTest::newRow("unknown table") << u"qvvvbts.xcm"_s << u" SELECT * FROM tblNothing "_s << QString()
                                   << cannotRead << u"tblNothing"_s;
    QTest::newRow("broken statement") << u"qvvvbts.xcm"_s << u" SELECT * FROM tblMain WHERE id= "_s
                                      << QString() << cannotRead << u"WHERE id="_s;
    QTest::newRow("rows without the joke fields")
        << u"qvvvbts.xcm"_s << u" SELECT id FROM tblMain "_s << QString::number(db::errc::ItemNotFound)
        << cannotRead << u"SELECT id FROM tblMain"_s;
}

void TestPrintWindow::failuresShowTheErrorWindowAndNoPreview() {
    QFETCH(QString, database);
    QFETCH(QString, statement);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, inDescription);
    TestSeams seams;
    // A text file, which fails to open as a database.
    writeBytes(m_dir.filePath(u"notes.txt"_s),
               "Not a collection of jokes, just a few words of text that are long enough.\n");
    app::appState().gDBPath = m_dir.filePath(database);
    app::appState().gReportSQL = statement;

    QString shownCode, shownMsg, shownDescr;
    // Starts true, so the check only passes if the hook ran with no busy cursor set; the wait
    // cursor must be gone before the error window appears.
    bool busyDuringError = true;
    seams.modal.onNext([&](forms::Form& f) {
        busyDuringError = QGuiApplication::overrideCursor() != nullptr;
        const ShownError shown = shownError(f);
        shownCode = shown.code;
        shownMsg = shown.message;
        shownDescr = shown.description;
    });
    forms::openModal<frmEktiposiX>();
    // The error window, and the print window never shown.
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QVERIFY(!busyDuringError);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!shownCode.isEmpty());
    if (!code.isEmpty())
        QCOMPARE(shownCode, code);
    QCOMPARE(shownMsg, message);
    QVERIFY2(shownDescr.contains(inDescription), qPrintable(shownDescr));
    // Whichever file the row used, the test's collection must have no descriptors left open on it.
    QCOMPARE(openHandles(m_db), 0);
}

void TestPrintWindow::moreRowsThanACountHoldsIsAnError() {
    TestSeams seams;
    std::vector<Joke> jokes;
    // 32768 rows, one more than 32767. The id is kept within 1..32767 (row 32767 gets id 1, row
    // 32768 gets id 2), so only the row count exceeds the limit.
    for (int id = 1; id <= 32768; ++id)
        jokes.push_back({id % 32767 + 1, u"Τ"_s, u"Κ"_s, u"Κείμενο"_s, u""_s});
    const QString path = m_dir.filePath(u"huge.xcm"_s);
    writeCollection(path, jokes);
    app::appState().gDBPath = path;
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s;
    QString shownCode, shownMsg;
    seams.modal.onNext([&](forms::Form& f) {
        shownCode = shownError(f).code;
        shownMsg = shownError(f).message;
    });
    forms::openModal<frmEktiposiX>();
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(shownCode, QString::number(db::errc::Overflow));
    QCOMPARE(shownMsg, u"Τα ανέκδοτα είναι περισσότερα από 32767 και δεν χωρούν σε μία εκτύπωση"_s);
    QCOMPARE(openHandles(path), 0);
}

void TestPrintWindow::aJokeThatCannotBeReadLaterShowsTheErrorWindow_data() {
    QTest::addColumn<bool>("exporting");
    QTest::newRow("while counting") << false;
    QTest::newRow("while exporting") << true;
}

// The jokes are read as their pages are counted: a file damaged after the window showed (here cut
// short under it) is reported when it is reached, and a PDF file cut short is not left behind.
void TestPrintWindow::aJokeThatCannotBeReadLaterShowsTheErrorWindow() {
    QFETCH(bool, exporting);
    TestSeams seams;
    const QString line = u"Ο γιατρός ρωτάει τον Τοτό γιατί άργησε και εκείνος απαντά «Καλημέρα!». "_s;
    const QString path = m_dir.filePath(u"damaged.xcm"_s);
    // 3000 jokes with twelve sentences each, so counting is still going on when the file is cut.
    QVERIFY(reportOnJokes(path, 3000, line.repeated(12)));
    frmEktiposiX w;
    w.Load();
    w.show();
    QVERIFY(!w.isUnloaded());
    // The count must still be unknown here; otherwise every row would have been read before the
    // damage.
    QVERIFY(!child<forms::ReportPreview>(w, "pvReport")->pageCountKnown());
    QString shownMsg, shownDescr;
    seams.modal.onNext([&](forms::Form& f) {
        shownMsg = shownError(f).message;
        shownDescr = shownError(f).description;
    });
    QFile file(path);
    // Cuts the file to a quarter of its size while the window still holds it open.
    QVERIFY(file.resize(file.size() / 4));
    if (exporting) {
        const QString pdf = m_dir.filePath(u"damaged.pdf"_s);
        // The export fails, and no partly written PDF is left behind.
        QVERIFY(!w.ExportPdf(pdf));
        QVERIFY(!QFile::exists(pdf));
    }
    // The failure may surface only when counting reaches the damaged rows, which can take up to 60
    // s.
    QTRY_VERIFY_WITH_TIMEOUT(w.isUnloaded(), 60000);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(shownMsg, u"Τα ανέκδοτα για την εκτύπωση δεν διαβάστηκαν από τη βάση δεδομένων"_s);
    QVERIFY2(shownDescr.contains(u"SELECT * FROM tblMain"_s), qPrintable(shownDescr));
    // After the failure the window holds neither the jokes nor the records.
    QVERIFY(!w.report.jokes && !w.report.records);
    QCOMPARE(openHandles(path), 0);
}

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"
