// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <vector>

// A jokes collection written straight with SQLite, in the layout the reader opens.
namespace printtest {

struct Joke {
    int id;
    QString titlos;
    QString category;
    QString perigrafi;
    QString soundFile;
};

// Writes a new collection at path with the jokes in the given order (the order a plain SELECT
// then returns them in). Returns false on any failure.
bool writeCollection(const QString& path, const std::vector<Joke>& jokes);

} // namespace printtest
