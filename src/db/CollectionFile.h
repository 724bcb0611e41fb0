// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db {

enum class FileKind { Missing, SQLite, Jet, Unknown };

// What a file is, by its first bytes (never by its name).
FileKind fileKind(const QString& localPath);

// The SQLite file that serves the collection at path (the program's notation, resolved through the
// drive table): the file itself, or the imported copy of a Jet file. Raises EngineError.
QString sqliteFileOf(const QString& path);
// The file sqliteFileOf last found for path when that was the file itself, not a copy; empty when
// it found another path since, or a copy. Lets a listing of a kept index skip the look through the
// folders (a file replaced there shows as a changed file).
QString lastFileOf(const QString& path);

} // namespace db
