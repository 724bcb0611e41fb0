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
