// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/help/HelpWindow.h"
#include "forms/shared/Form.h"
#include "support/Files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {
QString helpFolder() {
    return QStringLiteral(VELMORA_SOURCE_DIR) + u"/data/help"_s;
}
} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void everyPageIsReachedAndEveryLinkResolves();
    void opensAtStartPage();
    void escapeClosesIt();
    void usableOverAModalWindow();
    void missingPagesSayWhy();
    void pagesWearTheirStyle();
    void opensAtTheAskedPage();
    void opensCentredOverItsWindow();
    void pagesThatAreNoFilesSayWhy_data();
    void pagesThatAreNoFilesSayWhy();
};

void TestHelpWindow::everyPageIsReachedAndEveryLinkResolves() {
    const QDir dir(helpFolder());
    const QStringList pages = dir.entryList({u"*.html"_s}, QDir::Files);
    QVERIFY(pages.contains(u"index.html"_s));
    QSet<QString> linked{u"index.html"_s};
    const QRegularExpression href(u"href=\"([^\"#]+)"_s);
    for (const QString& page : pages) {
        QFile f(dir.filePath(page));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY2(html.contains(u"<meta charset=\"utf-8\">"_s), qPrintable(page));
        QVERIFY2(QRegularExpression(u"<title>[^<]+</title>"_s).match(html).hasMatch(), qPrintable(page));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(dir.filePath(target)), qPrintable(page + u" -> "_s + target));
            linked << target;
        }
    }
    for (const QString& page : pages)
        QVERIFY2(linked.contains(page), qPrintable(page + u" is not linked from any page"_s));
}

void TestHelpWindow::opensAtStartPage() {
    forms::HelpWindow* w = forms::HelpWindow::open(helpFolder() + u"/index.html"_s);
    QVERIFY(w->isVisible());
    QCOMPARE(w->browser()->documentTitle(), u"Βοήθεια του λεξικού ανεκδότων Morvek"_s);
    // Browse away; opening again comes back to the start page in the same window.
    w->browser()->setSource(QUrl(u"sound.html"_s));
    QCOMPARE(w->browser()->documentTitle(), u"Ήχος"_s);
    QCOMPARE(forms::HelpWindow::open(helpFolder() + u"/index.html"_s), w);
    QCOMPARE(w->browser()->documentTitle(), u"Βοήθεια του λεξικού ανεκδότων Morvek"_s);
    w->close();
}

void TestHelpWindow::escapeClosesIt() {
    QPointer<forms::HelpWindow> w = forms::HelpWindow::open(helpFolder() + u"/index.html"_s);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->browser(), Qt::Key_Escape);
    // The window deletes itself once closed.
    QTRY_VERIFY(w.isNull());
}

void TestHelpWindow::usableOverAModalWindow() {
    forms::Form modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    forms::HelpWindow* w = forms::HelpWindow::open(helpFolder() + u"/index.html"_s);
    // Owned by the modal window, so the modality does not block it.
    QCOMPARE(w->parentWidget(), &modal);
    QVERIFY(w->isWindow());
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &modal);
    modal.hide();
}

void TestHelpWindow::missingPagesSayWhy() {
    QTemporaryDir empty;
    forms::HelpWindow* w = forms::HelpWindow::open(empty.path() + u"/index.html"_s);
    QVERIFY(w->browser()->toPlainText().contains(u"δεν βρέθηκαν στον φάκελο "_s + empty.path()));
    w->close();
}

// The colours of style.css, not the browser's defaults: the page's ground, the headings' red.
void TestHelpWindow::pagesWearTheirStyle() {
    forms::HelpWindow* w = forms::HelpWindow::open(helpFolder() + u"/index.html"_s);
    const QTextDocument* doc = w->browser()->document();
    QTextBlock heading;
    for (QTextBlock block = doc->begin(); block.isValid() && !heading.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 1)
            heading = block;
    QVERIFY(heading.isValid());
    QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(0x95, 0x0c, 0x04));
    QCOMPARE(doc->rootFrame()->frameFormat().background().color(), QColor(0xff, 0xfd, 0xf6));
    w->close();
}

// A page other than the contents, and "Περιεχόμενα" from there to the contents beside it.
void TestHelpWindow::opensAtTheAskedPage() {
    forms::HelpWindow* w = forms::HelpWindow::open(helpFolder() + u"/email.html"_s);
    QCOMPARE(w->browser()->documentTitle(), u"Αποστολή με e-mail"_s);
    QCOMPARE(w->windowTitle(), u"Βοήθεια - Αποστολή με e-mail"_s);
    // A page that is not there gives the contents.
    QCOMPARE(forms::HelpWindow::open(helpFolder() + u"/nothere.html"_s), w);
    QCOMPARE(w->browser()->documentTitle(), u"Βοήθεια του λεξικού ανεκδότων Morvek"_s);
    w->close();
}

void TestHelpWindow::opensCentredOverItsWindow() {
    forms::Form modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.resize(300, 200);
    modal.show();
    modal.move(40, 30);
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    forms::HelpWindow* w = forms::HelpWindow::open(helpFolder() + u"/index.html"_s);
    const QRect area = w->screen()->availableGeometry();
    QVERIFY(area.contains(w->frameGeometry()));
    // Centred on the window where it fits (to a pixel: halves are rounded); moved only as far as
    // the screen's edge asks.
    const QRect frame = w->frameGeometry();
    const QPoint want = modal.frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
    QVERIFY2(qAbs(frame.x() - std::clamp(want.x(), area.left(), area.right() + 1 - frame.width())) <= 1,
             qPrintable(QString::number(frame.x())));
    QVERIFY2(qAbs(frame.y() - std::clamp(want.y(), area.top(), area.bottom() + 1 - frame.height())) <= 1,
             qPrintable(QString::number(frame.y())));
    w->close();
    modal.hide();
}

void TestHelpWindow::pagesThatAreNoFilesSayWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("fifo") << u"fifo"_s << u"δεν είναι αρχείο"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s << u"δεν είναι αρχείο"_s;
    QTest::newRow("9 MB page") << u"large"_s << u"είναι μεγαλύτερη από 8 MB"_s;
}

// A start page that links a page and shows a picture that are FIFOs (without a writer: an ordinary
// open waits for ever), a link to /dev/zero, or far too large: the start page shows, and following
// the link says why the page cannot be shown, at once.
void TestHelpWindow::pagesThatAreNoFilesSayWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString page = dir.filePath(u"page.html"_s);
    if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(page).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"picture.png"_s)).constData(), 0600), 0);
    } else if (kind == u"zero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, page));
        QVERIFY(QFile::link(u"/dev/zero"_s, dir.filePath(u"picture.png"_s)));
    } else {
        writeBytes(page, "<html><body>" + QByteArray(9 * 1024 * 1024, 'x') + "</body></html>");
    }
    writeBytes(dir.filePath(u"index.html"_s),
               "<html><head><title>Start</title></head><body><img src=\"picture.png\">"
               "<a href=\"page.html\">page</a></body></html>");
    forms::HelpWindow* w = forms::HelpWindow::open(dir.filePath(u"index.html"_s));
    QCOMPARE(w->browser()->documentTitle(), u"Start"_s);
    w->browser()->setSource(QUrl(u"page.html"_s));
    const QString shown = w->browser()->toPlainText();
    QVERIFY2(shown.contains(u"Η σελίδα "_s + page + u" δεν μπορεί να εμφανιστεί: "_s + why),
             qPrintable(shown));
    w->close();
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
