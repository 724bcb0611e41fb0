// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"

#include <QDir>
#include <QString>

// Failures of the Jet import, numbered as the engine numbers the same failures elsewhere.
namespace db::jet {

using namespace Qt::Literals::StringLiterals;

// Paths are shown with the platform's separators, as in each of these messages.
inline EngineError fileNotFound(const QString& path) {
    return EngineError(errc::FileNotFound,
                       u"Could not find file '%1'."_s.arg(QDir::toNativeSeparators(path)));
}

// The reason goes in parentheses after the quoted path.
inline EngineError unrecognized(const QString& path, const QString& why) {
    return EngineError(errc::UnrecognizedFormat,
                       u"Unrecognized database format '%1' (%2)."_s.arg(QDir::toNativeSeparators(path), why));
}

// Carries the same CannotOpen number as cannotOpen; only the text, which says the file may be
// damaged, tells them apart.
inline EngineError corrupt(const QString& path, const QString& why) {
    return EngineError(errc::CannotOpen, u"Cannot open database '%1'. The file may be damaged: %2."_s.arg(
                                             QDir::toNativeSeparators(path), why));
}

inline EngineError cannotOpen(const QString& path, const QString& why) {
    return EngineError(errc::CannotOpen,
                       u"Cannot open the file '%1': %2."_s.arg(QDir::toNativeSeparators(path), why));
}

} // namespace db::jet
