// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/ShowError.h"
#include "forms/error/frmError.h"
#include "platform/ErrorWindow.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestErrorWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheThreeTextsWhole();
    void okUnloads();
};

void TestErrorWindow::showsTheThreeTextsWhole() {
    TestSeams seams;
    const auto& s = app::appState();
    QString code, msg, descr, caption;
    seams.modal.onNext([&](forms::Form& f) {
        caption = f.windowTitle();
        code = child<QLineEdit>(f, "rErrorCode")->text();
        msg = child<QPlainTextEdit>(f, "rErrorMsg")->toPlainText();
        descr = child<QPlainTextEdit>(f, "rErrorDescr")->toPlainText();
    });
    app::showError(u"3024"_s, u" Πρόβλημα στην ανεύρεση των στοιχείων \r\nSELECT"_s,
                   QString(5000, u'ψ') + u"<b>not markup</b>"_s);
    QCOMPARE(seams.modal.shown, QStringList{u"frmError"_s});
    QCOMPARE(caption, u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    QCOMPARE(code, s.gErrCode);
    QCOMPARE(msg, u" Πρόβλημα στην ανεύρεση των στοιχείων \nSELECT"_s);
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

QTEST_MAIN(TestErrorWindow)
#include "tst_errorwindow.moc"
