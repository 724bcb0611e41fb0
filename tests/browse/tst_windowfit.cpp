// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every window on a small screen, and the help it opens with F1.
#include "BrowseFixture.h"
#include "forms/grid/ClickLabel.h"
#include "forms/help/HelpWindow.h"
#include "forms/main/frmMain.h"
#include "support/XServer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the reader can press: buttons, and the pictures that act as buttons.
QList<QWidget*> commandsOf(QWidget& window) {
    QList<QWidget*> commands;
    for (QWidget* w : window.findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<forms::ClickLabel*>(w)) &&
            w->isVisibleTo(&window) && w->window() == &window)
            commands << w;
    return commands;
}

// The screen's area a widget shows, scrolled to it when it lies in a scrolled area.
QRect shownRect(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            scroll->ensureWidgetVisible(widget);
    const QRegion visible = widget->visibleRegion();
    if (visible.isEmpty())
        return {};
    const QRect local = visible.boundingRect();
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowFitsTheScreen_data();
    void everyWindowFitsTheScreen();
    void f1OpensTheWindowsOwnPage_data();
    void f1OpensTheWindowsOwnPage();
};

void TestWindowFit::everyWindowFitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("window");
    for (const QSize screen : {QSize(640, 480), QSize(800, 600)})
        for (const QString& window : windowNames())
            QTest::addRow("%dx%d %s", screen.width(), screen.height(), qPrintable(window))
                << screen << window;
}

// Shown as the program shows it on a screen of at least 640 x 480, every window lies on the screen,
// and each of its buttons is there whole for the reader to press (scrolled to where it must be).
void TestWindowFit::everyWindowFitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, window);
    VELMORA_RUN_ON_X_SCREEN(screen);
    QCOMPARE(QApplication::primaryScreen()->size(), screen);
    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος και μια γάτα."_s, u"j1"_s},
                     {2, u"Η θάλασσα"_s, u"Νερά"_s, u"Κύματα και ένας γάτος."_s, u"j2"_s}});
    std::unique_ptr<QWidget> made;
    QPointer<QWidget> w;
    if (window == u"HelpWindow"_s) {
        w = forms::HelpWindow::open(QStringLiteral(VELMORA_SOURCE_DIR "/data/help/index.html"));
    } else {
        made = newWindow(window);
        w = made.get();
        if (auto* main = qobject_cast<frmMain*>(w))
            main->Show();
        else
            w->show();
    }
    const auto closing = qScopeGuard([&] {
        if (w)
            w->close();
    });
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = w->screen()->availableGeometry();
    // Fitted again once the frame around it is known.
    QTRY_VERIFY2(
        area.contains(w->frameGeometry()),
        qPrintable(
            u"%1,%2 %3x%4 on %5x%6, geometry %7x%8, at least %9"_s.arg(w->frameGeometry().x())
                .arg(w->frameGeometry().y())
                .arg(w->frameGeometry().width())
                .arg(w->frameGeometry().height())
                .arg(area.width())
                .arg(area.height())
                .arg(w->width())
                .arg(w->height())
                .arg(u"%1x%2"_s.arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height()))));
    const QList<QWidget*> commands = commandsOf(*w);
    QVERIFY(!commands.isEmpty());
    for (QWidget* command : commands) {
        const QRect shown = shownRect(command);
        QVERIFY2(shown.size() == command->size() && area.contains(shown),
                 qPrintable(command->objectName() + u" of "_s + window + u" is not whole on the screen"_s));
    }
}

void TestWindowFit::f1OpensTheWindowsOwnPage_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title"); // of the page F1 opens
    const QString find = u"Πώς βρίσκω ένα ανέκδοτο"_s;
    const QString start = u"Εκκίνηση και είσοδος"_s;
    QTest::newRow("login") << u"frmLogin"_s << start;
    QTest::newRow("screen warning") << u"frmErrorRes"_s << start;
    QTest::newRow("main") << u"frmMain"_s << u"Το κύριο παράθυρο"_s;
    QTest::newRow("categories") << u"frmLexis"_s << find;
    QTest::newRow("word search") << u"frmSearch"_s << find;
    QTest::newRow("viewer") << u"frmResults"_s << u"Ανάγνωση ανεκδότου"_s;
    QTest::newRow("print") << u"frmEktiposiX"_s << u"Εκτύπωση"_s;
    QTest::newRow("e-mail") << u"frmEmail"_s << u"Αποστολή με e-mail"_s;
    QTest::newRow("error") << u"frmError"_s << u"Μηνύματα και προβλήματα"_s;
    QTest::newRow("credits") << u"frmPeri"_s << u"Βοήθεια του λεξικού ανεκδότων Morvek"_s;
}

// F1 in a window asks for the page that tells of it, and that page opens in the help window.
void TestWindowFit::f1OpensTheWindowsOwnPage() {
    QFETCH(QString, window);
    QFETCH(QString, title);
    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος και μια γάτα."_s, u"j1"_s}});
    const std::unique_ptr<QWidget> w = newWindow(window);
    if (auto* main = qobject_cast<frmMain*>(w.get()))
        main->Show();
    else
        w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_F1);
    QCOMPARE(f.seams.help.pages.size(), 1);

    QPointer<forms::HelpWindow> help = forms::HelpWindow::open(
        QStringLiteral(VELMORA_SOURCE_DIR "/data/help/") + f.seams.help.pages.first());
    const auto closing = qScopeGuard([&] {
        if (help)
            help->close();
    });
    QCOMPARE(help->browser()->documentTitle(), title);
    w->close();
}

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
