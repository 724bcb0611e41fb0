// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// What the listing windows decide about the rows they list, with no window: whether each joke id
// fits the original's 16-bit slots, which ids go to gIdList, and which failures are shown.
namespace app {

// A joke id as a 16-bit number; false when the text is no whole number in -32768..32767.
bool ToId(const QString& text, qint16& id);
// The same for a value as read: a whole number is checked as it stands, anything else as its text.
bool ToId(const QVariant& value, qint16& id);

// Descriptions of the two overflows: a listing longer than its 16-bit row numbers, an id too large.
QString TooManyRows(int limit);
QString BadId(const QString& id);
// A joke whose id is Null (db::errc::InvalidUseOfNull): no number at all, as the original's Integer
// slots refuse it.
QString NullId();

// A listing that is not shown: the engine's number and the description the error window shows.
struct ListingFailure {
    int number;
    QString description;
};

// The listed ids, count of them, read by valueAt (the value) and textAt (as listed): the first
// gIdListMax - 1 go to gIdList. Every id must fit the 16-bit slots and rows that carry it; ids the
// collection vouches for as whole numbers within range need no look one by one. The first id that
// does not fit is the failure.
std::optional<ListingFailure> storeListedIds(int count, std::optional<db::FieldTable::IntegerRange> range,
                                             const std::function<QVariant(int)>& valueAt,
                                             const std::function<QString(int)>& textAt);

// Which of a listing window's failures reach the error window: an error the window has just shown
// (justShown) is not shown again by its listing; a window that lists at every key (quietRepeats)
// shows the same failure once until the listing succeeds or fails otherwise; the jokes left out of
// the listings are named once per window.
class ListingErrors {
public:
    explicit ListingErrors(bool quietRepeats = false) : m_quietRepeats(quietRepeats) {}
    void setQuietRepeats(bool quiet) { m_quietRepeats = quiet; }
    // Whether the failure is to be shown; the listing failed.
    bool showFailure(const ListingFailure& failure, const std::optional<db::EngineError>& justShown);
    // Whether the jokes left out are to be named; the listing succeeded.
    bool showLeftOut(const db::EngineError& leftOut);
    // The listing succeeded whole.
    void succeeded() { m_lastShown.clear(); }

private:
    bool m_quietRepeats;
    QString m_lastShown;
    QSet<QString> m_leftOutShown;
};

} // namespace app
