// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace db::jet {

namespace {
QString& importerOverride() {
    static QString path;
    return path;
}
} // namespace

int timeLimitMs(qint64 fileSize) {
    const int limit =
        kTimeLimitBaseMs + int(qMin<qint64>(fileSize / kTimeLimitBytesPerSecond * 1000, 600'000));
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

QString cacheDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/velmora/jet"_s;
}

} // namespace db::jet
