// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Files as the tests lay them out and read them back, byte for byte.

// Writes bytes to path, replacing what was there and making the folders above it; a failure fails
// the running test.
void writeBytes(const QString& path, const QByteArray& bytes);

// An empty file at path, with the folders above it.
void touch(const QString& path);

// The bytes at path, or none when it cannot be read.
QByteArray readBytes(const QString& path);
