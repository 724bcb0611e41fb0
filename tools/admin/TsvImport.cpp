// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TsvImport.h"

#include "Command.h"
#include "Tsv.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace tsv {

int importJokes(const QString& path, const QByteArray& bytes) {
    const auto jokes = readJokes(bytes);
    db::CollectionWriter writer(path);
    // One transaction: a line that cannot be stored leaves the collection as it was.
    writer.begin();
    for (const auto& j : jokes) {
        try {
            if (writer.hasJoke(j.row.id.toInt()))
                throw CommandError(
                    u"line %1: id %2 is already in the collection"_s.arg(j.line).arg(j.row.id.toInt()));
            writer.addJoke(j.row);
        } catch (const db::EngineError& e) {
            throw CommandError(u"line %1: %2"_s.arg(j.line).arg(e.description()));
        }
    }
    writer.commit();
    return int(jokes.size());
}

} // namespace tsv
