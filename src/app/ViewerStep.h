// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace app {

// The print statement of the joke the viewer shows: that joke alone.
QString viewerReportSql(qint16 id);

enum class StepResult {
    Nowhere,   // no row of the listing there: nothing changes
    Loaded,    // the joke of that row is in the record globals, and row, id and print statement follow it
    NotLoaded, // it could not be read: row, id, record and print statement stay with the joke shown
};

struct JokeStep {
    StepResult result = StepResult::Nowhere;
    // NotLoaded by an engine error: for the viewer to show. A joke that is missing or found twice has
    // been told by the record's reading itself.
    std::optional<db::EngineError> error;
};

// The viewer's step to the joke delta rows away in the listing (gIdList). What the viewer shows is
// changed only when the joke there loaded.
JokeStep stepJoke(int delta);

} // namespace app
