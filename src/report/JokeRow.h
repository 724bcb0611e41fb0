// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace report {

// One joke as the printed report shows it, with the field values as read from the database.
struct JokeRow {
    QString titlos;
    QString category;
    QString perigrafi;
};

} // namespace report
