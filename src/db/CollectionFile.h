// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db {

enum class FileKind { Missing, SQLite, Jet, Unknown };

// What a file is, by its first bytes (never by its name).
FileKind fileKind(const QString& localPath);

// The SQLite file that serves the collection at path (the program's notation, resolved through the
// drive table): the file itself, or the imported copy of a Jet file (copied tells which). Raises
// EngineError.
QString sqliteFileOf(const QString& path, bool* copied = nullptr);

} // namespace db
