// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>

namespace db {
class EngineError;
}

// Failures of the listings and of loading a joke, shown in the error window the way the query
// helpers show theirs.
namespace gridErrors {

void Show(int number, const QString& description);
void Show(const db::EngineError& error);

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

} // namespace gridErrors
