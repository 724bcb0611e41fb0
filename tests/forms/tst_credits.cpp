// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/credits/frmPeri.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the credits form frmPeri: its fixed texts, the background and text colour of each label,
// three ways of closing it, and that Tab reaches every label in order.
class TestCredits : public QObject {
    Q_OBJECT
private slots:
    void fixedTexts();
    void colours_data();
    void colours();
    void closes_data();
    void closes();
    void tabReachesEveryLabel();
};

void TestCredits::fixedTexts() {
    TestSeams seams;
    frmPeri w;
    // These two labels are looked up before Load and read after it, so the test relies on Load
    // filling the existing labels rather than replacing them.
    auto* Label8 = child<QLabel>(w, "Label8");
    auto* Label4 = child<QLabel>(w, "Label4");
    w.Load();
    QCOMPARE(w.windowTitle(), u"Συντελεστές του λεξικού Morvek"_s);
    QCOMPARE(child<QLabel>(w, "Label7")->text(), u"Κείμενα:"_s);
    QCOMPARE(child<QLabel>(w, "Label5")->text(), u"Εκφώνηση:"_s);
    QCOMPARE(child<QLabel>(w, "Label1")->text(), u"Προγραμματιστής:"_s);
    QCOMPARE(child<QPushButton>(w, "cmdOK")->text(), u"Επιστροφή"_s);
    // Label4: the request line, CR LF, a telephone number, two blanks, "και", three blanks, an address, CR
    // LF.
    const QRegularExpression contact(
        u"^Για οποιεσδήποτε πληροφορίες, απευθυνθείτε στα: \\r\\n[0-9 ]+[0-9]  και   "
        "[^\\s@]+@[^\\s@]+\\.[a-z]+\\r\\n$"_s);
    // Label4, and below Label2, Label9 and Label10, are checked by pattern, so only the shape of
    // their text is fixed.
    QVERIFY2(contact.match(Label4->text()).hasMatch(), qPrintable(Label4->text()));
    QVERIFY(Label8->text().startsWith(u"10μελής επιτροπή αυστηρής προεπιλογής: "_s));
    // The prefix above is 39 characters long, so this requires at least seven more characters
    // after it.
    QVERIFY(Label8->text().size() > 45);
    QVERIFY(child<QLabel>(w, "Label11")->text().startsWith(u"Έρευνα:"_s));
    QVERIFY(!child<QLabel>(w, "Label6")->text().isEmpty());
    // Label2 must start with a non-blank character and end with an address in parentheses after a
    // blank.
    QVERIFY(QRegularExpression(u"^\\S.* \\([^\\s@]+@[^\\s@]+\\)$"_s)
                .match(child<QLabel>(w, "Label2")->text())
                .hasMatch());
    QVERIFY(child<QLabel>(w, "Label3")->text().startsWith(u"Παραγωγή"_s));
    QVERIFY(child<QLabel>(w, "Label9")->text().contains(QRegularExpression(u"20[0-9]{2}"_s)));
    QVERIFY(child<QLabel>(w, "Label10")->text().contains(QRegularExpression(u"τεύχος [0-9]+"_s)));
}

// Seven labels sit on the brown ground and three do not; all draw white text except Label10, which
// draws black.
void TestCredits::colours_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("brownGround");
    QTest::addColumn<QColor>("textColour");
    for (const char* name : {"Label1", "Label2", "Label5", "Label6", "Label7", "Label8", "Label11"})
        QTest::newRow(name) << QString::fromLatin1(name) << true << QColor(Qt::white);
    for (const char* name : {"Label3", "Label4", "Label9"})
        QTest::newRow(name) << QString::fromLatin1(name) << false << QColor(Qt::white);
    QTest::newRow("Label10") << u"Label10"_s << false << QColor(Qt::black);
}

void TestCredits::colours() {
    QFETCH(QString, label);
    QFETCH(bool, brownGround);
    QFETCH(QColor, textColour);
    TestSeams seams;
    frmPeri w;
    w.Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* l = child<QLabel>(w, label);
    // Grabs only the label's rectangle from the shown window, so pixel (0, 0) is the label's
    // top-left corner.
    const QImage image = w.grab(l->geometry()).toImage();
    const QColor brown(164, 78, 51);
    // A false brownGround only requires that corner not to be exactly this brown.
    QCOMPARE(image.pixelColor(0, 0) == brown, brownGround);
    bool text = false;
    for (int y = 0; y < image.height() && !text; ++y)
        for (int x = 0; x < image.width() && !text; ++x)
            text = image.pixelColor(x, y).rgb() == textColour.rgb();
    QVERIFY2(text, "text drawn in its colour");
}

void TestCredits::closes_data() {
    QTest::addColumn<int>("how");
    // The row value selects the way of closing: 0 clicks cmdOK, 1 presses Escape, 2 closes the
    // window as its frame button would.
    QTest::newRow("Επιστροφή") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("frame") << 2;
}

void TestCredits::closes() {
    QFETCH(int, how);
    TestSeams seams;
    frmPeri w;
    w.Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (how == 0)
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
    // Every way of closing must leave the form unloaded.
    QVERIFY(w.isUnloaded());
}

void TestCredits::tabReachesEveryLabel() {
    TestSeams seams;
    frmPeri w;
    w.Load();
    w.show();
    // Waits for the window to become active, since keyboard focus and Tab only work in the active
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* cmdOK = child<QPushButton>(w, "cmdOK");
    QCOMPARE(QApplication::focusWidget(), cmdOK);
    // Tab from the button goes round every label, the short headings too, and back to the button.
    QStringList reached;
    // Twelve presses cover the eleven labels plus the return to cmdOK; if focus never comes back,
    // the list gets a twelfth name and the comparison fails.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == cmdOK)
            break;
        reached << focused->objectName();
    }
    QCOMPARE(reached,
             (QStringList{u"Label7"_s, u"Label8"_s, u"Label11"_s, u"Label5"_s, u"Label6"_s, u"Label1"_s,
                          u"Label2"_s, u"Label4"_s, u"Label10"_s, u"Label3"_s, u"Label9"_s}));
    // The heading label must expose its own text as its accessible name.
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QLabel>(w, "Label5"))->text(QAccessible::Name),
             u"Εκφώνηση:"_s);
}

QTEST_MAIN(TestCredits)
#include "tst_credits.moc"
