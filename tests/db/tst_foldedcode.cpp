// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one-byte code the word search keeps folded texts in: a pattern must match a coded text exactly
// as it matches the same text kept wide, and a text the code has no room for must be refused, not
// coded wrongly.
#include "db/FoldedCode.h"
#include "db/GreekFold.h"
#include "db/JetLike.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestFoldedCode : public QObject {
    Q_OBJECT
private slots:
    void patternsReadCodedTextsAsWide_data();
    void patternsReadCodedTextsAsWide();
    void roomForOneHundredTwentyEight();
};

void TestFoldedCode::patternsReadCodedTextsAsWide_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("inner word") << u"Μια καλημέρα σας!"_s << u"*ΚΑΛΗΜΕΡΑ*"_s;
    QTest::newRow("inner miss") << u"καλησπέρα"_s << u"*καλημερα*"_s;
    QTest::newRow("whole text") << u"γάτα"_s << u"γατα"_s;
    QTest::newRow("question mark") << u"γάτα"_s << u"γ?τα"_s;
    QTest::newRow("hash") << u"αριθμός 7 εδώ"_s << u"*# εδω"_s;
    QTest::newRow("Greek range") << u"Μ"_s << u"[α-ω]"_s;
    QTest::newRow("range across codes") << u"z"_s << u"[a-ω]"_s;
    QTest::newRow("range miss") << u"5"_s << u"[α-ω]"_s;
    QTest::newRow("negated list") << u"ρat"_s << u"[!αβγ]at"_s;
    QTest::newRow("negated list miss") << u"βat"_s << u"[!αβγ]at"_s;
    // A letter no text of this code holds: found nowhere, not taken for another byte.
    QTest::newRow("letter outside the code") << u"πρώτη δεύτερη"_s << u"*ж*"_s;
    QTest::newRow("letter outside the code in a list") << u"πρώτη"_s << u"*[жπ]ρ*"_s;
    QTest::newRow("several parts") << u"ένα δύο τρία"_s << u"*δυο*τρια"_s;
    QTest::newRow("parts out of order") << u"ένα δύο τρία"_s << u"*τρια*δυο*"_s;
}

void TestFoldedCode::patternsReadCodedTextsAsWide() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    const std::u32string folded = db::fold::folded(text);
    db::FoldedCode code;
    std::string units;
    QVERIFY(code.appendCoded(folded, units));
    QCOMPARE(units.size(), folded.size());
    const db::CodedText coded{units, &code};
    const db::JetPattern compiled = db::JetPattern::fromText(pattern);
    QCOMPARE(compiled.matches(coded), compiled.matches(folded));
    if (compiled.isInner())
        for (size_t from = 0; from <= folded.size(); ++from)
            QCOMPARE(compiled.innerPlace(coded, from),
                     compiled.innerPlace(std::u32string_view(folded), from));
}

void TestFoldedCode::roomForOneHundredTwentyEight() {
    db::FoldedCode code;
    std::string units;
    std::u32string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 128; ++c)
        many.push_back(c);
    QVERIFY(code.appendCoded(U"plain ASCII", units));
    QCOMPARE(units, std::string("plain ASCII"));
    QVERIFY(code.appendCoded(many, units));
    // The 129th character beyond ASCII finds no room; those given codes keep them.
    units.clear();
    QVERIFY(!code.appendCoded(U"\u4E00\u4E80", units));
    QCOMPARE(code.character(units.at(0)), U'\u4E00');
    // Beyond the BMP, nothing is coded.
    QVERIFY(!db::FoldedCode().appendCoded(U"\U0001F600", units));
}

QTEST_MAIN(TestFoldedCode)

#include "tst_foldedcode.moc"
