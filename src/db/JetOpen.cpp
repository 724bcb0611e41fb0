#include "db/JetOpen.h"

#include "db/jet/JetCache.h"

namespace db {

QString importedCopyOf(const QString& jetFile) {
    return jet::cachedImportOf(jetFile);
}

} // namespace db
