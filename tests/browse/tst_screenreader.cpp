// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is given in the word search and the viewer: the viewer reads like a document
// (focus in the joke's text, the joke spoken as it opens and at each step), every text box is Greek,
// the search tells how many jokes it found, rows carry their number, and while a screen reader runs
// nothing plays by itself.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "app/genSounds.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString accessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QString();
}

void typeWord(QWidget* field, const QString& word) {
    // Greek one character at a time (keyClicks with Greek text aborts).
    for (const QChar c : word)
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The notifications shown, by their names: what a screen reader speaks as each is shown, wherever the
// focus is. (Offscreen there is no accessibility bus to watch; the bus is told of every widget shown.)
class NotificationLog : public QObject {
public:
    NotificationLog() { qApp->installEventFilter(this); }
    const QStringList& spoken() const { return m_spoken; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
            if (iface && iface->role() == QAccessible::Notification)
                m_spoken.append(iface->text(QAccessible::Name));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_spoken;
};

const std::vector<Joke> kJokes = {
    {1, u"Ο γάτος"_s, u"Ζώα"_s, u"Πορτοκαλής γάτος στην έδρα."_s, u"j1"_s},
    {2, u"Ο ψαράς"_s, u"Θάλασσα"_s, u"Μελαγχολικός ψαράς και ένας γάτος."_s, u"j2"_s},
    {3, u"Το τετράδιο"_s, u"Σχολείο"_s, u"Κουρασμένη μαθήτρια χωρίς γάτο."_s, u"j3"_s},
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT
private slots:
    void viewerOpensInTheJokesText();
    void stepsKeepTheFocusInTheText_data();
    void stepsKeepTheFocusInTheText();
    void stepsFromTheTextAreAnnounced_data();
    void stepsFromTheTextAreAnnounced();
    void textBoxesAreGreek_data();
    void textBoxesAreGreek();
    void searchTellsHowManyWereFound_data();
    void searchTellsHowManyWereFound();
    void rowsAreReadWithTheirNumber();
    void nothingPlaysByItselfUnderAScreenReader();
};

void TestScreenReader::viewerOpensInTheJokesText() {
    BrowseFixture f(kJokes);
    withViewerAt(f, 2, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        QCOMPARE(v.focusWidget(), rText);
        QCOMPARE(rText->textCursor().position(), 0);
        // The joke just opened is the text's name, spoken whole as the reader arrives.
        QCOMPARE(accessibleText(rText, QAccessible::Name),
                 u"Ανέκδοτο: "_s +
                     genSounds::JokeSpeech(u"Ο ψαράς"_s, u"Μελαγχολικός ψαράς και ένας γάτος."_s));
        QCOMPARE(accessibleText(child<QPushButton>(v, "cmdPrevious"), QAccessible::Name),
                 u"Προηγούμενο ανέκδοτο"_s);
        QCOMPARE(accessibleText(child<QPushButton>(v, "cmdNext"), QAccessible::Name), u"Επόμενο ανέκδοτο"_s);
        // Once the reader has left the text, it has its plain name again.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        child<QPushButton>(v, "cmdOK")->setFocus();
        QCOMPARE(accessibleText(rText, QAccessible::Name), u"Ανέκδοτο"_s);
    });
}

void TestScreenReader::stepsKeepTheFocusInTheText_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // To the last joke and to the first: the button pressed hides itself.
    QTest::newRow("next, to the last") << 2 << u"cmdNext"_s << u"Το τετράδιο"_s << kJokes[2].perigrafi;
    QTest::newRow("previous, to the first") << 2 << u"cmdPrevious"_s << u"Ο γάτος"_s << kJokes[0].perigrafi;
}

void TestScreenReader::stepsKeepTheFocusInTheText() {
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, text);
    BrowseFixture f(kJokes);
    withViewerAt(f, row, [&](frmResults& v) {
        auto* step = child<QPushButton>(v, qPrintable(button));
        step->setFocus();
        QCOMPARE(v.focusWidget(), step);
        const NotificationLog log;
        QTest::keyClick(step, Qt::Key_Space);
        QVERIFY(step->isHidden());
        QCOMPARE(v.focusWidget(), child<QPlainTextEdit>(v, "rText"));
        QCOMPARE(accessibleText(child<QPlainTextEdit>(v, "rText"), QAccessible::Name),
                 u"Ανέκδοτο: "_s + genSounds::JokeSpeech(title, text));
        // The focus coming to the text speaks its name: no announcement on top of it.
        QCOMPARE(log.spoken(), QStringList());
        QVERIFY(!v.isUnloaded());
    });
}

void TestScreenReader::stepsFromTheTextAreAnnounced_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << u"Το τετράδιο"_s << kJokes[2].perigrafi;
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << u"Ο γάτος"_s << kJokes[0].perigrafi;
}

void TestScreenReader::stepsFromTheTextAreAnnounced() {
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(QString, text);
    BrowseFixture f(kJokes);
    withViewerAt(f, 2, [&](frmResults& v) {
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto* rText = child<QPlainTextEdit>(v, "rText");
        QCOMPARE(v.focusWidget(), rText);
        const NotificationLog log;
        QTest::keyClick(rText, Qt::Key(key), Qt::AltModifier);
        // The focus stays in the text, whose changed name a screen reader does not speak: the new
        // joke is announced, once.
        QCOMPARE(v.focusWidget(), rText);
        QCOMPARE(log.spoken(), QStringList{u"Ανέκδοτο: "_s + genSounds::JokeSpeech(title, text)});
    });
}

void TestScreenReader::textBoxesAreGreek_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("joke text") << u"rText"_s;
    QTest::newRow("title") << u"tTitlos"_s;
    QTest::newRow("category") << u"tLexi"_s;
}

void TestScreenReader::textBoxesAreGreek() {
    QFETCH(QString, box);
    BrowseFixture f(kJokes);
    withViewerAt(f, 1, [&](frmResults& v) {
        QWidget* w = child<QWidget>(v, qPrintable(box));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QVERIFY(text->characterCount() > 0);
        int start = -1;
        int end = -1;
        const QString attributes = text->attributes(1, &start, &end);
        QVERIFY2(attributes.split(u';').contains(u"language:el"_s), qPrintable(attributes));
        QVERIFY(start <= 1 && end > 1);
        // The rest is Qt's own: the text, its role and its read-only state.
        QCOMPARE(text->text(0, 3), qobject_cast<QLineEdit*>(w)
                                       ? qobject_cast<QLineEdit*>(w)->text().left(3)
                                       : qobject_cast<QPlainTextEdit*>(w)->toPlainText().left(3));
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly);
        QCOMPARE(QAccessible::queryAccessibleInterface(w), iface);
    });
}

void TestScreenReader::searchTellsHowManyWereFound_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("told");
    QTest::newRow("three") << u"γάτ"_s << u"Βρέθηκαν 3 ανέκδοτα"_s;
    QTest::newRow("one") << u"ψαρ"_s << u"Βρέθηκε 1 ανέκδοτο"_s;
    QTest::newRow("none") << u"σκύλ"_s << u"Δεν βρέθηκε κανένα ανέκδοτο"_s;
}

void TestScreenReader::searchTellsHowManyWereFound() {
    QFETCH(QString, word);
    QFETCH(QString, told);
    BrowseFixture f(kJokes);
    frmSearch w;
    w.Load();
    w.show();
    auto* tWord = child<QLineEdit>(w, "tWord");
    tWord->setFocus();
    const NotificationLog log;
    typeWord(tWord, word);
    // Announced once typing has stopped, not at every key; the focus stays in the field.
    QTRY_COMPARE(log.spoken(), QStringList{told});
    QCOMPARE(w.focusWidget(), tWord);
    // And kept after the field's own name for a reader who comes back to it; its description stays
    // the hint.
    QCOMPARE(accessibleText(tWord, QAccessible::Name), u"Πληκτρολογείστε τη λέξη που θέλετε: "_s + told);
    QVERIFY(accessibleText(tWord, QAccessible::Description).startsWith(u"To πρόγραμμα ψάχνει"_s));
    // Back from a joke the window shows again, without telling the number again.
    w.hide();
    w.show();
    QCOMPARE(log.spoken(), QStringList{told});
}

void TestScreenReader::rowsAreReadWithTheirNumber() {
    BrowseFixture f(kJokes);
    frmSearch w;
    w.Load();
    w.show();
    typeWord(child<QLineEdit>(w, "tWord"), u"γάτ"_s);
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    const QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), 3);
    // Ordered by category: Ζώα, Θάλασσα, Σχολείο.
    const QStringList expected = {u"1. Ο γάτος"_s, u"2. Ο ψαράς"_s, u"3. Το τετράδιο"_s};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->index(row, 0).data(Qt::AccessibleTextRole).toString(), expected[row]);
        QVERIFY(!model->index(row, 1).data(Qt::AccessibleTextRole).isValid());
    }
}

void TestScreenReader::nothingPlaysByItselfUnderAScreenReader() {
    BrowseFixture f(kJokes);
    SoundDisc disc(f.seams, {u"j1"_s, u"j2"_s, u"j3"_s});
    f.seams.screenReader.on = true;
    frmSearch w;
    w.Load();
    w.show();
    // A row chosen in the listing does not play.
    clickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QCOMPARE(f.players.playing(1), QString());
    QVERIFY(child<forms::ClickLabel>(w, "imgSound")->isVisible());
    bool opened = false;
    f.seams.modal.onNext([&](forms::Form& form) {
        opened = true;
        auto& v = static_cast<frmResults&>(form);
        // Neither the opening nor a step plays; the sound picture shows and plays on demand.
        QCOMPARE(f.players.playing(2), QString());
        QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
        QCOMPARE(f.players.playing(2), QString());
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        QVERIFY(imgSound->isVisible());
        QVERIFY(!soundImageStops(v));
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QCOMPARE(f.players.playing(2), disc.wav(u"j2"_s));
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), 1);
    QVERIFY(opened);
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
