// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetHeader.h"

#include "db/jet/JetErrors.h"

#include <QFile>
#include <QFileInfo>

namespace db::jet {

namespace {
// The signature holds zero bytes, so its length comes from sizeof, less the literal's own
// terminator, rather than from strlen.
constexpr char kSignature[] = "\x00\x01\x00\x00Standard Jet DB\x00";
constexpr qsizetype kSignatureSize = sizeof(kSignature) - 1; // 20 bytes; the version byte follows
constexpr qsizetype kVersionOffset = 0x14;
// The catalog's definition is page 2: a file without it holds nothing to read.
constexpr int kMinPages = 3;
// 1 << 30 is 1 GiB for Jet 3; 2 << 30 is 2 GiB for Jet 4.
constexpr qint64 kMaxJet3Size = qint64(1) << 30;
constexpr qint64 kMaxJet4Size = qint64(2) << 30;
} // namespace

bool isJetHeader(const QByteArray& head) {
    // The prefix is built with an explicit size, so its embedded zero bytes are compared too.
    return head.size() >= kSignatureSize && head.startsWith(QByteArray(kSignature, kSignatureSize));
}

JetHeader checkJetFile(const QString& path) {
    QFileInfo info(path);
    if (!info.exists())
        throw fileNotFound(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw cannotOpen(path, file.errorString());
    // Asks for 21 bytes, the signature and the version byte; a shorter file fails one of the next
    // two tests.
    const QByteArray head = file.read(kVersionOffset + 1);
    // isJetHeader needs only 20 bytes, so a file of exactly the signature still lacks its version
    // byte and is refused here.
    if (!isJetHeader(head) || head.size() <= kVersionOffset)
        throw unrecognized(path, u"no Jet signature"_s);

    JetHeader header;
    header.version = quint8(head[kVersionOffset]);
    header.fileSize = file.size();
    // Version 0 means 2048-byte pages and version 1 means 4096; any other byte is refused.
    if (header.version == 0)
        header.pageSize = 2048;
    else if (header.version == 1)
        header.pageSize = 4096;
    else
        throw unrecognized(path,
                           u"Jet version byte %1; only Jet 3 and Jet 4 files are read"_s.arg(header.version));

    // With 4096-byte pages a 10000-byte file leaves 1808 bytes over and is refused as cut short.
    if (header.fileSize % header.pageSize != 0)
        throw corrupt(path, u"its size is not a whole number of %1-byte pages; it may be cut short"_s.arg(
                                header.pageSize));
    // An 8192-byte Jet 4 file has 2 pages, fewer than 3, so it is refused.
    if (header.pageCount() < kMinPages)
        throw corrupt(path, u"it is too short to hold a catalog"_s);
    // The limit follows the version: 1 GiB for Jet 3, 2 GiB for Jet 4.
    if (header.fileSize > (header.version == 0 ? kMaxJet3Size : kMaxJet4Size))
        throw corrupt(path, u"it is larger than a Jet file can be"_s);
    return header;
}

} // namespace db::jet
