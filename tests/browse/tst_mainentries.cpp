// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/GridForm.h"
#include "forms/main/frmMain.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

class TestMainEntries : public QObject {
    Q_OBJECT
private slots:
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
};

// The entry names a menu action (prefix "mnu"), a toolbar action, or Label1. For Label1, the word
// after the name picks the route: a mouse click, the accessible press action, or Space.
void TestMainEntries::entriesOpenTheirWindows_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("menu categories") << u"mnuLexis"_s << u"frmLexis"_s;
    QTest::newRow("menu search") << u"mnuSearch"_s << u"frmSearch"_s;
    QTest::newRow("toolbar first button") << u"cmdLexis"_s << u"frmLexis"_s;
    QTest::newRow("toolbar second button") << u"cmdSearch"_s << u"frmSearch"_s;
    QTest::newRow("picture click area") << u"Label1"_s << u"frmLexis"_s;
    QTest::newRow("picture pressed by a screen reader") << u"Label1 press"_s << u"frmLexis"_s;
    QTest::newRow("picture from the keyboard") << u"Label1 key"_s << u"frmLexis"_s;
}

void TestMainEntries::entriesOpenTheirWindows() {
    QFETCH(QString, entry);
    QFETCH(QString, window);
    BrowseFixture f(numberedJokes(3));
    frmMain w;
    auto* label1 = child<QLabel>(w, "Label1");
    w.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool mainVisibleDuringChild = true;
    int listed = -1;
    // The handler runs while the child form is shown. It records whether the main window was still
    // visible then, and the grid's Rows() minus one; with three jokes, Rows() is 4 and listed is
    // 3.
    f.seams.modal.onNext([&](forms::Form& shown) {
        mainVisibleDuringChild = w.isVisible();
        // Only the grid windows have one.
        if (auto* grid = namedChildren<forms::FlexGridView>(shown, "m_grid").value(0))
            listed = grid->Rows() - 1;
    });
    // The exact Label1 names are tested first, then the "mnu" prefix; anything else is a QAction
    // clicked through its button on Toolbar1.
    if (entry == u"Label1")
        QTest::mouseClick(label1, Qt::LeftButton, {}, label1->rect().center());
    else if (entry == u"Label1 press")
        QAccessible::queryAccessibleInterface(label1)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    else if (entry == u"Label1 key")
        QTest::keyClick(label1, Qt::Key_Space);
    else if (entry.startsWith(u"mnu"))
        trigger(w, entry);
    else
        QTest::mouseClick(child<QToolBar>(w, "Toolbar1")->widgetForAction(child<QAction>(w, entry)),
                          Qt::LeftButton);
    QCOMPARE(f.seams.modal.shown, QStringList{window});
    // The main window is hidden while the child is shown, and visible again once it closes.
    QVERIFY(!mainVisibleDuringChild);
    QCOMPARE(listed, 3);
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestMainEntries)
#include "tst_mainentries.moc"
