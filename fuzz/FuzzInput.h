// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// The fuzzers' common reading of their input: the raw bytes, and the same split into fields at NUL
// bytes (missing fields are empty).
namespace fuzzinput {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QList<QByteArray> fields(const uint8_t* data, size_t size, int count) {
    QList<QByteArray> out = bytes(data, size).split('\0');
    while (out.size() < count)
        out << QByteArray();
    // The last field keeps any NUL bytes that follow.
    while (out.size() > count) {
        const QByteArray tail = out.takeLast();
        out.last() += '\0' + tail;
    }
    return out;
}

} // namespace fuzzinput
