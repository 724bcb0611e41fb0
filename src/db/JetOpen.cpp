#include "db/JetOpen.h"

#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

QString importedCopyOf(const QString& jetFile) {
    throw EngineError(errc::JetNotSupported,
                      u"Jet database files are not yet supported: '%1'."_s.arg(jetFile));
}

} // namespace db
