// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer's e-mail image: the text on screen goes to the address typed, or nothing goes.
#include "BrowseFixture.h"
#include "app/AppState.h"
#include "forms/email/frmEmail.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the address window: types the address and presses "Αποστολή", or "Ακύρωση".
void answerAddress(BrowseFixture& f, const QString& address, bool send) {
    f.seams.modal.onNext([address, send](forms::Form& form) {
        auto* w = qobject_cast<frmEmail*>(&form);
        QVERIFY(w);
        QTest::keyClicks(child<QLineEdit>(*w, "tMailTo"), address);
        QTest::mouseClick(send ? child<QPushButton>(*w, "cmdOK") : child<QPushButton>(*w, "cmdCancel"),
                          Qt::LeftButton);
    });
}

} // namespace

class TestViewerMail : public QObject {
    Q_OBJECT
private slots:
    void sendsTheTextOnScreen_data();
    void sendsTheTextOnScreen();
    void cancelSendsNothing();
    void theMailProgramsHandOffIsSaidInTheViewer();
};

void TestViewerMail::sendsTheTextOnScreen_data() {
    QTest::addColumn<QString>("replacedText"); // "" leaves the joke's text as shown
    QTest::addColumn<QString>("body");
    QTest::newRow("the joke as shown") << u""_s << u"Πρώτη γραμμή\nδεύτερη γραμμή"_s;
    QTest::newRow("text changed on screen")
        << u"Άλλο κείμενο\nμε δύο γραμμές"_s << u"Άλλο κείμενο\nμε δύο γραμμές"_s;
}

void TestViewerMail::sendsTheTextOnScreen() {
    QFETCH(QString, replacedText);
    QFETCH(QString, body);
    BrowseFixture f({{1, u"Πρώτο"_s, u"Ζώα"_s, u"Πρώτη γραμμή\r\nδεύτερη γραμμή"_s, u"j1"_s},
                     {2, u"Δεύτερο"_s, u"Ζώα"_s, u"άλλο"_s, u"j2"_s}});
    frmSearch w;
    w.Load();
    w.show();
    f.seams.modal.onNext([&](forms::Form& form) {
        auto& v = static_cast<frmResults&>(form);
        auto* imgEmail = child<forms::ClickLabel>(v, "imgEmail");
        if (!replacedText.isEmpty())
            child<QPlainTextEdit>(v, "rText")->setPlainText(replacedText);
        answerAddress(f, u"eleni@example.com"_s, true);
        QTest::mouseClick(imgEmail, Qt::LeftButton);
        // A second sending goes only to its own address.
        answerAddress(f, u"nikos@example.org"_s, true);
        QTest::mouseClick(imgEmail, Qt::LeftButton);
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QCOMPARE(f.seams.modal.shown, (QStringList{u"frmResults"_s, u"frmEmail"_s, u"frmEmail"_s}));
    QCOMPARE(f.seams.mail.sent.size(), std::size_t(2));
    QCOMPARE(f.seams.mail.sent[0].toAddress, u"eleni@example.com"_s);
    QCOMPARE(f.seams.mail.sent[0].subject, u"Anekdoto apo periodiko ZOLT"_s);
    QCOMPARE(f.seams.mail.sent[0].body, body);
    QCOMPARE(f.seams.mail.sent[1].toAddress, u"nikos@example.org"_s);
    QCOMPARE(f.seams.mail.sent[1].body, body);
}

void TestViewerMail::cancelSendsNothing() {
    BrowseFixture f({{1, u"Πρώτο"_s, u"Ζώα"_s, u"κείμενο"_s, u"j1"_s}});
    frmSearch w;
    w.Load();
    w.show();
    f.seams.modal.onNext([&](forms::Form& form) {
        auto& v = static_cast<frmResults&>(form);
        // An earlier answer does not carry over to this showing.
        app::appState().gDialogResult = u"OK"_s;
        app::appState().gMailTo = u"eleni@example.com"_s;
        answerAddress(f, u"nikos@example.org"_s, false);
        QTest::mouseClick(child<forms::ClickLabel>(v, "imgEmail"), Qt::LeftButton);
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QCOMPARE(f.seams.modal.shown, (QStringList{u"frmResults"_s, u"frmEmail"_s}));
    QVERIFY(f.seams.mail.sent.empty());
    QCOMPARE(app::appState().gDialogResult, u"CANCEL"_s);
}

// The desktop's mail program opens its own window in front: the viewer says what became of the joke
// in a notice of its own, with no box that would hold the reader behind that window, and goes on.
void TestViewerMail::theMailProgramsHandOffIsSaidInTheViewer() {
    BrowseFixture f(
        {{1, u"Πρώτο"_s, u"Ζώα"_s, u"κείμενο"_s, u"j1"_s}, {2, u"Δεύτερο"_s, u"Ζώα"_s, u"άλλο"_s, u"j2"_s}});
    const QString said = u"Το ανέκδοτο δόθηκε στο πρόγραμμα αλληλογραφίας του υπολογιστή."_s;
    f.seams.mail.result = platform::MailResult::handedOver(said);
    frmSearch w;
    w.Load();
    w.show();
    QString shown, spoken;
    bool visible = false, hiddenAfterStep = false, tookInput = false;
    f.seams.modal.onNext([&](forms::Form& form) {
        auto& v = static_cast<frmResults&>(form);
        auto* notice = child<QLabel>(v, "lblNotice");
        QVERIFY(notice->isHidden());
        answerAddress(f, u"eleni@example.com"_s, true);
        QTest::mouseClick(child<forms::ClickLabel>(v, "imgEmail"), Qt::LeftButton);
        shown = notice->text();
        spoken = notice->accessibleName();
        visible = notice->isVisible();
        // Nothing holds the viewer: its own commands still work.
        QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
        tookInput = child<QLineEdit>(v, "tTitlos")->text().trimmed() == u"Δεύτερο"_s;
        hiddenAfterStep = notice->isHidden();
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QCOMPARE(f.seams.mail.sent.size(), std::size_t(1));
    QVERIFY(f.seams.messages.shown.empty());
    QCOMPARE(f.seams.modal.shown, (QStringList{u"frmResults"_s, u"frmEmail"_s}));
    QCOMPARE(shown, said);
    QCOMPARE(spoken, said);
    QVERIFY(visible);
    QVERIFY(tookInput);
    QVERIFY(hiddenAfterStep);
}

QTEST_MAIN(TestViewerMail)
#include "tst_viewermail.moc"
