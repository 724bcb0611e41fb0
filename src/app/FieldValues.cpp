// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FieldValues.h"

#include "db/Engine.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace app {

qint16 AsInt16(const QVariant& value, const QString& what) {
    if (value.isNull())
        throw db::EngineError(db::errc::InvalidUseOfNull, u"Invalid use of Null"_s);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw db::EngineError(db::errc::TypeMismatch, u"Type mismatch"_s);
    // std::nearbyint rounds in the current rounding mode, by default to nearest with halves to
    // even, and the range is checked only after rounding: 2.5 gives 2, 32767.4 gives 32767 and
    // passes, 32767.5 gives 32768 and overflows.
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        throw db::OverflowError(what);
    return qint16(rounded);
}

bool AsBool(const QVariant& value) {
    if (value.isNull())
        throw db::EngineError(db::errc::InvalidUseOfNull, u"Invalid use of Null"_s);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
            return false;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw db::EngineError(db::errc::TypeMismatch, u"Type mismatch"_s);
    // Any nonzero number is true, -1 and 0.5 included.
    return number != 0.0;
}

} // namespace app
