// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ListedIds.h"

#include "app/AppState.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace app {

bool ToId(const QString& text, qint16& id) {
    bool ok = false;
    // The text is trimmed first, so " 12 " gives 12; toInt takes whole decimal numbers only, so
    // "12.0" or an empty text fails.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return false;
    id = qint16(value);
    return true;
}

bool ToId(const QVariant& value, qint16& id) {
    // Int, LongLong and Short are checked by value; every other type, a double included, goes
    // through db::AsText and the text overload.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qlonglong number = value.toLongLong();
        if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
            return false;
        id = qint16(number);
        return true;
    }
    default:
        return ToId(db::AsText(value), id);
    }
}

QString TooManyRows(int limit) {
    return u"Υπερχείλιση: η λίστα έχει περισσότερα από %1 ανέκδοτα."_s.arg(limit);
}

QString BadId(const QString& id) {
    return u"Υπερχείλιση: ο κωδικός ανεκδότου «%1» δεν είναι αριθμός έως 32767."_s.arg(id);
}

QString NullId() {
    return u"Invalid use of Null: ένα ανέκδοτο της λίστας δεν έχει κωδικό."_s;
}

std::optional<ListingFailure> storeListedIds(int count, std::optional<db::FieldTable::IntegerRange> range,
                                             const std::function<QVariant(int)>& valueAt,
                                             const std::function<QString(int)>& textAt) {
    AppState& s = appState();
    const bool allFit = range && range->low >= std::numeric_limits<qint16>::min() &&
                        range->high <= std::numeric_limits<qint16>::max();
    // When the collection's range proves every id fits, only the rows that can be stored are read:
    // with count 500 and gIdListMax 50 that is 49. Otherwise every row is read, so an unfit id
    // anywhere in the listing is the failure.
    const int looked = allFit ? std::min({count, int(s.gIdListMax) - 1, AppState::kIdListSlots - 1}) : count;
    for (int i = 1; i <= looked; ++i) {
        qint16 id = 0;
        const QVariant value = valueAt(i - 1);
        if (value.isNull())
            return ListingFailure{db::errc::InvalidUseOfNull, NullId()};
        if (!ToId(value, id))
            return ListingFailure{db::errc::Overflow, BadId(textAt(i - 1))};
        // Slot 0 stays unused; ids go to indices 1 up to gIdListMax - 1, never past index 200.
        if (i < s.gIdListMax && i < AppState::kIdListSlots)
            s.gIdList[std::size_t(i)] = id;
    }
    return std::nullopt;
}

bool ListingErrors::showFailure(const ListingFailure& failure,
                                const std::optional<db::EngineError>& justShown) {
    const QString shown = QString::number(failure.number) + u' ' + failure.description;
    const bool shownJustNow =
        justShown && justShown->number() == failure.number && justShown->description() == failure.description;
    // m_lastShown is set even when nothing is shown, so with quiet repeats only the first of
    // identical failures in a row reaches the error window.
    const bool show = !shownJustNow && (!m_quietRepeats || shown != m_lastShown);
    m_lastShown = shown;
    return show;
}

bool ListingErrors::showLeftOut(const db::EngineError& leftOut) {
    const QString shown = QString::number(leftOut.number()) + u' ' + leftOut.description();
    // Clearing m_lastShown means the next failure is shown again after a success; m_leftOutShown
    // keeps each distinct left-out error shown once for this object's life.
    m_lastShown.clear();
    if (m_leftOutShown.contains(shown))
        return false;
    m_leftOutShown.insert(shown);
    return true;
}

} // namespace app
