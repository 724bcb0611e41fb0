// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace tsv {

// Adds the jokes of a TSV file's bytes to the collection at path (a file system path), all or none:
// returns how many were added. Raises CommandError naming the line, or EngineError when the collection
// cannot be opened; the collection is then as it was.
int importJokes(const QString& path, const QByteArray& bytes);

} // namespace tsv
