// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"

#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/credits/frmPeri.h"
#include "forms/email/frmEmail.h"
#include "forms/error/frmError.h"
#include "forms/grid/FlexGridView.h"
#include "forms/help/HelpWindow.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "forms/warning/frmErrorRes.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The initialiser list relies on the header's member order: collection is declared before dbPath,
// so its path exists when dbPath copies it. soundsNotice in tst_browser overrides gSoundOn and
// gSoundDrive row by row.
BrowseFixture::BrowseFixture(const std::vector<Joke>& jokes) : collection(jokes), dbPath(collection.path()) {
    app::AppState& s = app::appState();
    s.gDBPath = dbPath;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;
}

// Same names newWindow tests for, with HelpWindow last because newWindow makes it for any name it
// does not recognise.
QStringList windowNames() {
    return {u"frmLogin"_s,    u"frmMain"_s,      u"frmLexis"_s,  u"frmSearch"_s,
            u"frmResults"_s,  u"frmEktiposiX"_s, u"frmEmail"_s,  u"frmError"_s,
            u"frmErrorRes"_s, u"frmPeri"_s,      u"HelpWindow"_s};
}

std::unique_ptr<QWidget> newWindow(const QString& name) {
    app::AppState& s = app::appState();
    // The error, print statement and joke with id 1 go into the state before the window is
    // constructed, so a window that reads them while loading finds them.
    s.gErrCode = u"3024"_s;
    s.gErrMsg = u"Η διαδρομή της Βάσης Δεδομένων ΔΕΝ είναι σωστή"_s;
    s.gReportSQL = u" SELECT * FROM tblMain "_s;
    s.gCurrentId = 1;
    genSQL::SqlLoadRecord(u"tblMain"_s, u" WHERE id=1"_s);

    std::unique_ptr<QWidget> w;
    // A name outside windowNames, a misspelling included, gives the help window rather than a
    // failure.
    if (name == u"frmLogin"_s)
        w = std::make_unique<frmLogin>();
    else if (name == u"frmMain"_s)
        w = std::make_unique<frmMain>();
    else if (name == u"frmLexis"_s)
        w = std::make_unique<frmLexis>();
    else if (name == u"frmSearch"_s)
        w = std::make_unique<frmSearch>();
    else if (name == u"frmResults"_s)
        w = std::make_unique<frmResults>();
    else if (name == u"frmEktiposiX"_s)
        w = std::make_unique<frmEktiposiX>();
    else if (name == u"frmEmail"_s)
        w = std::make_unique<frmEmail>();
    else if (name == u"frmError"_s)
        w = std::make_unique<frmError>();
    else if (name == u"frmErrorRes"_s)
        w = std::make_unique<frmErrorRes>();
    else if (name == u"frmPeri"_s)
        w = std::make_unique<frmPeri>();
    else
        w = std::make_unique<forms::HelpWindow>();
    // Only a forms::Form gets Load; any other widget is returned as constructed.
    if (auto* form = qobject_cast<forms::Form*>(w.get()))
        form->Load();
    return w;
}

// Any value other than Browser gives the search window; Load runs before show, so the grid is
// filled when the window first appears.
std::unique_ptr<forms::GridForm> openGridWindow(GridWindow which) {
    std::unique_ptr<forms::GridForm> w;
    if (which == GridWindow::Browser)
        w = std::make_unique<frmLexis>();
    else
        w = std::make_unique<frmSearch>();
    w->Load();
    w->show();
    return w;
}

namespace {
// Grid row 0 is the header, but model rows count from 0, so grid row 1 is model row 0. Scrolling
// first keeps the rectangle inside the viewport, so its centre hits the row.
QPoint rowPoint(forms::FlexGridView& grid, int row) {
    const QModelIndex index = grid.model()->index(row - 1, 0);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}
} // namespace

void clickRow(forms::FlexGridView& grid, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowPoint(grid, row));
}

// The row gets a single click at the same point before the double click acts on it.
void doubleClickRow(forms::FlexGridView& grid, int row) {
    const QPoint at = rowPoint(grid, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
}

// The handler is registered before the click because the print window opens modally inside it. A
// missing, doubled or hidden image, or no window, marks the test failed and returns whatever ids
// were gathered, possibly none.
QList<int> printedIds(BrowseFixture& f, forms::GridForm& w) {
    QList<int> ids;
    bool printed = false;
    f.seams.modal.onNext([&](forms::Form& form) {
        QCOMPARE(form.objectName(), u"frmEktiposiX"_s);
        printed = true;
        ids = idsOf(f.dbPath, app::appState().gReportSQL);
    });
    const QList<QWidget*> print = namedChildren<QWidget>(w, "imgPrint");
    if (print.size() != 1 || !print.first()->isVisible()) {
        QTest::qFail("no print image shown", __FILE__, __LINE__);
        return ids;
    }
    QTest::mouseClick(print.first(), Qt::LeftButton);
    if (!printed)
        QTest::qFail("the print window was not shown", __FILE__, __LINE__);
    return ids;
}

bool soundImageStops(QWidget& window) {
    const QList<QWidget*> image = namedChildren<QWidget>(window, "imgSound");
    if (image.size() != 1) {
        QTest::qFail("no sound image", __FILE__, __LINE__);
        return false;
    }
    // Any accessible name other than the stop caption counts as playing.
    return QAccessible::queryAccessibleInterface(image.first())->text(QAccessible::Name) ==
           u"Διακοπή ακρόασης"_s;
}

QStringList gridColumn(const forms::FlexGridView& grid, int col) {
    QStringList texts;
    // Starts at 1 to skip the header, so Rows() of 6 yields five texts.
    for (int row = 1; row < grid.Rows(); ++row)
        texts << grid.TextMatrix(row, col);
    return texts;
}

// check must be registered before the double click because the viewer is modal; opened proves a
// window appeared at all.
void withViewerAt(BrowseFixture& f, int row, const std::function<void(frmResults&)>& check) {
    frmSearch w;
    w.Load();
    w.show();
    bool opened = false;
    f.seams.modal.onNext([&](forms::Form& form) {
        opened = true;
        auto* viewer = qobject_cast<frmResults*>(&form);
        QVERIFY(viewer);
        check(*viewer);
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), row);
    QVERIFY(opened);
}
