// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The search for a run of coded characters that every keystroke of the word search runs: it must
// find exactly what the standard search finds, at every place relative to the sixteen-byte blocks it
// compares at once, with bytes above 0x7F (the codes of Greek letters) as with any other.
#include "db/UnitSearch.h"

#include <QRandomGenerator>
#include <QTest>

#include <string>

using namespace Qt::Literals::StringLiterals;

class TestUnitSearch : public QObject {
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void sameAsTheStandardSearch();
};

void TestUnitSearch::cases_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected"); // -1: not found
    // \x81\x82\x83 stand for three Greek letters as a collection's code gives them.
    const QByteArray word = "\x83\x81\x84"_ba;
    QTest::newRow("empty needle") << "\x81\x82\x83"_ba << QByteArray() << 1 << 1;
    QTest::newRow("empty needle at the end") << "\x81\x82\x83"_ba << QByteArray() << 3 << 3;
    QTest::newRow("from past the end") << "\x81\x82\x83"_ba << QByteArray() << 4 << -1;
    QTest::newRow("needle longer than the text") << "\x83\x81"_ba
                                                 << "\x83\x81\x84"_ba << 0 << -1;
    QTest::newRow("one byte") << "kalhm\x85ra"_ba
                              << "\x85"_ba << 0 << 5;
    QTest::newRow("whole text") << "\x83\x81\x84\x81"_ba
                                << "\x83\x81\x84\x81"_ba << 0 << 0;
    QTest::newRow("at the very end of a long text") << QByteArray(40, '\x81') + word << word << 0 << 40;
    QTest::newRow("across the first block") << QByteArray(14, '\x81') + word << word << 0 << 14;
    QTest::newRow("first and last byte match, middle not")
        << "\x83\x82\x84 \x83\x90\x84 \x83\x81\x84"_ba + QByteArray(20, 'w') << "\x83\x81\x84"_ba << 0 << 8;
    QTest::newRow("leftmost of two in one block")
        << "\x81\x83\x81\x84\x83\x81\x84"_ba + QByteArray(16, 'w') << "\x83\x81\x84"_ba << 0 << 1;
    QTest::newRow("from skips the first")
        << "\x83\x81\x84 \x83\x81\x84"_ba + QByteArray(16, 'w') << "\x83\x81\x84"_ba << 1 << 4;
    QTest::newRow("from inside the last place") << "ww\x83\x81\x84"_ba
                                                << "\x83\x81\x84"_ba << 3 << -1;
    QTest::newRow("absent") << QByteArray(100, '\x81') << "\x82"_ba << 0 << -1;
}

void TestUnitSearch::cases() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, needle);
    QFETCH(int, from);
    QFETCH(int, expected);
    const size_t at =
        db::findUnits(std::string_view(text.constData(), size_t(text.size())),
                      std::string_view(needle.constData(), size_t(needle.size())), size_t(from));
    QCOMPARE(at == std::string_view::npos ? -1 : int(at), expected);
}

void TestUnitSearch::sameAsTheStandardSearch() {
    // Texts of few distinct bytes, so that partial matches are frequent, of every length around the
    // block size, and needles of one to twelve bytes cut from them or made up.
    QRandomGenerator random(20261213);
    const std::string alphabet = "\x81\x82\x83\xff\x01";
    for (int round = 0; round < 20000; ++round) {
        std::string text(size_t(random.bounded(70)), ' ');
        for (char& c : text)
            c = alphabet[size_t(random.bounded(int(alphabet.size())))];
        std::string needle;
        const int m = 1 + random.bounded(12);
        if (!text.empty() && random.bounded(2) == 0) {
            const size_t start = size_t(random.bounded(int(text.size())));
            needle = text.substr(start, size_t(m));
        } else {
            for (int k = 0; k < m; ++k)
                needle += alphabet[size_t(random.bounded(int(alphabet.size())))];
        }
        const size_t from = size_t(random.bounded(int(text.size()) + 2));
        const size_t expected = std::string_view(text).find(needle, from);
        const size_t got = db::findUnits(text, needle, from);
        if (got != expected)
            QFAIL(qPrintable(u"text %1, needle %2, from %3: %4 instead of %5"_s
                                 .arg(QString::fromLatin1(QByteArray::fromStdString(text).toHex()),
                                      QString::fromLatin1(QByteArray::fromStdString(needle).toHex()))
                                 .arg(from)
                                 .arg(qlonglong(got))
                                 .arg(qlonglong(expected))));
    }
}

QTEST_MAIN(TestUnitSearch)
#include "tst_unitsearch.moc"
