// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound disc's marker file reader on a file holding the input. The answer is the one of a plain
// reading: some line of the file no longer than a marker line may be, blanks trimmed and case
// ignored, is the marker.
#include "FuzzInput.h"
#include "platform/Bool16.h"
#include "platform/TrimBlanks.h"
#include "sound/DiscRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_markerFile;

bool plainReading(const QByteArray& file, const QString& marker) {
    QByteArray unified = file;
    unified.replace('\r', '\n');
    for (const QByteArray& line : unified.split('\n'))
        if (line.size() <= sound::kMarkerLineBytes &&
            platform::TrimBlanks(QString::fromUtf8(line)).toUpper() == marker.toUpper())
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_markerFile = dir.filePath(u"xZOLTx.xyz"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(sound::kMarkerReadBytes))
        return 0;
    const QByteArray bytes = fuzzinput::bytes(data, size);
    {
        QFile file(g_markerFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const QString marker = u"xZOLTx"_s;
    const bool found = sound::FileHasMarker(g_markerFile, marker) == True16;
    if (found != plainReading(bytes, marker))
        std::abort();
    return 0;
}
