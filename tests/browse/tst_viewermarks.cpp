// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/FlexGridView.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/WordMarks.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Ranges = QList<QPair<int, int>>; // start, length

// Turns the editor's extra selections into (start, length) pairs, in the order the editor holds
// them. Tests then compare where the marks are, not how they are drawn. An editor with no marks
// gives an empty list.
Ranges marksOf(const QPlainTextEdit& text) {
    Ranges out;
    for (const QTextEdit::ExtraSelection& s : text.extraSelections())
        out << qMakePair(s.cursor.selectionStart(), s.cursor.selectionEnd() - s.cursor.selectionStart());
    return out;
}

// Pixels of the box drawn on the marker's ground.
int markedPixels(QWidget* box) {
    // The grab is converted to RGB32 so that pixel() returns opaque 0xffRRGGBB values that compare
    // with the marker's rgb(). Only exact matches count, so blended edge pixels are left out. That
    // is why the tests ask only for "more than zero" or "zero".
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb marker = wordMarks::format().background().color().rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == marker;
    return n;
}

// Opens the viewer at the row from the given grid window and runs check on it.
template <class Window>
void openFrom(BrowseFixture& f, Window& w, int row, const std::function<void(frmResults&)>& check) {
    bool opened = false;
    // The hook is set before the double click because the viewer runs modally. check must run
    // while the viewer is open, and opened shows afterwards that a modal form came up at all.
    f.seams.modal.onNext([&](forms::Form& form) {
        opened = true;
        check(*qobject_cast<frmResults*>(&form));
    });
    doubleClickRow(*child<forms::FlexGridView>(w, "m_grid"), row);
    QVERIFY(opened);
}

// The same word appears three times: with accent in lower case, in capitals, and without accent. A
// search must match all three spellings.
const QString Text = u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;»"_s;

} // namespace

class TestViewerMarks : public QObject {
    Q_OBJECT
private slots:
    void searchWordMarkedInTitleAndText();
    void wildcardsMarkWhatTheyMatched();
    void jokeFoundByItsTitle();
    void steppingMarksEachJoke();
    void firstPlaceScrolledIntoView();
    void nothingMarkedFromTheBrowser();
};

void TestViewerMarks::searchWordMarkedInTitleAndText() {
    BrowseFixture f({{1, u"Ο ΤΟΤΟΣ"_s, u"Ζώα"_s, Text, u"j1"_s}});
    frmSearch w;
    w.Load();
    w.show();
    // The spaces around the word are dropped, and neither case nor accents count. "Τοτος" marks
    // Τοτός at 2, ΤΟΤΟΣ at 17 and τοτος at 25, each 5 long. The cursor rests at the first mark
    // without selecting it.
    child<QLineEdit>(w, "tWord")->setText(u"  Τοτος "_s);
    openFrom(f, w, 1, [&](frmResults& v) {
        auto* tTitlos = child<QLineEdit>(v, "tTitlos");
        auto* rText = child<QPlainTextEdit>(v, "rText");
        QCOMPARE(rText->toPlainText(), Text);
        QCOMPARE(marksOf(*rText), (Ranges{{2, 5}, {17, 5}, {25, 5}}));
        QCOMPARE(rText->textCursor().position(), 2);
        QVERIFY(!rText->textCursor().hasSelection());
        QVERIFY(markedPixels(tTitlos) > 0);
        // The texts themselves are untouched.
        QCOMPARE(tTitlos->text(), u"Ο ΤΟΤΟΣ"_s);
        QVERIFY(tTitlos->isReadOnly());
    });
}

void TestViewerMarks::wildcardsMarkWhatTheyMatched() {
    BrowseFixture f({{1, u"Τίτλος"_s, u"Ζώα"_s, Text, u"j1"_s}});
    frmSearch w;
    w.Load();
    w.show();
    // The star spans letters, spaces and punctuation. The mark starts at ρ (8) and ends after the
    // Τ at 19, inside ΤΟΤΟΣ, so its length is 12 and the rest of that word stays unmarked.
    child<QLineEdit>(w, "tWord")->setText(u"ρώτ*ΤΟΤ"_s);
    openFrom(f, w, 1, [&](frmResults& v) {
        QCOMPARE(marksOf(*child<QPlainTextEdit>(v, "rText")), (Ranges{{8, 12}}));
        // The title holds no such run.
        QCOMPARE(markedPixels(child<QLineEdit>(v, "tTitlos")), 0);
    });
}

// The word search finds a title too; the viewer then marks the title and nothing of the text.
void TestViewerMarks::jokeFoundByItsTitle() {
    BrowseFixture f({{1, u"Ο ξεχασιάρης"_s, u"Άλλα"_s, Text, u"j1"_s}});
    frmSearch w;
    w.Load();
    w.show();
    // A partial word in capitals and without accents still matches ξεχασιάρης in the title.
    child<QLineEdit>(w, "tWord")->setText(u"ΞΕΧΑΣΙΑΡ"_s);
    // The title match alone is enough to fill the grid that row 1 is opened from.
    QCOMPARE(child<forms::FlexGridView>(w, "m_grid")->Rows(), 2);
    openFrom(f, w, 1, [&](frmResults& v) {
        QVERIFY(markedPixels(child<QLineEdit>(v, "tTitlos")) > 0);
        QCOMPARE(marksOf(*child<QPlainTextEdit>(v, "rText")), Ranges{});
    });
}

void TestViewerMarks::steppingMarksEachJoke() {
    BrowseFixture f({{1, u"Α"_s, u"Α"_s, u"ένας γάτος"_s, u"j1"_s},
                     {2, u"Β γάτος"_s, u"Β"_s, u"Γάτος και ΓΑΤΟΣ"_s, u"j2"_s}});
    frmSearch w;
    w.Load();
    w.show();
    child<QLineEdit>(w, "tWord")->setText(u"γατος"_s);
    openFrom(f, w, 1, [&](frmResults& v) {
        auto* tTitlos = child<QLineEdit>(v, "tTitlos");
        auto* rText = child<QPlainTextEdit>(v, "rText");
        // Joke 1 has γάτος at 5 in "ένας γάτος", and its title "Α" has no match, so the title
        // shows no marker pixels.
        QCOMPARE(marksOf(*rText), (Ranges{{5, 5}}));
        QCOMPARE(markedPixels(tTitlos), 0);
        // Stepping marks the next joke anew. Joke 2 gives two marks, at 0 and 10, with the
        // capitals included, and its title "Β γάτος" is now marked.
        trigger(v, "cmdNext");
        QCOMPARE(rText->toPlainText(), u"Γάτος και ΓΑΤΟΣ"_s);
        QCOMPARE(marksOf(*rText), (Ranges{{0, 5}, {10, 5}}));
        QVERIFY(markedPixels(tTitlos) > 0);
    });
}

void TestViewerMarks::firstPlaceScrolledIntoView() {
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += i == 120 ? u"Εδώ είναι ο γάτος.\n"_s : u"Γραμμή %1\n"_s.arg(i);
    BrowseFixture f({{1, u"Τίτλος"_s, u"Ζώα"_s, text, u"j1"_s}});
    frmSearch w;
    w.Load();
    w.show();
    child<QLineEdit>(w, "tWord")->setText(u"γάτος"_s);
    openFrom(f, w, 1, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        const Ranges marks = marksOf(*rText);
        QCOMPARE(marks.size(), 1);
        QTextCursor first(rText->document());
        first.setPosition(marks.first().first);
        // Both must hold: the view has moved off the top, and the start of the mark lies inside
        // the visible viewport.
        QVERIFY(rText->verticalScrollBar()->value() > 0);
        QVERIFY(rText->viewport()->rect().contains(rText->cursorRect(first)));
    });
}

void TestViewerMarks::nothingMarkedFromTheBrowser() {
    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος."_s, u"j1"_s}});
    frmLexis w;
    w.Load();
    w.show();
    // The categories browser opens the viewer with no search word. Nothing is marked, and the
    // cursor stays at the start of the text.
    openFrom(f, w, 1, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        QVERIFY(rText->extraSelections().isEmpty());
        QCOMPARE(markedPixels(child<QLineEdit>(v, "tTitlos")), 0);
        QCOMPARE(rText->textCursor().position(), 0);
    });
}

QTEST_MAIN(TestViewerMarks)
#include "tst_viewermarks.moc"
