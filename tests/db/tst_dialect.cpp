// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"
#include "db/JetDialect.h"
#include "support/Collection.h"
#include "support/PlatformSeams.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The Jet dialect on real collection files: wildcards, Greek folding, literals, names, order.
class TestDialect : public QObject {
    Q_OBJECT
private slots:
    void like_data();
    void like();
    void textEqualsFolds_data();
    void textEqualsFolds();
    void literalsNamesAndBlanks_data();
    void literalsNamesAndBlanks();
    void orderByIsGreek();
    void valuesNeverChangeTheStatement_data();
    void valuesNeverChangeTheStatement();
    void wordSearchKeepsWildcards();
    void badStatements_data();
    void badStatements();
    void noLiteralReachesSqlite();
};

// Opens a new connection on each call and appends the clause to a count query, so the clause must
// be empty or begin with a space; the count is read back as text and turned into an int.
static int countWhere(const QString& path, const QString& where) {
    auto database = db::Database::Open(path);
    auto rs = database->OpenRecordset(u"SELECT count(*) FROM tblMain "_s + where);
    return db::AsText(rs->Field(0)).toInt();
}

// Each row gives one stored text, one Jet pattern and whether they must match; the first group
// checks Greek case, accent and final-sigma folding, and the second checks Jet wildcards.
void TestDialect::like_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    // Greek case and accents, both ways, and final sigma
    QTest::newRow("upper finds accented") << u"Μια καλημέρα!"_s << u"*ΚΑΛΗΜΕΡΑ*"_s << true;
    QTest::newRow("unaccented finds accented capital") << u"Καλημέρα σας"_s << u"*καλημερα*"_s << true;
    QTest::newRow("accented finds unaccented") << u"ΚΑΛΗΜΕΡΑ ΣΑΣ"_s << u"*καλημέρα*"_s << true;
    // The pattern ends in σ and the text ends in ς; the row expects a match, so both forms of
    // sigma must fold to one letter.
    QTest::newRow("sigma finds final sigma") << u"ο λόγος"_s << u"*λογοσ"_s << true;
    QTest::newRow("final sigma finds capital") << u"Ο ΛΟΓΟΣ ΕΙΝΑΙ"_s << u"*λόγος*"_s << true;
    QTest::newRow("dialytika") << u"Το προϊόν"_s << u"*ΠΡΟΙΟΝ*"_s << true;
    QTest::newRow("dialytika tonos") << u"η Ευτυχΐα"_s << u"*ευτυχια"_s << true;
    QTest::newRow("different word") << u"καλησπέρα"_s << u"*καλημερα*"_s << false;
    QTest::newRow("other scripts fold case") << u"ÄRGER und ПРИВЕТ"_s << u"ärger*привет"_s << true;
    // Jet wildcards
    QTest::newRow("star anywhere") << u"ένα δύο τρία"_s << u"*δυο*τρια"_s << true;
    // Star pieces must be found in the pattern's order: τρια comes after δυο in the text, so this
    // pattern finds nothing.
    QTest::newRow("star order matters") << u"ένα δύο τρία"_s << u"*τρια*δυο*"_s << false;
    // Without a leading star the pattern is anchored at the start, so "b*" misses "abc" while "*c"
    // matches it.
    QTest::newRow("anchored start") << u"abc"_s << u"b*"_s << false;
    QTest::newRow("anchored end") << u"abc"_s << u"*c"_s << true;
    QTest::newRow("no star is whole text") << u"abc"_s << u"ab"_s << false;
    // "ab" has two characters, but "a*b*b" needs an a and then two separate b's, so at least three
    // characters; the final b cannot reuse the middle one, while "abb" matches.
    QTest::newRow("overlapping ends") << u"ab"_s << u"a*b*b"_s << false;
    QTest::newRow("repeated piece") << u"abb"_s << u"a*b*b"_s << true;
    QTest::newRow("question mark") << u"γάτα"_s << u"γ?τα"_s << true;
    QTest::newRow("question mark needs one") << u"γτα"_s << u"γ?τα"_s << false;
    QTest::newRow("hash is a digit") << u"a1c"_s << u"a#c"_s << true;
    QTest::newRow("hash is not a letter") << u"abc"_s << u"a#c"_s << false;
    QTest::newRow("list") << u"bat"_s << u"[abc]at"_s << true;
    QTest::newRow("list miss") << u"rat"_s << u"[abc]at"_s << false;
    QTest::newRow("negated list") << u"rat"_s << u"[!abc]at"_s << true;
    QTest::newRow("negated list miss") << u"cat"_s << u"[!abc]at"_s << false;
    // The capital Μ falls inside the range [α-ω], so ranges are compared on folded letters; the
    // digit 5 does not.
    QTest::newRow("range") << u"Μ"_s << u"[α-ω]"_s << true;
    QTest::newRow("range miss") << u"5"_s << u"[α-ω]"_s << false;
    QTest::newRow("bracketed star is literal") << u"a*c"_s << u"a[*]c"_s << true;
    QTest::newRow("bracketed star needs star") << u"abc"_s << u"a[*]c"_s << false;
    // In SQLite's own LIKE, % and _ are wildcards, but in this dialect they are literal, so "%"
    // does not match "abc".
    QTest::newRow("percent is literal") << u"abc"_s << u"%"_s << false;
    QTest::newRow("underscore is literal") << u"abc"_s << u"a_c"_s << false;
    // The text holds a CR LF line break, and a star must still match across it.
    QTest::newRow("multi-line text") << u"πρώτη\r\nδεύτερη γραμμή"_s << u"*ΔΕΥΤΕΡΗ*"_s << true;
}

// A single row carries the text as perigrafi, so the count is 1 on a match and 0 otherwise; the
// pattern goes through SqlText, so quoting is exercised as well.
void TestDialect::like() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    PlatformSeams seams;
    Collection f({Joke{1, u"t"_s, u"c"_s, text}});
    QCOMPARE(countWhere(f.path(), u" WHERE perigrafi LIKE "_s + db::SqlText(pattern)), matches ? 1 : 0);
}

// An equals test on text folds case and accents like LIKE, but it compares the whole value, so the
// prefix "Ανέκδ" finds nothing.
void TestDialect::textEqualsFolds_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::newRow("exact") << u"Ανέκδοτα"_s << 1;
    QTest::newRow("upper") << u"ΑΝΕΚΔΟΤΑ"_s << 1;
    QTest::newRow("no accent") << u"ανεκδοτα"_s << 1;
    QTest::newRow("other") << u"Ανέκδοτο"_s << 0;
    QTest::newRow("prefix only") << u"Ανέκδ"_s << 0;
}

void TestDialect::textEqualsFolds() {
    QFETCH(QString, value);
    QFETCH(int, count);
    PlatformSeams seams;
    // A second row with a different category makes a count of 1 prove the filter works, not just
    // that the table has one row.
    Collection f({Joke{1, u"t"_s, u"Ανέκδοτα"_s, u"x"_s}, Joke{2, u"t"_s, u"Σκέψεις"_s, u"x"_s}});
    QCOMPARE(countWhere(f.path(), u" WHERE category="_s + db::SqlText(value)), count);
}

// Each statement is run as written; the titles of the rows it returns are joined with | and
// compared.
void TestDialect::literalsNamesAndBlanks_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected"); // titles of the rows, joined by |
    // Doubled double quotes inside a double-quoted literal give Ο "Τοτός", which is row 2's
    // category, so the title is β.
    QTest::newRow("double quotes doubled")
        << u"SELECT * FROM tblMain WHERE category=\"Ο \"\"Τοτός\"\"\""_s << u"β"_s;
    QTest::newRow("single quotes doubled") << u"SELECT * FROM tblMain WHERE category='it''s'"_s << u"γ"_s;
    QTest::newRow("id with blanks") << u"   select   *   FROM   tblMain   WHERE   id =  2   "_s << u"β"_s;
    QTest::newRow("id= no blanks") << u"SELECT * FROM tblMain WHERE id=3 "_s << u"γ"_s;
    // Keywords and names match in any case, for example tblmain and ID; rows 1 and 3 ordered by
    // titlos give α|γ.
    QTest::newRow("keywords any case")
        << u"sElEcT * fRoM tblmain wHeRe ID=1 oR Id=3 OrDeR bY titlos"_s << u"α|γ"_s;
    QTest::newRow("brackets") << u"SELECT [titlos] FROM [tblMain] WHERE [id]=1"_s << u"α"_s;
    QTest::newRow("and") << u"SELECT * FROM tblMain WHERE id=1 AND category=\"Σκέψεις\""_s << u"α"_s;
    QTest::newRow("trailing semicolon") << u"SELECT * FROM tblMain WHERE id=1;"_s << u"α"_s;
    // The count is given the alias titlos so that the loop, which reads the titlos field by name,
    // returns "3".
    QTest::newRow("count star") << u"SELECT count(*) AS titlos FROM tblMain"_s << u"3"_s;
    // Rows 1 and 3 remain after id<>2, sorted by column position 1; the row expects Greek before
    // Latin, so Σκέψεις comes before it's.
    QTest::newRow("distinct") << u"SELECT Distinct category AS titlos FROM tblMain WHERE id<>2 ORDER BY 1"_s
                              << u"Σκέψεις|it's"_s; // Greek first
}

void TestDialect::literalsNamesAndBlanks() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    PlatformSeams seams;
    Collection f({Joke{1, u"α"_s, u"Σκέψεις"_s, u"x"_s}, Joke{2, u"β"_s, u"Ο \"Τοτός\""_s, u"y"_s},
                  Joke{3, u"γ"_s, u"it's"_s, u"z"_s}});
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(statement);
    QStringList titles;
    for (; !rs->Eof(); rs->MoveNext())
        titles << db::AsText(rs->Field(u"titlos"_s));
    QCOMPARE(titles.join(u'|'), expected);
}

// The categories are stored out of order, with capitals and accents. The expected order sorts each
// letter as its folded base: αβγό comes before Άλογο because αβ < αλ, and Έλα comes before ελιά
// because ελα < ελι.
void TestDialect::orderByIsGreek() {
    PlatformSeams seams;
    const QStringList stored{u"ωραία"_s, u"Άλογο"_s, u"γάτα"_s, u"αβγό"_s, u"Βάρκα"_s, u"ελιά"_s, u"Έλα"_s};
    std::vector<Joke> rows;
    for (int i = 0; i < stored.size(); ++i)
        rows.push_back(Joke{i + 1, stored[i], stored[i], u"x"_s});
    Collection f(rows);
    auto database = db::Database::Open(f.path());
    auto rs = database->OpenRecordset(u"SELECT Distinct category FROM tblMain  ORDER BY category "_s);
    QStringList order;
    for (; !rs->Eof(); rs->MoveNext())
        order << db::AsText(rs->Field(u"category"_s));
    QCOMPARE(order,
             (QStringList{u"αβγό"_s, u"Άλογο"_s, u"Βάρκα"_s, u"γάτα"_s, u"Έλα"_s, u"ελιά"_s, u"ωραία"_s}));
    // With DESC on category and id as the second key, the first row must be ωραία.
    rs = database->OpenRecordset(u"SELECT * FROM tblMain ORDER BY category DESC, id"_s);
    QCOMPARE(db::AsText(rs->Field(u"category"_s)), u"ωραία"_s);
}

// Each value would change the statement's meaning if it were pasted in raw: quotes, comments,
// semicolons, brackets, parameter marks.
void TestDialect::valuesNeverChangeTheStatement_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("double quote") << u"Ο \"Τοτός\""_s;
    QTest::newRow("closing quote and OR") << u"x\" OR \"1\"=\"1"_s;
    QTest::newRow("single quote") << u"x' OR '1'='1"_s;
    QTest::newRow("comment") << u"x\" -- "_s;
    QTest::newRow("semicolon") << u"\"; DROP TABLE tblMain; SELECT \""_s;
    QTest::newRow("brackets") << u"[tblAuthority]"_s;
    QTest::newRow("parameter marks") << u"?1 ?2 :a @b $c"_s;
    QTest::newRow("block comment") << u"/* x */"_s;
}

// The plain equality must find exactly row 1. The OR form, with extra blanks, must find both rows.
// The final count of 2 shows that nothing in the value, such as DROP TABLE, was run.
void TestDialect::valuesNeverChangeTheStatement() {
    QFETCH(QString, value);
    PlatformSeams seams;
    Collection f({Joke{1, u"a"_s, value, u"x"_s}, Joke{2, u"b"_s, u"άλλη"_s, u"y"_s}});
    QCOMPARE(countWhere(f.path(), u" WHERE category="_s + db::SqlText(value)), 1);
    QCOMPARE(countWhere(f.path(), u" WHERE  category=\"άλλη\"  OR category="_s + db::SqlText(value) + u" "_s),
             2);
    QCOMPARE(countWhere(f.path(), u""_s), 2);
}

void TestDialect::wordSearchKeepsWildcards() {
    PlatformSeams seams;
    Collection f({Joke{1, u"a"_s, u"c"_s, u"Ο \"μικρός\" Τοτός -- και η δασκάλα; [τέλος]"_s},
                  Joke{2, u"b"_s, u"c"_s, u"κάτι άλλο"_s}});
    // The word is wrapped in stars and then quoted by SqlText: quotes, -- and ; must stay plain
    // text, while *, ? and brackets in the word keep working as wildcards.
    auto where = [](const QString& word) {
        return u" WHERE  perigrafi LIKE "_s + db::SqlText(u"*"_s + word + u"*"_s);
    };
    QCOMPARE(countWhere(f.path(), where(u"\"ΜΙΚΡΟΣ\""_s)), 1);
    QCOMPARE(countWhere(f.path(), where(u"-- και"_s)), 1);
    QCOMPARE(countWhere(f.path(), where(u"δασκάλα;"_s)), 1);
    // A star inside the word bridges the gap between Τοτός and δασκάλα.
    QCOMPARE(countWhere(f.path(), where(u"τοτ*δασκ"_s)), 1);
    // [[] matches a literal [, and the ] after τέλος, being outside any list, is literal too.
    QCOMPARE(countWhere(f.path(), where(u"[[]τέλος]"_s)), 1);
    QCOMPARE(countWhere(f.path(), where(u"κ?τι"_s)), 1);
    // An unclosed list is not read as literal text; it must raise InvalidPattern.
    try {
        countWhere(f.path(), where(u"[τέλος"_s));
        QFAIL("an unclosed list must fail");
    } catch (const db::EngineError& e) {
        QCOMPARE(e.number(), db::errc::InvalidPattern);
    }
}

// Each statement must be refused, whether for bad syntax, a second statement, a non-SELECT, an
// unknown function, or an unknown table or field.
void TestDialect::badStatements_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("unclosed text") << u"SELECT * FROM tblMain WHERE category=\"abc"_s;
    QTest::newRow("unclosed name") << u"SELECT * FROM [tblMain WHERE id=1"_s;
    QTest::newRow("not a select") << u"DELETE FROM tblMain"_s;
    QTest::newRow("second statement") << u"SELECT * FROM tblMain; DELETE FROM tblMain"_s;
    QTest::newRow("unknown function") << u"SELECT load_extension(\"x\") FROM tblMain"_s;
    QTest::newRow("stray character") << u"SELECT * FROM tblMain WHERE id=$1"_s;
    QTest::newRow("unknown table") << u"SELECT * FROM tblNothing"_s;
    QTest::newRow("unknown field") << u"SELECT * FROM tblMain WHERE nothing=1"_s;
    QTest::newRow("empty") << u"   "_s;
}

// Any refusal must carry a positive number and a description. A fresh count of 1 afterwards shows
// that a DELETE in the statement never ran.
void TestDialect::badStatements() {
    QFETCH(QString, statement);
    PlatformSeams seams;
    Collection f({Joke{1, u"a"_s, u"c"_s, u"x"_s}});
    auto database = db::Database::Open(f.path());
    try {
        auto rs = database->OpenRecordset(statement);
        QFAIL("the statement must fail");
    } catch (const db::EngineError& e) {
        QVERIFY(e.number() > 0);
        QVERIFY(!e.description().isEmpty());
    }
    QCOMPARE(countWhere(f.path(), u""_s), 1);
}

// translateJetSql moves each literal into params in order of appearance, and the generated SQL
// must contain none of them; the LIKE pattern is passed on in its Jet form, [!q] included.
void TestDialect::noLiteralReachesSqlite() {
    const auto t =
        db::translateJetSql(u"SELECT * FROM tblMain WHERE a=\"x--y\" OR b='z;' OR c LIKE \"*[!q]*\""_s);
    QCOMPARE(t.params, (QStringList{u"x--y"_s, u"z;"_s, u"*[!q]*"_s}));
    QVERIFY(!t.sql.contains("x--y"));
    QVERIFY(!t.sql.contains("z;"));
    QVERIFY(!t.sql.contains("[!q]"));
}

QTEST_MAIN(TestDialect)
#include "tst_dialect.moc"
