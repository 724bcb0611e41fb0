// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QVariant>

namespace db {

// One joke: as stored (a null QVariant is a Null field), and as a report shows it (read with AsText,
// a Null as "").
struct JokeRow {
    QVariant id{};
    QVariant titlos{};
    QVariant category{};
    QVariant perigrafi{};
    QVariant soundFile{};
};

} // namespace db
