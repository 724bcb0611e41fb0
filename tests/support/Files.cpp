// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void writeBytes(const QString& path, const QByteArray& bytes) {
    // Each check returns from this helper on failure, so a failed open never reaches the write. A
    // short write fails the comparison.
    QVERIFY2(QDir().mkpath(QFileInfo(path).path()), qPrintable(path));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

void touch(const QString& path) {
    writeBytes(path, {});
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // Fails no test: an unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
