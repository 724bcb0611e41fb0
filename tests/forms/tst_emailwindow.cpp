// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "forms/email/JokeMail.h"
#include "forms/email/frmEmail.h"
#include "forms/error/frmError.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The viewer's e-mail command; `notice` gets what the viewer would say without a box.
bool sendJoke(const QString& body, QString* notice = nullptr) {
    // A local sink, so that SendJoke always has somewhere to write its notice; callers that pass
    // no pointer never see the text, and those that do receive it instead.
    QString said;
    return forms::SendJoke(body, notice ? notice : &said);
}
// Greek text with a bare LF, a CR LF pair and an empty line, so comparing a sent body against it
// shows that every line break reaches the mail seam unchanged.
const QString kJoke = u"Πρώτη γραμμή του ανεκδότου\nδεύτερη γραμμή\r\n\nτέλος"_s;

// The five ways a showing of frmEmail can end without a sending; each is one data row of
// nothingIsSentWithoutOkInThisShowing, and the last two do press cmdOK.
enum class Answer { Cancel, CloseBox, Escape, OkEmpty, OkBlanks };

// Fills tMailTo either by simulated key presses or by setText, so one helper serves plain
// addresses as well as those holding control or non-ASCII characters.
void typeAddress(frmEmail& w, const QString& text) {
    auto* tMailTo = child<QLineEdit>(w, "tMailTo");
    // Typed as a reader would; characters a key cannot carry are set directly.
    bool typeable = true;
    for (QChar c : text)
        typeable = typeable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (typeable)
        QTest::keyClicks(tMailTo, text);
    else
        tMailTo->setText(text);
}

// Arms the next showing of frmEmail: type the address and press "Αποστολή".
void answerWith(TestSeams& seams, const QString& address) {
    // A failing QVERIFY inside the lambda returns only from the lambda, not from the test
    // function, though QTest still records the failure.
    seams.modal.onNext([address](forms::Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QVERIFY(w);
        typeAddress(*w, address);
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
}
} // namespace

// Drives frmEmail directly (Load, then clicks) and through sendJoke, where the TestSeams object
// records each modal showing, message box and sent mail so the tests can count them.
class TestEmailWindow : public QObject {
    Q_OBJECT
private slots:
    void windowLooksAsDesigned();
    void okKeepsTheAddressAsTyped();
    void okOnEmptyAddressAnswersNothing();
    void cancelAnswersCancel();
    void nothingIsSentWithoutOkInThisShowing_data();
    void nothingIsSentWithoutOkInThisShowing();
    void sendsTheTextOnScreen();
    void twoSendingsEachGoToTheirOwnAddress();
    void blanksStayInTheNameAndLeaveTheAddress();
    void refusesControlCharacters_data();
    void refusesControlCharacters();
    void refusesMoreThanOneAddress_data();
    void refusesMoreThanOneAddress();
    void greekDomainTravelsInAsciiForm();
    void mailSystemFailureOpensTheErrorWindow();
    void declinedPasswordIsNoFailure();
};

void TestEmailWindow::windowLooksAsDesigned() {
    TestSeams seams;
    frmEmail w;
    auto* Image1 = child<QLabel>(w, "Image1");
    auto* cmdCancel = child<QPushButton>(w, "cmdCancel");
    auto* cmdOK = child<QPushButton>(w, "cmdOK");
    auto* tMailTo = child<QLineEdit>(w, "tMailTo");
    auto* Label1 = child<QLabel>(w, "Label1");
    w.Load();
    QCOMPARE(w.objectName(), u"frmEmail"_s);
    QCOMPARE(w.windowTitle(), u"Αποστολή email"_s);
    QCOMPARE(w.size(), QSize(375, 261));
    const auto* label = Label1;
    QVERIFY(label);
    // Only the start and end of the label are fixed, so the example address between them may
    // change without breaking the test.
    QVERIFY(label->text().startsWith(u"Συμπληρώστε τη διεύθυνση που θέλετε να στείλετε το ανέκδοτο (πχ "_s));
    QVERIFY(label->text().endsWith(u"@example.com)"_s));
    QCOMPARE(tMailTo->text(), QString());
    QCOMPARE(cmdOK->text(), u"Αποστολή"_s);
    QCOMPARE(cmdCancel->text(), u"Ακύρωση"_s);
    const auto* image = Image1;
    QVERIFY(image);
    QVERIFY2(!image->pixmap().isNull(), "the picture is compiled in");
    // Every part lies inside the window.
    w.show();
    // The window is shown first so the children have their final geometry; each child's rect, in
    // parent coordinates, must lie within w.rect().
    for (QWidget* child :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(tMailTo), static_cast<QWidget*>(cmdOK),
          static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(Image1)})
        QVERIFY2(w.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void TestEmailWindow::okKeepsTheAddressAsTyped() {
    TestSeams seams;
    frmEmail w;
    w.Load();
    // Leading and trailing blanks are typed on purpose: OK stores gMailTo exactly as typed,
    // without trimming, and sets gDialogResult to "OK".
    QTest::keyClicks(child<QLineEdit>(w, "tMailTo"), u"  totos@example.com "_s);
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gDialogResult, u"OK"_s);
    QCOMPARE(app::appState().gMailTo, u"  totos@example.com "_s);
}

void TestEmailWindow::okOnEmptyAddressAnswersNothing() {
    TestSeams seams;
    // Earlier values are planted so the checks can see that OK on an empty box leaves both
    // untouched, instead of writing a result or an empty address.
    app::appState().gDialogResult = u"CANCEL"_s;
    app::appState().gMailTo = u"earlier@example.com"_s;
    frmEmail w;
    w.Load();
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gDialogResult, u"CANCEL"_s);
    QCOMPARE(app::appState().gMailTo, u"earlier@example.com"_s);
}

void TestEmailWindow::cancelAnswersCancel() {
    TestSeams seams;
    frmEmail w;
    w.Load();
    QTest::keyClicks(child<QLineEdit>(w, "tMailTo"), u"totos@example.com"_s);
    QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
    QVERIFY(w.isUnloaded());
    QCOMPARE(app::appState().gDialogResult, u"CANCEL"_s);
    // The typed address is not carried into gMailTo when Cancel ends the window.
    QCOMPARE(app::appState().gMailTo, QString());
}

void TestEmailWindow::nothingIsSentWithoutOkInThisShowing_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Ακύρωση") << Answer::Cancel;
    QTest::newRow("close box") << Answer::CloseBox;
    QTest::newRow("Esc") << Answer::Escape;
    QTest::newRow("Αποστολή on an empty address") << Answer::OkEmpty;
    QTest::newRow("Αποστολή on blanks only") << Answer::OkBlanks;
}

void TestEmailWindow::nothingIsSentWithoutOkInThisShowing() {
    QFETCH(Answer, answer);
    TestSeams seams;
    // An answer left from an earlier sending must not count.
    app::appState().gDialogResult = u"OK"_s;
    app::appState().gMailTo = u"earlier@example.com"_s;
    // Each row first types into tMailTo, three blanks for OkBlanks and nothing otherwise, then
    // ends the window its own way; every way must leave the form unloaded.
    seams.modal.onNext([answer](forms::Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QVERIFY(w);
        QTest::keyClicks(child<QLineEdit>(*w, "tMailTo"), answer == Answer::OkBlanks ? u"   "_s : QString());
        switch (answer) {
        case Answer::Cancel:
            QTest::mouseClick(child<QPushButton>(*w, "cmdCancel"), Qt::LeftButton);
            break;
        case Answer::CloseBox:
            // Closes the window from code, the same request the close box makes.
            w->close();
            break;
        case Answer::Escape:
            QTest::keyClick(w, Qt::Key_Escape);
            break;
        case Answer::OkEmpty:
        case Answer::OkBlanks:
            QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
            break;
        }
        QVERIFY(w->isUnloaded());
    });
    // sendJoke must answer false with exactly one frmEmail showing, the armed handler used up, no
    // mail and no message box, so no row falls back on the OK planted above.
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(seams.modal.pendingHandlers(), 0);
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s});
    QCOMPARE(seams.mail.sent.size(), size_t(0));
    QVERIFY(seams.messages.shown.empty());
}

void TestEmailWindow::sendsTheTextOnScreen() {
    TestSeams seams;
    answerWith(seams, u"totos@example.com"_s);
    QVERIFY(sendJoke(kJoke));
    QCOMPARE(seams.mail.sent.size(), size_t(1));
    const platform::MailMessage& m = seams.mail.sent[0];
    QCOMPARE(m.toAddress, u"totos@example.com"_s);
    // toName repeats the address as typed; the blanks test below shows how it differs from
    // toAddress.
    QCOMPARE(m.toName, u"totos@example.com"_s);
    // The subject is a fixed Latin-letter text that does not depend on the joke.
    QCOMPARE(m.subject, u"Anekdoto apo periodiko ZOLT"_s);
    // The body arrives as given, CR LF and bare LF alike.
    QCOMPARE(m.body, kJoke);
    // No confirmation: the reader sees nothing after the window.
    QVERIFY(seams.messages.shown.empty());
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s});
}

void TestEmailWindow::twoSendingsEachGoToTheirOwnAddress() {
    TestSeams seams;
    answerWith(seams, u"first@example.com"_s);
    QVERIFY(sendJoke(kJoke));
    // The second window starts empty: the earlier address is not offered again.
    seams.modal.onNext([](forms::Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QCOMPARE(child<QLineEdit>(*w, "tMailTo")->text(), QString());
        QTest::keyClicks(child<QLineEdit>(*w, "tMailTo"), u"second@example.org"_s);
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(sendJoke(u"άλλο ανέκδοτο"_s));
    QCOMPARE(seams.mail.sent.size(), size_t(2));
    QCOMPARE(seams.mail.sent[0].toAddress, u"first@example.com"_s);
    QCOMPARE(seams.mail.sent[1].toAddress, u"second@example.org"_s);
    QCOMPARE(seams.mail.sent[1].body, u"άλλο ανέκδοτο"_s);
    // A third showing cancelled sends nothing, though the last answer was OK.
    seams.modal.onNext([](forms::Form& f) { qobject_cast<frmEmail*>(&f)->cmdCancel_Click(); });
    // gDialogResult still holds OK from the second sending here, which proves the answer is judged
    // for each showing on its own.
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(seams.mail.sent.size(), size_t(2));
}

void TestEmailWindow::blanksStayInTheNameAndLeaveTheAddress() {
    TestSeams seams;
    answerWith(seams, u"   totos@example.com  "_s);
    QVERIFY(sendJoke(kJoke));
    QCOMPARE(seams.mail.sent.at(0).toAddress, u"totos@example.com"_s);
    QCOMPARE(seams.mail.sent.at(0).toName, u"   totos@example.com  "_s);
    QCOMPARE(app::appState().gMailTo, u"   totos@example.com  "_s);
}

void TestEmailWindow::refusesControlCharacters_data() {
    QTest::addColumn<QString>("typed");
    // Each row hides one control character: C0 (LF, CR, tab, NUL), DEL, C1 U+0085, or U+2028. None
    // is typeable, so typeAddress sets every row with setText.
    QTest::newRow("line feed and a header") << u"totos@example.com\nBcc: many@example.org"_s;
    QTest::newRow("CR LF") << u"totos@example.com\r\n"_s;
    QTest::newRow("carriage return") << u"totos@example.com\rX"_s;
    QTest::newRow("tab") << u"totos@\texample.com"_s;
    QTest::newRow("NUL") << u"totos@example.com"_s + QChar(0) + u"x"_s;
    QTest::newRow("DEL") << u"totos@example.com\x7f"_s;
    QTest::newRow("C1 next line") << u"totos@example.com"_s + QChar(0x85);
    QTest::newRow("line separator") << u"totos@example.com"_s + QChar(0x2028) + u"Bcc: x@y.z"_s;
}

void TestEmailWindow::refusesControlCharacters() {
    QFETCH(QString, typed);
    TestSeams seams;
    answerWith(seams, typed);
    QVERIFY(!sendJoke(kJoke));
    // The address is still stored in gMailTo as typed; the refusal comes at sending, as a single
    // message box with the window's title that names a control character and says the mail was not
    // sent.
    QCOMPARE(app::appState().gMailTo, typed);
    QCOMPARE(seams.mail.sent.size(), size_t(0));
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].title, u"Αποστολή email"_s);
    QVERIFY(seams.messages.shown[0].text.contains(u"χαρακτήρα ελέγχου"_s));
    QVERIFY(seams.messages.shown[0].text.contains(u"δεν στάλθηκε"_s));
}

void TestEmailWindow::refusesMoreThanOneAddress_data() {
    QTest::addColumn<QString>("typed");
    // Rows that are not one bare address: lists split by comma, semicolon or blank, an
    // angle-bracket form, a missing at sign or domain, and a quoted local part.
    QTest::newRow("comma list") << u"a@example.com, b@example.org"_s;
    QTest::newRow("semicolon list") << u"a@example.com;b@example.org"_s;
    QTest::newRow("blank inside") << u"a@example.com b@example.org"_s;
    QTest::newRow("angle address") << u"Totos <a@example.com>"_s;
    QTest::newRow("no at sign") << u"totos"_s;
    QTest::newRow("nothing after the at sign") << u"totos@"_s;
    QTest::newRow("quote") << u"\"a\"@example.com"_s;
}

void TestEmailWindow::refusesMoreThanOneAddress() {
    QFETCH(QString, typed);
    TestSeams seams;
    answerWith(seams, typed);
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(seams.mail.sent.size(), size_t(0));
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    // The box quotes the typed text, so the reader sees what was refused.
    QVERIFY(seams.messages.shown[0].text.contains(typed));
    QVERIFY(seams.messages.shown[0].text.contains(u"δεν στάλθηκε"_s));
}

void TestEmailWindow::greekDomainTravelsInAsciiForm() {
    TestSeams seams;
    // The domain is not ASCII, so typeAddress sets it with setText; the local part stays ASCII.
    answerWith(seams, u"eleni@παράδειγμα.ελ"_s);
    QVERIFY(sendJoke(kJoke));
    // Only the domain is sent in its ACE (xn--) form; toName keeps the Greek spelling as typed.
    QCOMPARE(seams.mail.sent.at(0).toAddress, u"eleni@xn--hxajbheg2az3al.xn--qxam"_s);
    QCOMPARE(seams.mail.sent.at(0).toName, u"eleni@παράδειγμα.ελ"_s);
}

void TestEmailWindow::mailSystemFailureOpensTheErrorWindow() {
    TestSeams seams;
    // The mail seam is primed to fail with a code, a message and a detail text, which should reach
    // frmError's three boxes.
    seams.mail.result = platform::MailResult::failed(u"75"_s, u"Το πρόγραμμα αλληλογραφίας απέτυχε."_s,
                                                     u"msmtp: cannot connect"_s);
    answerWith(seams, u"totos@example.com"_s);
    QString code, msg, descr;
    // Armed after answerWith, so this handler takes the second showing, the frmError that follows
    // the failed sending.
    seams.modal.onNext([&](forms::Form& f) {
        auto* w = qobject_cast<frmError*>(&f);
        QVERIFY(w);
        code = child<QLineEdit>(*w, "rErrorCode")->text();
        msg = child<QPlainTextEdit>(*w, "rErrorMsg")->toPlainText();
        descr = child<QPlainTextEdit>(*w, "rErrorDescr")->toPlainText();
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(seams.modal.shown, (QStringList{u"frmEmail"_s, u"frmError"_s}));
    QCOMPARE(code, u"75"_s);
    // The message box joins a notice that the mail was not sent with the mail system's own
    // message, while the code and the detail pass through unchanged.
    QVERIFY(msg.contains(u"δεν στάλθηκε"_s));
    QVERIFY(msg.contains(u"Το πρόγραμμα αλληλογραφίας απέτυχε."_s));
    QCOMPARE(descr, u"msmtp: cannot connect"_s);
    // The failure is reported only through frmError, never through a message box as well.
    QVERIFY(seams.messages.shown.empty());
}

void TestEmailWindow::declinedPasswordIsNoFailure() {
    TestSeams seams;
    // A cancelled result, such as a declined password prompt, makes sendJoke answer false but
    // opens neither frmError nor a message box.
    seams.mail.result = platform::MailResult::cancelled();
    answerWith(seams, u"totos@example.com"_s);
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s});
    QVERIFY(seams.messages.shown.empty());
}

QTEST_MAIN(TestEmailWindow)
#include "tst_emailwindow.moc"
