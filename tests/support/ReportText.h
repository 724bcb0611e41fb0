// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text of a report whose jokes are read on demand, as one document of the whole report would
// hold it: title, category and text of each joke, one paragraph a line.
#include "report/JokeReport.h"
#include "report/JokeSource.h"

#include <QTextDocument>

namespace testsupport {

inline QString reportText(report::JokeSource& jokes) {
    std::vector<db::JokeRow> rows;
    for (int i = 0; const auto row = jokes.row(i); ++i)
        rows.push_back(*row);
    return report::BuildJokeReport(rows)->toPlainText();
}

} // namespace testsupport
