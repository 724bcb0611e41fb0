// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace db::jet {

// What the first page of a Jet file says about its layout.
struct JetHeader {
    int version = 0; // 0 for Jet 3, 1 for Jet 4
    int pageSize = 0;
    qint64 fileSize = 0;
    qint64 pageCount() const { return fileSize / pageSize; }
};

// True when the bytes begin as a Jet database does ("Standard Jet DB"), whatever the version.
bool isJetHeader(const QByteArray& head);

// Checks the signature, version and size of a Jet file before the library is let near it.
// Raises EngineError.
JetHeader checkJetFile(const QString& path);

} // namespace db::jet
