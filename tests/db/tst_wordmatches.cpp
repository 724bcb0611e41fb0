// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"
#include "db/WordMatches.h"
#include "support/Collection.h"
#include "support/PlatformSeams.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kJoke = u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η δασκάλα γέλασε 12 φορές."_s;
// The same letters written with combining accents.
const QString Decomposed = u"Η δασκα\u0301λα και ο Τοτο\u0301ς."_s;

// The text with every range put between brackets.
QString bracketed(const QString& text, const std::vector<db::TextRange>& ranges) {
    // Holds one word in three spellings (accented with final sigma, all capitals, unaccented), a
    // digit run for the # row and punctuation between words, so that most rows of matches_data
    // mark a different part of the same text.
    QString out;
    // Marks the end of the last range copied, so each step copies the unmarked text before the
    // next range; this relies on the ranges coming sorted by start and not overlapping.
    qsizetype at = 0;
    for (const db::TextRange& r : ranges) {
        // For "abcde" with one range {start 1, length 2}: mid(0, 1) gives "a", then "[bc]", and at
        // becomes 3.
        out += text.mid(at, r.start - at) + u'[' + text.mid(r.start, r.length) + u']';
        at = r.start + r.length;
    }
    // Appends the rest after the last range ("de" in that example); with no ranges the text comes
    // back unchanged, which is what rows that mark nothing compare with.
    return out + text.mid(at);
}

// Opens the collection anew on each call and reads the single count field as text before turning
// it into a number.
int countWhere(const QString& path, const QString& where) {
    auto database = db::Database::Open(path);
    auto rs = database->OpenRecordset(u"SELECT count(*) FROM tblMain "_s + where);
    return db::AsText(rs->Field(0)).toInt();
}

} // namespace

// Checks the ranges wordMatches marks for a word against hand-bracketed texts and, for valid
// patterns, that the engine's LIKE search agrees on whether anything is found.
class TestWordMatches : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
};

void TestWordMatches::matches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("marked");
    // False where the word is not a usable pattern; matches then skips the database step.
    QTest::addColumn<bool>("validPattern");

    const QString allTotos = u"Ο [Τοτός] ρώτησε: «[ΤΟΤΟΣ] ή [τοτος];» Η δασκάλα γέλασε 12 φορές."_s;
    QTest::newRow("unaccented, final sigma") << kJoke << u"τοτος"_s << allTotos << true;
    // Case, accents and final sigma are all folded, so ΤΟΤΌΣ and τοτοσ mark the same three words
    // as τοτος.
    QTest::newRow("capitals with accent") << kJoke << u"ΤΟΤΌΣ"_s << allTotos << true;
    QTest::newRow("medial sigma at the end") << kJoke << u"τοτοσ"_s << allTotos << true;
    QTest::newRow("accented word") << kJoke << u"Δασκάλα"_s
                                   << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η [δασκάλα] γέλασε 12 φορές."_s
                                   << true;
    QTest::newRow("accent missing from the word")
        << kJoke << u"γελασε"_s << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η δασκάλα [γέλασε] 12 φορές."_s << true;
    QTest::newRow("? inside") << kJoke << u"τ?τ"_s
                              << u"Ο [Τοτ]ός ρώτησε: «[ΤΟΤ]ΟΣ ή [τοτ]ος;» Η δασκάλα γέλασε 12 φορές."_s
                              << true;
    // The star takes the shortest run, and ς also matches the medial σ, so "τ*ς" marks "τησ"
    // inside ρώτησε and stops at each first sigma.
    QTest::newRow("* inside, shortest run")
        << kJoke << u"τ*ς"_s << u"Ο [Τοτός] ρώ[τησ]ε: «[ΤΟΤΟΣ] ή [τοτος];» Η δασκάλα γέλασε 12 φορές."_s
        << true;
    // A star run crosses blanks and punctuation, here from ρώτ to the capitals inside the
    // guillemets.
    QTest::newRow("* inside, across words")
        << kJoke << u"ρώτ*ΤΟΤ"_s << u"Ο Τοτός [ρώτησε: «ΤΟΤ]ΟΣ ή τοτος;» Η δασκάλα γέλασε 12 φορές."_s
        << true;
    // Leading and trailing stars are not part of the marked range; only the literal letters are
    // bracketed.
    QTest::newRow("* at both ends") << kJoke << u"*ασκ*"_s
                                    << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η δ[ασκ]άλα γέλασε 12 φορές."_s
                                    << true;
    QTest::newRow("# a digit") << kJoke << u"# φορ"_s
                               << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η δασκάλα γέλασε 1[2 φορ]ές."_s << true;
    QTest::newRow("list") << kJoke << u"[τδ]ασκ"_s
                          << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ ή τοτος;» Η [δασκ]άλα γέλασε 12 φορές."_s << true;
    QTest::newRow("blank inside") << kJoke << u"ή τ"_s
                                  << u"Ο Τοτός ρώτησε: «ΤΟΤΟΣ [ή τ]οτος;» Η δασκάλα γέλασε 12 φορές."_s
                                  << true;
    QTest::newRow("not there") << kJoke << u"μήλο"_s << kJoke << true;
    QTest::newRow("star alone marks nothing") << kJoke << u"*"_s << kJoke << true;
    QTest::newRow("unclosed list") << kJoke << u"[τοτ"_s << kJoke << false;
    // A combining accent counts as part of the letter before it, so the accented word also matches
    // the decomposed spelling.
    QTest::newRow("combining accents belong to the letter")
        << Decomposed << u"δασκάλα"_s << u"Η [δασκα\u0301λα] και ο Τοτο\u0301ς."_s << true;
    // When a match ends on a letter, the combining accent that follows it falls inside the range.
    QTest::newRow("combining accent after the last letter")
        << Decomposed << u"τοτο"_s << u"Η δασκα\u0301λα και ο [Τοτο\u0301]ς."_s << true;
}

void TestWordMatches::matches() {
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, marked);
    QFETCH(bool, validPattern);
    QCOMPARE(bracketed(text, db::wordMatches(text, word)), marked);

    // The search itself finds the joke exactly when there is something to mark (an empty run
    // aside, which matches every text).
    if (!validPattern || word == u"*"_s)
        return;
    PlatformSeams seams;
    Collection f({Joke{1, u"τίτλος"_s, u"c"_s, text}});
    const int found =
        countWhere(f.path(), u" WHERE  perigrafi LIKE "_s + db::SqlText(u'*' + word + u'*') + u' ');
    // One row is expected exactly when bracketed marked something, that is when the marked text
    // differs from the original.
    QCOMPARE(found, marked != text ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestWordMatches)
#include "tst_wordmatches.moc"
