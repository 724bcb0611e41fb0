// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a listing window decides without a window: the ids it keeps in gIdList, the ids it refuses,
// and which of its failures reach the error window.
#include "app/AppState.h"
#include "app/ListedIds.h"
#include "db/Engine.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

using Range = std::optional<db::FieldTable::IntegerRange>;

// Every slot works on the one shared app state, and init runs before each slot to reset it, so the
// slots do not depend on their order.
class TestListedIds : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storedIds_data();
    void storedIds();
    void onlyTheSlotsKept();
    void quietRepeats();
    void justShownIsNotRepeated();
    void leftOutNamedOnce();
};

// With gIdListMax at 4, slots 1 to 3 take ids. Zeroing the whole list lets a test see which slots
// were written and which were left alone.
void TestListedIds::init() {
    app::AppState& s = app::appState();
    s.gIdListMax = 4;
    s.gIdList.fill(0);
}

void TestListedIds::storedIds_data() {
    QTest::addColumn<QVariantList>("ids");
    QTest::addColumn<bool>("vouched");
    QTest::addColumn<int>("number"); // 0: no failure
    QTest::addColumn<QString>("description");
    // With the range {3, 5} vouching for the ids, 5 and 3 go to slots 1 and 2 as they are.
    QTest::newRow("whole numbers") << QVariantList{5, 3} << true << 0 << QString();
    // Nothing is vouched, so each value is checked on its own. The texts " 5" and "3 " still count
    // as the numbers 5 and 3, despite their blanks.
    QTest::newRow("texts of numbers") << QVariantList{u" 5"_s, u"3 "_s} << false << 0 << QString();
    // A Null fails with InvalidUseOfNull even after a good id. On a failure, storedIds checks no
    // slots.
    QTest::newRow("a Null") << QVariantList{5, QVariant(), 3} << false << int(db::errc::InvalidUseOfNull)
                            << app::NullId();
    // 40000 is past the qint16 maximum of 32767, so it fails with Overflow, and BadId names the
    // value by its text.
    QTest::newRow("over 16 bits") << QVariantList{5, 40000} << false << int(db::errc::Overflow)
                                  << app::BadId(u"40000"_s);
    // A text that is not a number also fails with Overflow, not with a different error number.
    QTest::newRow("a text") << QVariantList{5, u"5x"_s} << false << int(db::errc::Overflow)
                            << app::BadId(u"5x"_s);
    // -32769 is one below the qint16 minimum. It is the sixth id, beyond the three kept slots, yet
    // unvouched ids are all checked, so it still fails.
    QTest::newRow("the last of many")
        << QVariantList{1, 2, 3, 4, 5, -32769} << false << int(db::errc::Overflow) << app::BadId(u"-32769"_s);
}

void TestListedIds::storedIds() {
    QFETCH(QVariantList, ids);
    QFETCH(bool, vouched);
    QFETCH(int, number);
    QFETCH(QString, description);
    // Only vouched rows pass a range. With nullopt, storeListedIds looks at every value one by
    // one.
    const Range range = vouched ? Range(db::FieldTable::IntegerRange{3, 5}) : std::nullopt;
    // The last callable supplies the text that goes into a failure's description, as in
    // BadId(u"5x"_s).
    const auto failure = app::storeListedIds(
        int(ids.size()), range, [&](int i) { return ids.at(i); },
        [&](int i) { return db::AsText(ids.at(i)); });
    QCOMPARE(failure.has_value(), number != 0);
    if (failure) {
        QCOMPARE(failure->number, number);
        QCOMPARE(failure->description, description);
        return;
    }
    QCOMPARE(app::appState().gIdList[1], qint16(5));
    QCOMPARE(app::appState().gIdList[2], qint16(3));
}

// gIdList holds gIdListMax - 1 ids; with ids vouched for, the rest are not looked at one by one.
void TestListedIds::onlyTheSlotsKept() {
    const QVariantList ids{10, 20, 30, 40, 50};
    int looked = 0;
    const auto failure = app::storeListedIds(
        int(ids.size()), db::FieldTable::IntegerRange{10, 50},
        [&](int i) {
            ++looked;
            return ids.at(i);
        },
        [&](int i) { return db::AsText(ids.at(i)); });
    QVERIFY(!failure);
    // Only three values are fetched, one for each kept slot. The range already vouches for 40 and
    // 50, so they never reach the getter.
    QCOMPARE(looked, 3);
    const app::AppState& s = app::appState();
    QCOMPARE((QList<qint16>{s.gIdList[1], s.gIdList[2], s.gIdList[3], s.gIdList[4]}),
             (QList<qint16>{10, 20, 30, 0}));
}

// A window that lists at every key shows one failure once, until the listing succeeds or fails
// otherwise; any other window shows it each time.
void TestListedIds::quietRepeats() {
    const app::ListingFailure locked{db::errc::FileInUse, u"locked"_s};
    const app::ListingFailure other{db::errc::Overflow, u"other"_s};
    // Passing true makes the quiet kind, for the window that lists at every key.
    app::ListingErrors quiet(true);
    QVERIFY(quiet.showFailure(locked, std::nullopt));
    // The same failure repeated is held back.
    QVERIFY(!quiet.showFailure(locked, std::nullopt));
    // A different failure is shown and replaces the one remembered, so locked is shown again on
    // the next line.
    QVERIFY(quiet.showFailure(other, std::nullopt));
    QVERIFY(quiet.showFailure(locked, std::nullopt));
    // succeeded forgets the remembered failure.
    quiet.succeeded();
    QVERIFY(quiet.showFailure(locked, std::nullopt));
    // A default-constructed ListingErrors is the loud kind.
    app::ListingErrors loud;
    QVERIFY(loud.showFailure(locked, std::nullopt));
    QVERIFY(loud.showFailure(locked, std::nullopt));
}

void TestListedIds::justShownIsNotRepeated() {
    app::ListingErrors errors;
    const db::EngineError shown(db::errc::FileInUse, u"locked"_s);
    // The second argument is an error already shown. A failure with both the same number and the
    // same description is not shown again, even by the loud kind.
    QVERIFY(!errors.showFailure({db::errc::FileInUse, u"locked"_s}, shown));
    // The same number with another description is shown, so both must match to hold it back.
    QVERIFY(errors.showFailure({db::errc::FileInUse, u"other"_s}, shown));
}

void TestListedIds::leftOutNamedOnce() {
    app::ListingErrors errors;
    const db::EngineError one(db::errc::EngineFailure, u"joke 3"_s);
    // The first time an error is left out, it is named.
    QVERIFY(errors.showLeftOut(one));
    QVERIFY(!errors.showLeftOut(one));
    // Another description counts as another error and is named again.
    QVERIFY(errors.showLeftOut(db::EngineError(db::errc::EngineFailure, u"jokes 3, 4"_s)));
}

QTEST_GUILESS_MAIN(TestListedIds)
#include "tst_listedids.moc"
