// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Field values read into the original's typed slots: a value that does not fit raises db::EngineError
// with the number the original's runtime gave it.
namespace app {

// A whole number that fits 16 bits (rounded half to even): Null raises errc::InvalidUseOfNull, a
// value that is no number errc::TypeMismatch, one out of range db::OverflowError naming what.
qint16 AsInt16(const QVariant& value, const QString& what);

// A yes/no value: a truth value, "True" or "False" in any case, or a number (0 is false). Null raises
// errc::InvalidUseOfNull, any other text errc::TypeMismatch.
bool AsBool(const QVariant& value);

} // namespace app
