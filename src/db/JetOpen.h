#pragma once

#include <QString>

namespace db {

// Turns a Jet database file into an SQLite copy that the engine then serves like any collection.
// Returns the copy's path; raises EngineError when the file cannot be imported.
QString importedCopyOf(const QString& jetFile);

} // namespace db
