// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace db::jet {

namespace {
// The path given to setImporterProgram, kept in a function-local static so it exists before its
// first use; while it is empty, importerProgram falls back to the tool beside the running program.
QString& importerOverride() {
    static QString path;
    return path;
}
} // namespace

int timeLimitMs(qint64 pages) {
    // For example, 20000 pages give 5000 + 20000 × 1.0 = 25000 ms; the per-page part is capped at
    // 600000, so the limit stays under 605000 ms, and a negative count clamps to the 5000 ms base.
    const int limit =
        kTimeLimitBaseMs + int(qBound(0.0, double(pages) * kTimeLimitMsPerPage, double(kTimeLimitMaxMs)));
    return kSanitizedBuild ? 5 * limit : limit;
}

QString importerProgram() {
    if (!importerOverride().isEmpty())
        return importerOverride();
    return QCoreApplication::applicationDirPath() + u"/velmora-admin"_s;
}

void setImporterProgram(const QString& path) {
    importerOverride() = path;
}

constinit platform::Seam<ImportWaiting> importWaiting{"import waiting"};

QString cacheDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/velmora/jet"_s;
}

} // namespace db::jet
