// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Jet reader in this process, on a file holding the input: the header check, the catalog and the
// page and value decoding of our own, and the library under them. A damaged file must end in
// EngineError. (The program itself runs this reader only in a child process held to limits.)
#include "FuzzInput.h"
#include "db/Engine.h"
#include "db/jet/JetReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {
QString g_source, g_target;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_source = dir.filePath(u"fuzz.mdb"_s);
    g_target = dir.filePath(u"fuzz.xcm"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(g_source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    QFile::remove(g_target);
    try {
        db::jet::copyJetToSqlite(g_source, g_target);
    } catch (const db::EngineError&) {
    }
    return 0;
}
