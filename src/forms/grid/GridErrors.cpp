// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/GridErrors.h"

#include "app/AppState.h"
#include "app/ShowError.h"
#include "db/Engine.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace gridErrors {

void Show(int number, const QString& description) {
    app::showError(QString::number(number), u" Πρόβλημα στην ανεύρεση των στοιχείων "_s, description);
}

void Show(const db::EngineError& error) {
    Show(error.number(), error.description());
}

bool ToId(const QString& text, qint16& id) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return false;
    id = qint16(value);
    return true;
}

bool ToId(const QVariant& value, qint16& id) {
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

} // namespace gridErrors
