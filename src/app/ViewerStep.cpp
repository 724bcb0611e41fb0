// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ViewerStep.h"

#include "app/AppState.h"
#include "app/genInit.h"
#include "app/genSQL.h"

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

// The state that names the joke on screen.
struct ShownJoke {
    qint16 row, id;
    QString title, text, category, soundFile;

    static ShownJoke of(const AppState& s) {
        return {s.gCurrentRow, s.gCurrentId, s.gRecTitle, s.gRecText, s.gRecCategory, s.gRecSoundFile};
    }
    void restore(AppState& s) const {
        s.gCurrentRow = row;
        s.gCurrentId = id;
        s.gRecTitle = title;
        s.gRecText = text;
        s.gRecCategory = category;
        s.gRecSoundFile = soundFile;
    }
};

} // namespace

QString viewerReportSql(qint16 id) {
    return u" SELECT * FROM tblMain WHERE id="_s + QString::number(id) + u' ';
}

JokeStep stepJoke(int delta) {
    AppState& s = appState();
    const int row = s.gCurrentRow + delta;
    // gIdList holds the first rows of the listing only; from a row past it there is nowhere to step.
    if (row < 1 || row > s.gIdListMax || row >= AppState::kIdListSlots)
        return {};
    const ShownJoke shown = ShownJoke::of(s);
    // The record's reading looks the joke up by gCurrentId.
    s.gCurrentRow = qint16(row);
    s.gCurrentId = s.gIdList[std::size_t(row)];
    genInit::ClearRecord();
    JokeStep step{StepResult::NotLoaded, std::nullopt};
    try {
        if (genSQL::SqlLoadRecord(u"tblMain"_s, QString()) == 0)
            step.result = StepResult::Loaded;
    } catch (const db::EngineError& error) {
        step.error = error;
    }
    if (step.result == StepResult::Loaded)
        s.gReportSQL = viewerReportSql(s.gCurrentId);
    else
        shown.restore(s);
    return step;
}

} // namespace app
