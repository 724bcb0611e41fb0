// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The joke listings answered from the in-memory index of a collection must be exactly those of the
// plain scan: same rows, same order, same errors. The plain scan is the same statement with its
// condition in parentheses, which the index does not answer.
#include "../../bench/GreekJokes.h"
#include "db/Engine.h"
#include "db/JokeIndex.h"
#include "db/Listing.h"
#include "db/SqliteConnection.h"
#include "support/Collection.h"
#include "support/FileUse.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Texts of every kind the folding and the wildcards must treat alike on both paths: accents,
// dialytika, final sigma, capitals, quotes, digits, a character beyond the BMP, blank and empty.
const QStringList kWords = {
    u"καλημέρα"_s, u"ΚΑΛΗΜΕΡΑ"_s, u"καλημερα"_s, u"Καλημέρα,"_s,  u"γάτα"_s,   u"ΓΑΤΟΣ"_s, u"γατί"_s,
    u"κατά"_s,     u"προϊόν"_s,   u"ΠΡΟΪΟΝ"_s,   u"Ϊ"_s,          u"ΐ"_s,      u"ΰ"_s,     u"ξανά"_s,
    u"ήλιος"_s,    u"ΉΛΙΟΣ"_s,    u"σας"_s,      u"\"Τοτός\""_s,  u"'λέει'"_s, u"123"_s,   u"4#"_s,
    u"[ok]"_s,     u"a*b"_s,      u"x?y"_s,      u"\U0001F600"_s, u"𝔸λφα"_s,   u"Ψ"_s,     u"ω"_s,
    u"e\u0301"_s,  u"α\u0301"_s,  u"—"_s,        u"\r\n"_s,       u"ASCII"_s,  u"ascii"_s,
};
const QStringList kCategories = {u"Γιατροί"_s, u"ΓΙΑΤΡΟΙ"_s, u"Ζώα"_s,   u"ζωα"_s,   u"Σχολείο"_s,
                                 u"Άνεμοι"_s,  u"Ωδεία"_s,   u"\"Α\""_s, u"alpha"_s, u"Alpha"_s};

struct Lcg {
    quint64 state = 0x1234abcdULL;
    int next(int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(bound));
    }
};

// With wordy titles, each title is made of the same words as the texts (or is Null or empty).
std::vector<Joke> generatedJokes(int count, bool wordyTitles = false) {
    std::vector<Joke> jokes;
    Lcg rng;
    for (int id = 1; id <= count; ++id) {
        QString text;
        const int words = rng.next(25);
        for (int w = 0; w < words; ++w)
            text += (w ? u" "_s : QString()) + kWords.at(rng.next(int(kWords.size())));
        const int kind = rng.next(40);
        const QString perigrafi = kind == 0 ? QString() : kind == 1 ? u""_s : text;
        const QString category =
            rng.next(50) == 0 ? QString() : QString(kCategories.at(rng.next(int(kCategories.size()))));
        // Repeated ids, as older files have.
        jokes.push_back(
            {rng.next(20) == 0 ? 7 : id, u"Τίτλος %1"_s.arg(id), category, perigrafi, u"j%1"_s.arg(id)});
        if (!wordyTitles)
            continue;
        QString title;
        for (int w = rng.next(4); w >= 0; --w)
            title += kWords.at(rng.next(int(kWords.size()))) + u' ';
        const int titleKind = rng.next(30);
        jokes.back().titlos = titleKind == 0 ? QString() : titleKind == 1 ? u""_s : title;
    }
    return jokes;
}

// Every field of every row, or the error, as one comparable text.
QString listing(const QString& path, const QString& statement) {
    QString out;
    try {
        auto database = db::Database::Open(path);
        auto rs = database->OpenRecordset(statement);
        out += u"count %1\n"_s.arg(rs->RecordCount());
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < rs->FieldCount(); ++i)
                out += rs->FieldName(i) + u'=' + db::AsText(rs->Field(i)) + u'|';
            out += u'\n';
        }
        rs->MoveFirst();
        out += rs->Eof() ? u"first: none\n"_s : u"first: "_s + db::AsText(rs->Field(0)) + u'\n';
    } catch (const db::EngineError& e) {
        out += u"error %1 %2\n"_s.arg(e.number()).arg(e.description());
    }
    return out;
}

// Every field of every row of a listing the windows ask for, or the error, as one comparable text.
QString listing(const QString& path, const db::Listing& asked) {
    QString out;
    try {
        auto rs = db::Database::OpenListing(path, asked);
        out += u"count %1\n"_s.arg(rs->RecordCount());
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < rs->FieldCount(); ++i)
                out += rs->FieldName(i) + u'=' + db::AsText(rs->Field(i)) + u'|';
            out += u'\n';
        }
        rs->MoveFirst();
        out += rs->Eof() ? u"first: none\n"_s : u"first: "_s + db::AsText(rs->Field(0)) + u'\n';
    } catch (const db::EngineError& e) {
        out += u"error %1 %2\n"_s.arg(e.number()).arg(e.description());
    }
    return out;
}

// What the listing windows read of a listing: its count, and the id, title and category of each joke
// (the categories' names for the category list).
QString windowsRead(const QString& path, const db::Listing& asked) {
    auto rs = db::Database::OpenListing(path, asked);
    QString out = u"count %1\n"_s.arg(rs->RecordCount());
    if (asked.select == db::Listing::Select::AllFields) {
        const auto rows = rs->ReadRows({u"id"_s, u"titlos"_s, u"category"_s});
        for (int row = 0; row < rows->rowCount(); ++row)
            for (int field = 0; field < 3; ++field)
                out += db::AsText(rows->value(row, field)) + u'|';
    } else {
        for (; !rs->Eof(); rs->MoveNext())
            out += db::AsText(rs->Field(0)) + u'|';
    }
    rs->Close();
    return out;
}

// The listings the windows ask for, each with the same statement in a shape the index never answers.
struct AskedListing {
    const char* name;
    db::Listing listing;
    QString scan;
};
std::vector<AskedListing> askedListings() {
    const db::Listing text = db::Listing::textLike(u"*καλημέρα*"_s);
    const db::Listing two = db::Listing::categoryIs({u"Ζώα"_s, u"γιατροί"_s});
    const db::Listing titleOrText = db::Listing::titleOrTextLike(u"*καλημέρα*"_s);
    return {
        {"every joke", db::Listing::jokes(), u"SELECT * FROM tblMain WHERE (1=1) ORDER BY category"_s},
        {"no joke", db::Listing::noJoke(), u"SELECT * FROM tblMain WHERE (1=0) ORDER BY category"_s},
        {"word", text, u"SELECT * FROM tblMain WHERE (perigrafi LIKE \"*καλημέρα*\") ORDER BY category"_s},
        {"word with a quote", db::Listing::textLike(u"*\"Τοτός\"*"_s),
         u"SELECT * FROM tblMain WHERE (perigrafi LIKE \"*\"\"Τοτός\"\"*\") ORDER BY category"_s},
        {"two categories", two,
         u"SELECT * FROM tblMain WHERE (category=\"Ζώα\" OR category=\"γιατροί\") ORDER BY category"_s},
        {"no category", db::Listing::categoryIs({}), u"SELECT * FROM tblMain WHERE (1=0)"_s},
        {"categories", db::Listing::categories(),
         u"SELECT Distinct category FROM tblMain WHERE (1=1) ORDER BY category"_s},
        {"count of every joke", db::Listing::jokes().counted(),
         u"SELECT count(*) FROM tblMain WHERE (1=1)"_s},
        {"count of a word", text.counted(),
         u"SELECT count(*) FROM tblMain WHERE (perigrafi LIKE \"*καλημέρα*\")"_s},
        {"word in the title or the text", titleOrText,
         u"SELECT * FROM tblMain WHERE (titlos LIKE \"*καλημέρα*\" OR perigrafi LIKE \"*καλημέρα*\") ORDER BY category"_s},
        {"count of a word in the title or the text", titleOrText.counted(),
         u"SELECT count(*) FROM tblMain WHERE (titlos LIKE \"*καλημέρα*\" OR perigrafi LIKE \"*καλημέρα*\")"_s},
        {"count of categories", two.counted(),
         u"SELECT count(*) FROM tblMain WHERE (category=\"Ζώα\" OR category=\"γιατροί\")"_s},
    };
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestListings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsScan_data();
    void sameAsScan();
    void categoriesSameAsScan_data();
    void categoriesSameAsScan();
    void greekOrder_data();
    void greekOrder();
    void otherCategoryColumns_data();
    void otherCategoryColumns();
    void typingWordByWord();
    void titleOrTextSameAsScan_data();
    void titleOrTextSameAsScan();
    void typingWordByWordInTitles();
    void changedFileIsReadAgain();
    void otherStatementsAreNotIndexed();
    void askedListingsSameAsScan_data() { listings_data(); }
    void askedListingsSameAsScan();
    void askedListingsReadBack_data() { listings_data(); }
    void askedListingsReadBack();
    void keptIndexIsNotOpened_data() { listings_data(); }
    void keptIndexIsNotOpened();
    void replacedFileIsOpenedAgain();
    void benchmarkSizeSameAsScan();
    void idBounds_data();
    void idBounds();

private:
    static void listings_data();
    std::unique_ptr<Collection> m_collection;
    std::unique_ptr<Collection> m_titled; // titles made of the texts' words
};

void TestListings::initTestCase() {
    m_collection = std::make_unique<Collection>(generatedJokes(1500));
    // The index must actually be in use for the comparisons to mean anything.
    db::SqliteConnection connection(m_collection->path(), db::SqliteConnection::Mode::ReadOnly);
    QVERIFY(db::JokeIndex::of(connection));
    m_titled =
        std::make_unique<Collection>(generatedJokes(1500, true), std::vector<UserRow>{}, u"titled.xcm"_s);
}

void TestListings::sameAsScan_data() {
    QTest::addColumn<QString>("pattern");
    const QStringList patterns = {
        u"*καλημέρα*"_s,
        u"*ΚΑΛΗΜΕΡΑ*"_s,
        u"*καλημερα*"_s,
        u"*Καλημέρα,*"_s,
        u"*γατ?*"_s,
        u"*γατ??*"_s,
        u"*[γκ]ατ*"_s,
        u"*[!γ]ατ*"_s,
        u"*[α-γ]ά*"_s,
        u"*[]α*"_s,
        u"*[!]*"_s,
        u"*#*"_s,
        u"*##*"_s,
        u"*#[#]*"_s,
        u"*προϊόν*"_s,
        u"*προιον*"_s,
        u"*ΐ*"_s,
        u"*ι*"_s,
        u"*ϊ*"_s,
        u"*υ*"_s,
        u"*ς*"_s,
        u"*σας*"_s,
        u"*σασ*"_s,
        u"*ΣΑΣ *"_s,
        u"*\"*"_s,
        u"*\"Τοτός\"*"_s,
        u"*'*"_s,
        u"*κ*"_s,
        u"*κα*"_s,
        u"*καλ*"_s,
        u"*α*"_s,
        u"*ζζζζ*"_s,
        u"*ξανάξανά*"_s,
        u"**"_s,
        u"*"_s,
        QString(),
        u"* *"_s,
        u"*\U0001F600*"_s,
        u"*?\U0001F600*"_s,
        u"*𝔸*"_s,
        u"*𝔸?φ*"_s,
        u"*e*"_s,
        u"*é*"_s,
        u"*\u0301*"_s,
        u"*a?b*"_s,
        u"*[*]*"_s,
        u"*[?]*"_s,
        u"*[[]ok]*"_s,
        u"*ascii*"_s,
        u"*\r\n*"_s,
        u"*ω"_s,
        u"Ψ*"_s,
        u"καλημέρα"_s,
        u"*[κ*"_s,
        u"[*"_s,
        u"*γ*α*τ*"_s,
        u"*—*"_s,
    };
    for (qsizetype i = 0; i < patterns.size(); ++i)
        QTest::addRow("%d: %s", int(i), patterns.at(i).toUtf8().constData()) << patterns.at(i);
}

void TestListings::sameAsScan() {
    QFETCH(QString, pattern);
    const QString path = m_collection->path();
    const QString literal = db::SqlText(pattern);
    const QString count = u"SELECT count(*) FROM  tblMain  WHERE  perigrafi LIKE "_s + literal + u' ';
    const QString fill =
        u"SELECT * FROM  tblMain  WHERE  perigrafi LIKE "_s + literal + u"  ORDER BY category "_s;
    const QString print = u" SELECT * FROM tblMain  WHERE  perigrafi LIKE "_s + literal + u' ';
    QVERIFY(db::recognizeListing(count));
    QVERIFY(db::recognizeListing(fill));
    QVERIFY(db::recognizeListing(print));
    QCOMPARE(listing(path, count),
             listing(path, u"SELECT count(*) FROM tblMain WHERE (perigrafi LIKE "_s + literal + u')'));
    QCOMPARE(listing(path, fill), listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE "_s + literal +
                                                    u") ORDER BY category"_s));
    QCOMPARE(listing(path, print),
             listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE "_s + literal + u')'));
}

void TestListings::categoriesSameAsScan_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("scanWhere");
    QTest::newRow("every joke") << QString() << u" WHERE (1=1) "_s;
    QTest::newRow("one") << u" WHERE  category=\"Γιατροί\" "_s << u" WHERE (category=\"Γιατροί\") "_s;
    QTest::newRow("folded") << u" WHERE category=\"ΖΩΑ\" "_s << u" WHERE (category=\"ΖΩΑ\") "_s;
    QTest::newRow("two") << u" WHERE  category=\"Σχολείο\"  OR category=\"alpha\" "_s
                         << u" WHERE (category=\"Σχολείο\"  OR category=\"alpha\") "_s;
    QTest::newRow("quoted") << u" WHERE category=\"\"\"Α\"\"\" "_s << u" WHERE (category=\"\"\"Α\"\"\") "_s;
    QTest::newRow("none") << u" WHERE category=\"FFF\" "_s << u" WHERE (category=\"FFF\") "_s;
}

void TestListings::categoriesSameAsScan() {
    QFETCH(QString, where);
    QFETCH(QString, scanWhere);
    const QString path = m_collection->path();
    QCOMPARE(listing(path, u"SELECT count(*) FROM  tblMain "_s + where),
             listing(path, u"SELECT count(*) FROM tblMain "_s + scanWhere));
    QCOMPARE(listing(path, u"SELECT * FROM  tblMain "_s + where + u" ORDER BY category "_s),
             listing(path, u"SELECT * FROM tblMain "_s + scanWhere + u" ORDER BY category "_s));
    QCOMPARE(listing(path, u"SELECT Distinct category FROM tblMain  ORDER BY category "_s),
             listing(path, u"SELECT Distinct category FROM tblMain WHERE (1=1) ORDER BY category "_s));
}

// The order the categories are ranked by: the Greek collation, then the bytes, so that two texts are
// equal only when they are the same; an empty text may come without any bytes at all.
void TestListings::greekOrder_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("both empty, no bytes") << QByteArray() << QByteArray() << 0;
    QTest::newRow("empty first") << QByteArray() << QByteArray("α") << -1;
    QTest::newRow("empty last") << QByteArray("α") << QByteArray() << 1;
    QTest::newRow("Greek order") << QByteArray("β") << QByteArray("γ") << -1;
    QTest::newRow("accent after its letter, before the next") << QByteArray("ά") << QByteArray("β") << -1;
    QTest::newRow("same letters, other case: still an order") << QByteArray("Α") << QByteArray("α") << 1;
    QTest::newRow("same bytes") << QByteArray("Ζώα") << QByteArray("Ζώα") << 0;
}

void TestListings::greekOrder() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, sign);
    QVERIFY(db::hasGreekOrder());
    const auto view = [](const QByteArray& bytes) {
        return bytes.isNull() ? std::string_view()
                              : std::string_view(bytes.constData(), size_t(bytes.size()));
    };
    const int order = db::compareGreekOrder(view(a), view(b));
    QCOMPARE((order > 0) - (order < 0), sign);
    const int reverse = db::compareGreekOrder(view(b), view(a));
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

// Category columns whose values are not plain texts compared byte by byte: the listings still come
// in the engine's order.
void TestListings::otherCategoryColumns_data() {
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("categories");
    QTest::newRow("compared without case") << QByteArray("category TEXT COLLATE NOCASE")
                                           << QByteArray("'Alpha','alpha','ALPHA','Ζώα',NULL,'ζώα','beta'");
    QTest::newRow("numbers among texts")
        << QByteArray("category") << QByteArray("'Ζώα',3,'alpha',2.5,NULL,X'41','Γιατροί'");
    QTest::newRow("texts and nulls") << QByteArray("category VARCHAR(50)")
                                     << QByteArray("NULL,'Ωδεία','','Άνεμοι','ωδεία','Ωδεία',NULL");
}

void TestListings::otherCategoryColumns() {
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, categories);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"other.xcm"_s);
    const QByteArray sql =
        "CREATE TABLE tblMain (id INTEGER, titlos TEXT, " + declaration +
        ", perigrafi TEXT, soundFile TEXT);"
        "CREATE TABLE v (c); INSERT INTO v VALUES (" +
        categories.replace(",", "),(") +
        ");"
        "INSERT INTO tblMain SELECT rowid, 'Τίτλος ' || rowid, c, 'κείμενο', NULL FROM v;"
        "INSERT INTO tblMain SELECT id + 100, titlos, category, perigrafi, soundFile FROM tblMain;";
    execSql(path, QString::fromUtf8(sql));
    QCOMPARE(listing(path, u"SELECT * FROM  tblMain  ORDER BY category "_s),
             listing(path, u"SELECT * FROM tblMain WHERE (1=1) ORDER BY category "_s));
    QCOMPARE(listing(path, u"SELECT * FROM  tblMain  WHERE  perigrafi LIKE \"*κ*\"  ORDER BY category "_s),
             listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE \"*κ*\") ORDER BY category "_s));
    QCOMPARE(listing(path, u"SELECT Distinct category FROM tblMain  ORDER BY category "_s),
             listing(path, u"SELECT Distinct category FROM tblMain WHERE (1=1) ORDER BY category "_s));
}

// Each key narrows the previous word's rows; Backspace and retyping come back to earlier words.
void TestListings::typingWordByWord() {
    const QString path = m_collection->path();
    const QStringList typed = {u"κ"_s, u"κα"_s, u"καλ"_s, u"καλη"_s, u"καλ"_s, u"κα"_s, u"κατ"_s, u"κατ["_s,
                               u"κατ[ά"_s, u"κατ[ά]"_s, u"κατ?"_s, u"κ"_s, u"γ"_s, u"γ*"_s, u"γ*ς"_s,
                               u"γ*σ"_s, u"*"_s, u"**"_s, u"*ω"_s, u"ω"_s, u"ω\U0001F600"_s, u"ω"_s,
                               // Longer parts looked for from where the shorter ones were found.
                               u"σ"_s, u"σα"_s, u"σας"_s, u"γ"_s, u"γά"_s, u"γάτ"_s, u"γάτα"_s, u"γατ"_s,
                               u"γατ?"_s, u"γατ?ς"_s, u"[γκ]"_s, u"[γκ]α"_s, u"[γκ]ατ"_s, u"#"_s, u"##"_s,
                               u"𝔸"_s, u"𝔸λ"_s, u"𝔸λφα"_s};
    for (const QString& word : typed) {
        const QString literal = db::SqlText(u'*' + word + u'*');
        QCOMPARE(listing(path, u"SELECT * FROM tblMain WHERE perigrafi LIKE "_s + literal +
                                   u" ORDER BY category"_s),
                 listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE "_s + literal +
                                   u") ORDER BY category"_s));
    }
}

// The word search's statement, the title or the text: answered by the index (a fall-back to the
// plain scan fails here), with the rows of the scan.
void TestListings::titleOrTextSameAsScan_data() {
    sameAsScan_data();
}

void TestListings::titleOrTextSameAsScan() {
    QFETCH(QString, pattern);
    const QString path = m_titled->path();
    const QString literal = db::SqlText(pattern);
    const QString where = u" WHERE  titlos LIKE "_s + literal + u" OR perigrafi LIKE "_s + literal + u' ';
    const QString scanWhere = u" WHERE (titlos LIKE "_s + literal + u" OR perigrafi LIKE "_s + literal + u')';
    const db::Listing word = db::Listing::titleOrTextLike(pattern);
    QCOMPARE(word.filter, db::Listing::Filter::TitleOrTextLike);
    QCOMPARE(word.where(), where);
    const QString count = word.counted().statement();
    const QString fill = word.statement();
    const QString print = u" SELECT * FROM tblMain "_s + where;
    db::SqliteConnection connection(path, db::SqliteConnection::Mode::ReadOnly);
    const std::shared_ptr<db::JokeIndex> index = db::JokeIndex::of(connection);
    QVERIFY(index);
    for (const QString& statement : {count, fill, print}) {
        const std::optional<db::Listing> query = db::recognizeListing(statement);
        QVERIFY2(query, qPrintable(statement));
        QCOMPARE(query->filter, db::Listing::Filter::TitleOrTextLike);
        QCOMPARE(query->values, QStringList{pattern});
        // A pattern the scan refuses is refused by the index as well, below.
        try {
            QVERIFY2(index->rows(*query), qPrintable(statement));
        } catch (const db::EngineError&) {
        }
    }
    QCOMPARE(*db::recognizeListing(fill), word);
    QCOMPARE(*db::recognizeListing(count), word.counted());
    QCOMPARE(listing(path, word),
             listing(path, u"SELECT * FROM tblMain"_s + scanWhere + u" ORDER BY category"_s));
    QCOMPARE(listing(path, word.counted()), listing(path, u"SELECT count(*) FROM tblMain"_s + scanWhere));
    QCOMPARE(listing(path, count), listing(path, u"SELECT count(*) FROM tblMain"_s + scanWhere));
    QCOMPARE(listing(path, fill),
             listing(path, u"SELECT * FROM tblMain"_s + scanWhere + u" ORDER BY category"_s));
    QCOMPARE(listing(path, print), listing(path, u"SELECT * FROM tblMain"_s + scanWhere));
    // The title is searched: a word found in no text of a joke still lists it by its title.
    if (pattern == u"*καλημέρα*"_s)
        QVERIFY(listing(path, count) !=
                listing(path, u"SELECT count(*) FROM tblMain WHERE (perigrafi LIKE "_s + literal + u')'));
}

// Each key narrows the previous word's rows, in the titles as in the texts; a text-only listing in
// between keeps its own results.
void TestListings::typingWordByWordInTitles() {
    const QString path = m_titled->path();
    const QStringList typed = {u"γ"_s,     u"γά"_s, u"γάτ"_s, u"γάτα"_s, u"γατ"_s,  u"γατ?"_s,
                               u"γατ?ς"_s, u"σ"_s,  u"σα"_s,  u"σας"_s,  u"[γκ]"_s, u"[γκ]α"_s,
                               u"𝔸"_s,     u"𝔸λ"_s, u"*"_s,   u"ω"_s};
    for (const QString& word : typed) {
        const QString literal = db::SqlText(u'*' + word + u'*');
        QCOMPARE(listing(path, u"SELECT * FROM tblMain WHERE titlos LIKE "_s + literal +
                                   u" OR perigrafi LIKE "_s + literal + u" ORDER BY category"_s),
                 listing(path, u"SELECT * FROM tblMain WHERE (titlos LIKE "_s + literal +
                                   u" OR perigrafi LIKE "_s + literal + u") ORDER BY category"_s));
        QCOMPARE(listing(path, u"SELECT * FROM tblMain WHERE perigrafi LIKE "_s + literal +
                                   u" ORDER BY category"_s),
                 listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE "_s + literal +
                                   u") ORDER BY category"_s));
    }
}

// A collection written after a listing is never answered from what was read before, and reading
// never writes the file.
void TestListings::changedFileIsReadAgain() {
    Collection collection(generatedJokes(200), {}, u"changing.xcm"_s);
    const QString path = collection.path();
    const QString statement =
        u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*νέοανέκδοτο*\" ORDER BY category"_s;
    const QByteArray before = fileHash(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    QCOMPARE(
        listing(path, statement),
        listing(path, u"SELECT * FROM tblMain WHERE (perigrafi LIKE \"*νέοανέκδοτο*\") ORDER BY category"_s));
    QVERIFY(listing(path, statement).startsWith(u"count 0\n"_s));
    QCOMPARE(fileHash(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    collection.add({{500, u"Νέο"_s, u"Ζώα"_s, u"ένα ΝΕΟΑΝΕΚΔΟΤΟ εδώ"_s}});
    QVERIFY(listing(path, statement).startsWith(u"count 1\n"_s));
    QVERIFY(listing(path, u"SELECT count(*) FROM tblMain"_s).contains(u"=201|"_s));
}

void TestListings::otherStatementsAreNotIndexed() {
    for (const QString& statement :
         {u"SELECT * FROM tblMain WHERE id=5"_s, u"SELECT titlos FROM tblMain"_s,
          u"SELECT * FROM tblAuthority"_s, u"SELECT count(*) FROM tblMain ORDER BY category"_s,
          u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*α*\" OR category=\"Ζώα\""_s,
          u"SELECT * FROM tblMain WHERE titlos LIKE \"*α*\""_s,
          u"SELECT * FROM tblMain WHERE titlos LIKE \"*α*\" OR perigrafi LIKE \"*β*\""_s,
          u"SELECT * FROM tblMain WHERE perigrafi LIKE \"*α*\" OR titlos LIKE \"*α*\""_s,
          u"SELECT * FROM tblMain WHERE category LIKE \"*α*\""_s, u"SELECT * FROM tblMain ORDER BY titlos"_s,
          u"SELECT Distinct category FROM tblMain"_s})
        QVERIFY2(!db::recognizeListing(statement), qPrintable(statement));
}

void TestListings::listings_data() {
    QTest::addColumn<int>("which");
    const std::vector<AskedListing> asked = askedListings();
    for (size_t i = 0; i < asked.size(); ++i)
        QTest::newRow(asked[i].name) << int(i);
}

void TestListings::askedListingsSameAsScan() {
    QFETCH(int, which);
    const AskedListing asked = askedListings()[size_t(which)];
    const QString path = m_collection->path();
    QVERIFY(!db::recognizeListing(asked.scan));
    const QString answered = listing(path, asked.listing);
    QVERIFY2(!answered.startsWith(u"error"_s), qPrintable(answered));
    // The scan names its count's field as SQLite does; only the values are compared there.
    if (asked.listing.select == db::Listing::Select::Count)
        QCOMPARE(answered.section(u'=', 1), listing(path, asked.scan).section(u'=', 1));
    else
        QCOMPARE(answered, listing(path, asked.scan));
}

// The Jet text made from a listing (the windows' p_sWhere, the print statement) reads back as that
// listing, so a printed listing is answered by the index as the window's was.
void TestListings::askedListingsReadBack() {
    QFETCH(int, which);
    const db::Listing asked = askedListings()[size_t(which)].listing;
    QCOMPARE(db::recognizeListing(asked.statement()), std::optional<db::Listing>(asked));
    if (asked.select != db::Listing::Select::AllFields)
        return;
    db::Listing printed = asked;
    printed.orderByCategory = false;
    QCOMPARE(db::recognizeListing(u" SELECT * FROM tblMain "_s + asked.where()),
             std::optional<db::Listing>(printed));
}

// While the collection's index is held and the file is unchanged, a listing neither opens nor reads
// the file: a keystroke of the word search, a category chosen, a window opened.
void TestListings::keptIndexIsNotOpened() {
    QFETCH(int, which);
    const db::Listing asked = askedListings()[size_t(which)].listing;
    const QString path = m_collection->path();
    const QString first = windowsRead(path, asked); // reads the texts for a word once
    FileUse use(path);
    QVERIFY(use.watching());
    QCOMPARE(windowsRead(path, asked), first);
    QCOMPARE(use.events(), QStringList());
    // What the watch sees of a reading.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.read(16).isEmpty());
    QVERIFY(use.events().contains(u"open"_s));
}

// A file written after its index was read is opened and read again.
void TestListings::replacedFileIsOpenedAgain() {
    Collection collection(generatedJokes(50), {}, u"replaced.xcm"_s);
    const QString path = collection.path();
    const db::Listing word = db::Listing::textLike(u"*νέοανέκδοτο*"_s);
    QVERIFY(listing(path, word).startsWith(u"count 0\n"_s));
    collection.add({{500, u"Νέο"_s, u"Ζώα"_s, u"ένα ΝΕΟΑΝΕΚΔΟΤΟ εδώ"_s}});
    FileUse use(path);
    QVERIFY(listing(path, word).startsWith(u"count 1\n"_s));
    QVERIFY(use.events().contains(u"open"_s));
}

// The ids of a listing in its order, from the typed listing or from a statement.
QList<qint64> idsOf(std::unique_ptr<db::Recordset> rs) {
    QList<qint64> ids;
    const auto rows = rs->ReadRows({u"id"_s});
    for (int row = 0; row < rows->rowCount(); ++row)
        ids << rows->value(row, 0).toLongLong();
    return ids;
}

// The word search over texts as large as the benchmark's (32,766 jokes of 600 Greek characters),
// typed key by key as a reader types, against the plain scan of the same file.
void TestListings::benchmarkSizeSameAsScan() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"large.xcm"_s);
    benchjokes::writeCollection(path);
    const QStringList typed = {u"γ"_s,        u"γι"_s,       u"για"_s,  u"γιαγ"_s,  u"καλημέρα"_s,
                               u"ΠΟΛΥ ΑΣΤ"_s, u"ζαχαροπλ"_s, u"γατ?"_s, u"[γκ]α"_s, u"—"_s};
    for (const QString& word : typed) {
        const QString pattern = u'*' + word + u'*';
        const QList<qint64> answered = idsOf(db::Database::OpenListing(path, db::Listing::textLike(pattern)));
        const QList<qint64> scanned =
            idsOf(db::Database::Open(path)->OpenRecordset(u"SELECT * FROM tblMain WHERE (perigrafi LIKE "_s +
                                                          db::SqlText(pattern) + u") ORDER BY category"_s));
        QCOMPARE(answered, scanned);
        if (word == u"καλημέρα"_s)
            QVERIFY(!answered.isEmpty() && answered.size() < benchjokes::kJokes);
    }
}

// A listing vouches for its ids as whole numbers within bounds only when every id of the table is
// one; anything else leaves each id to be looked at. The table is made by hand: the program's writer
// refuses such ids, files made by other tools may hold them.
void TestListings::idBounds_data() {
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("vouched");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    const QString indexed = u"perigrafi LIKE '*κ*'"_s;
    QTest::newRow("whole numbers") << u"4, 3, 9"_s << indexed << true << qint64(3) << qint64(9);
    QTest::newRow("one category") << u"4, 3, 9"_s << u"category = 'Β'"_s << true << qint64(3) << qint64(9);
    QTest::newRow("over 16 bits") << u"4, 40000, -2"_s << indexed << true << qint64(-2) << qint64(40000);
    QTest::newRow("a Null") << u"4, NULL, 9"_s << indexed << false << qint64(0) << qint64(0);
    QTest::newRow("a text") << u"4, '5x', 9"_s << indexed << false << qint64(0) << qint64(0);
    QTest::newRow("a fraction") << u"4, 5.5, 9"_s << indexed << false << qint64(0) << qint64(0);
    QTest::newRow("plain scan") << u"4, 3, 9"_s << u"(perigrafi LIKE '*κ*')"_s << false << qint64(0)
                                << qint64(0);
}

void TestListings::idBounds() {
    QFETCH(QString, ids);
    QFETCH(QString, filter);
    QFETCH(bool, vouched);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ids.xcm"_s);
    const QStringList values = ids.split(u", "_s);
    execSql(path,
            u"CREATE TABLE tblMain(id INTEGER, titlos TEXT, category TEXT, perigrafi TEXT, soundFile TEXT);"
            "INSERT INTO tblMain VALUES(%1, 'α', 'Α', 'κ', ''), (%2, 'β', 'Β', 'κ', ''), "
            "(%3, 'γ', 'Γ', 'κ', '');"_s.arg(values[0], values[1], values[2]));
    auto database = db::Database::Open(path);
    auto rs = database->OpenRecordset(u"SELECT * FROM tblMain WHERE "_s + filter + u" ORDER BY category"_s);
    const auto listed = rs->ReadRows({u"id"_s});
    QVERIFY(listed->rowCount() > 0);
    const std::optional<db::FieldTable::IntegerRange> range = listed->integerRange(0);
    QCOMPARE(range.has_value(), vouched);
    if (!range)
        return;
    QCOMPARE(range->low, low);
    QCOMPARE(range->high, high);
    for (int row = 0; row < listed->rowCount(); ++row) {
        const QVariant id = listed->value(row, 0);
        QVERIFY(id.typeId() == QMetaType::Int || id.typeId() == QMetaType::LongLong);
        QVERIFY(id.toLongLong() >= low && id.toLongLong() <= high);
    }
}

QTEST_GUILESS_MAIN(TestListings)
#include "tst_listings.moc"
