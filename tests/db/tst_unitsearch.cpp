// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The search for a run of UTF-16 code units that every keystroke of the word search runs: it must
// find exactly what the standard search finds, at every place relative to the eight-unit blocks it
// compares at once.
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
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected"); // -1: not found
    QTest::newRow("empty needle") << u"αβγ"_s << QString() << 1 << 1;
    QTest::newRow("empty needle at the end") << u"αβγ"_s << QString() << 3 << 3;
    QTest::newRow("from past the end") << u"αβγ"_s << QString() << 4 << -1;
    QTest::newRow("needle longer than the text") << u"γα"_s << u"γατ"_s << 0 << -1;
    QTest::newRow("one unit") << u"καλημέρα"_s << u"μ"_s << 0 << 4;
    QTest::newRow("whole text") << u"γατα"_s << u"γατα"_s << 0 << 0;
    QTest::newRow("at the very end of a long text") << QString(40, u'α') + u"γατ"_s << u"γατ"_s << 0 << 40;
    QTest::newRow("across the first block") << u"ααααααγατ"_s << u"γατ"_s << 0 << 6;
    QTest::newRow("first and last unit match, middle not")
        << u"γβτ γχτ γατ"_s + QString(20, u'ω') << u"γατ"_s << 0 << 8;
    QTest::newRow("leftmost of two in one block") << u"αγατγατ"_s + QString(16, u'ω') << u"γατ"_s << 0 << 1;
    QTest::newRow("from skips the first") << u"γατ γατ"_s + QString(16, u'ω') << u"γατ"_s << 1 << 4;
    QTest::newRow("from inside the last place") << u"ωωγατ"_s << u"γατ"_s << 3 << -1;
    // A unit whose bytes, read across two units, would look like the needle's.
    QTest::newRow("bytes across units")
        << QString::fromUtf16(u"\u3100\u0031") << QString::fromUtf16(u"\u3131") << 0 << -1;
    QTest::newRow("absent") << QString(100, u'α') << u"β"_s << 0 << -1;
}

void TestUnitSearch::cases() {
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, from);
    QFETCH(int, expected);
    const size_t at = db::findUnits(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()),
        std::u16string_view(reinterpret_cast<const char16_t*>(needle.utf16()), needle.size()), size_t(from));
    QCOMPARE(at == std::u16string_view::npos ? -1 : int(at), expected);
}

void TestUnitSearch::sameAsTheStandardSearch() {
    // Texts of few distinct units, so that partial matches are frequent, of every length around the
    // block size, and needles of one to twelve units cut from them or made up.
    QRandomGenerator random(20261213);
    const std::u16string alphabet = u"αβγ\u0100\u0001";
    for (int round = 0; round < 20000; ++round) {
        std::u16string text(size_t(random.bounded(40)), u' ');
        for (char16_t& c : text)
            c = alphabet[size_t(random.bounded(int(alphabet.size())))];
        std::u16string needle;
        const int m = 1 + random.bounded(12);
        if (!text.empty() && random.bounded(2) == 0) {
            const size_t start = size_t(random.bounded(int(text.size())));
            needle = text.substr(start, size_t(m));
        } else {
            for (int k = 0; k < m; ++k)
                needle += alphabet[size_t(random.bounded(int(alphabet.size())))];
        }
        const size_t from = size_t(random.bounded(int(text.size()) + 2));
        const size_t expected = std::u16string_view(text).find(needle, from);
        const size_t got = db::findUnits(text, needle, from);
        if (got != expected)
            QFAIL(qPrintable(
                u"text %1, needle %2, from %3: %4 instead of %5"_s.arg(QString::fromStdU16String(text))
                    .arg(QString::fromStdU16String(needle))
                    .arg(from)
                    .arg(qlonglong(got))
                    .arg(qlonglong(expected))));
    }
}

QTEST_MAIN(TestUnitSearch)
#include "tst_unitsearch.moc"
