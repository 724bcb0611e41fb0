// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/jet/JetSettings.h"

#include <QList>
#include <QString>

namespace db::jet {

struct TableCount {
    QString name;
    qint64 rows = 0;
};

// Copies every user table of a Jet 3 or Jet 4 file into a new SQLite database at target, in libmdb,
// in this process. Jet 3 text whose header names no code page (or the neutral 1252) is read in
// fallbackCodePage. Raises EngineError; a damaged file may also hang or crash here, which is why the
// program calls this only in a child process (see importIsolated).
QList<TableCount> copyJetToSqlite(const QString& source, const QString& target,
                                  int fallbackCodePage = kFallbackCodePage);

} // namespace db::jet
