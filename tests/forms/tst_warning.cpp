// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "forms/warning/frmErrorRes.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// True when some pixel of the image has exactly this colour.
bool hasColour(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}
} // namespace

class TestWarning : public QObject {
    Q_OBJECT
private slots:
    void textsAndColours();
    void answers_data();
    void answers();
    void announcedAsAlert();
};

// The description is stored before the form is built and loaded, so Load has it to show; it mixes
// CR LF pairs, tabs, outer spaces and HTML-like markup to test how each survives.
void TestWarning::textsAndColours() {
    TestSeams seams;
    app::appState().gErrDescr = u" first\r\n\r\n\t\t <b>800</b> "_s;
    frmErrorRes w;
    auto* rErrorDescr = child<QPlainTextEdit>(w, "rErrorDescr");
    auto* cmdExit = child<QPushButton>(w, "cmdExit");
    auto* Command1 = child<QPushButton>(w, "Command1");
    auto* Label3 = child<QLabel>(w, "Label3");
    w.Load();
    QCOMPARE(w.windowTitle(), u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    QCOMPARE(Label3->text(), u"Π ρ ό β λ η μ α    ! ! ! "_s);
    QCOMPARE(Command1->text(), u"OK"_s);
    QCOMPARE(cmdExit->text(), u"Εξοδος"_s);
    // Traced: " first\r\n\r\n\t\t <b>800</b> " becomes " first\n\n\t\t <b>800</b> ". Each CR is
    // dropped, while the outer spaces, the tabs and the tag text are kept as written.
    QCOMPARE(rErrorDescr->toPlainText(), u" first\n\n\t\t <b>800</b> "_s); // plain text, not markup
    QVERIFY(rErrorDescr->isReadOnly());

    w.show();
    // Grabbing before the window is exposed could capture an unpainted surface, so the pixel
    // checks wait for exposure first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(Command1->x() < cmdExit->x()); // OK left of the exit button
    const QImage window = w.grab().toImage();
    // Pixel (2,2) sits inside the frame edge, so it shows the window's own background colour.
    QCOMPARE(window.pixelColor(2, 2), QColor(149, 12, 4));
    const QImage heading = Label3->grab().toImage();
    QCOMPARE(heading.pixelColor(1, 1), QColor(149, 12, 4));
    // The heading shares the window's red background and must also have some pure white pixel
    // somewhere, presumably its text.
    QVERIFY(hasColour(heading, Qt::white));
}

// An empty button means closing the window from its frame. The expected "as before" means
// gDialogResult is left as the test preset it.
void TestWarning::answers_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");
    QTest::newRow("OK") << u"Command1"_s << u"OK"_s;
    QTest::newRow("Εξοδος") << u"cmdExit"_s << u"CANCEL"_s;
    QTest::newRow("closed from the frame") << u""_s << u"as before"_s;
    // Esc dismisses the warning; the program goes on, as with "OK".
    QTest::newRow("Esc") << u"Esc"_s << u"OK"_s;
}

void TestWarning::answers() {
    QFETCH(QString, button);
    TestSeams seams;
    // The preset value makes any path that leaves the result untouched visible in the final
    // comparison.
    app::appState().gDialogResult = u"as before"_s;
    frmErrorRes w;
    w.Load();
    w.show();
    if (button.isEmpty())
        w.close();
    else if (button == u"Esc"_s)
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    // Every way of dismissing the form, including Esc and the frame's close, has to unload it.
    QVERIFY(w.isUnloaded());
    QTEST(app::appState().gDialogResult, "result");
}

void TestWarning::announcedAsAlert() {
    TestSeams seams;
    app::appState().gErrDescr = u"Η οθόνη σας είναι μικρή.\r\nΧρειάζεται τουλάχιστον 800 x 600."_s;
    frmErrorRes w;
    w.Load();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    // The window presents itself to assistive technology as an alert, not as an ordinary dialog.
    QCOMPARE(window->role(), QAccessible::AlertMessage);
    QCOMPARE(window->text(QAccessible::Name), u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    // The whole warning, the required size too, is spoken as the window appears.
    QCOMPARE(window->text(QAccessible::Description), app::appState().gErrDescr);
    // The read-only text box has its own short accessible name, separate from the window's
    // description.
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QPlainTextEdit>(w, "rErrorDescr"))
                 ->text(QAccessible::Name),
             u"Πρόβλημα"_s);
}

QTEST_MAIN(TestWarning)
#include "tst_warning.moc"
