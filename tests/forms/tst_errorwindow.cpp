// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/ShowError.h"
#include "forms/error/frmError.h"
#include "platform/ErrorWindow.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks frmError both as shown by app::showError through the modal seam and as a form loaded
// directly and closed with cmdOK.
class TestErrorWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheThreeTextsWhole();
    void okUnloads();
    void announcedAsAlert();
};

void TestErrorWindow::showsTheThreeTextsWhole() {
    TestSeams seams;
    const auto& s = app::appState();
    QString code, msg, descr, caption;
    // The handler reads the title and the three boxes while frmError is showing; the checks run
    // after showError returns.
    seams.modal.onNext([&](forms::Form& f) {
        caption = f.windowTitle();
        code = child<QLineEdit>(f, "rErrorCode")->text();
        msg = child<QPlainTextEdit>(f, "rErrorMsg")->toPlainText();
        descr = child<QPlainTextEdit>(f, "rErrorDescr")->toPlainText();
    });
    // The message has leading and trailing blanks and a CR LF, and the description is 5000
    // characters followed by HTML tags.
    app::showError(u"3024"_s, u" Πρόβλημα στην ανεύρεση των στοιχείων \r\nSELECT"_s,
                   QString(5000, u'ψ') + u"<b>not markup</b>"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(caption, u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    QCOMPARE(code, s.gErrCode);
    // Both blanks survive, and CR LF becomes a single LF in the message box.
    QCOMPARE(msg, u" Πρόβλημα στην ανεύρεση των στοιχείων \nSELECT"_s);
    // The code and description must match gErrCode and gErrDescr, so the boxes show exactly what
    // showError stored in app state.
    QCOMPARE(descr, s.gErrDescr);
}

void TestErrorWindow::okUnloads() {
    TestSeams seams;
    frmError w;
    w.Load();
    QCOMPARE(child<QLabel>(w, "Label1")->text(), u"Κωδικός "_s);
    QVERIFY(!w.isUnloaded());
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY(w.isUnloaded());
}

void TestErrorWindow::announcedAsAlert() {
    TestSeams seams;
    bool shown = false;
    seams.modal.onNext([&](forms::Form& f) {
        shown = true;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
        // The AlertMessage role makes assistive tools announce the window; its Name is the window
        // title.
        QCOMPARE(window->role(), QAccessible::AlertMessage);
        QCOMPARE(window->text(QAccessible::Name), u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
        // Spoken as it appears: the problem, its explanation, the code.
        QCOMPARE(window->text(QAccessible::Description),
                 u"Πρόβλημα: Η συλλογή δεν ανοίγει\nΕπεξήγηση: Ο δίσκος λείπει.\nΚωδικός: 3024"_s);
        // Each box is named by its label.
        const std::pair<const char*, QString> boxes[] = {
            {"rErrorCode", u"Κωδικός"_s}, {"rErrorMsg", u"Πρόβλημα"_s}, {"rErrorDescr", u"Επεξήγηση"_s}};
        for (const auto& [box, name] : boxes)
            QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>(f, box))->text(QAccessible::Name),
                     name);
        // Esc closes it.
        QTest::keyClick(&f, Qt::Key_Escape);
        // Escape must unload the form, just as cmdOK does in okUnloads.
        QVERIFY(f.isUnloaded());
    });
    app::showError(u"3024"_s, u"Η συλλογή δεν ανοίγει"_s, u"Ο δίσκος λείπει."_s);
    QVERIFY(shown);
}

QTEST_MAIN(TestErrorWindow)
#include "tst_errorwindow.moc"
