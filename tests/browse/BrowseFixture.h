// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

struct Joke {
    int id;
    QString titlos;
    QString category;
    QString perigrafi;
    QString soundFile;
};

// A collection written to disk by the program's collection writer; a null text is stored as Null.
void writeCollection(const QString& path, const std::vector<Joke>& jokes);

// n jokes; the one listed in row k has id firstId + k - 1, title "Τίτλος k", category
// "Κατηγορία 0000k", text "κείμενο k" and recording "jokek".
std::vector<Joke> numberedJokes(int n, int firstId = 1);

// Changes a collection behind the reader's back.
void execSql(const QString& path, const QString& sql);

// Every test double, a recording player factory, and a collection on disk at gDBPath; state as
// start-up leaves it with the sound disc found on E: (so no window gives the sounds notice).
class BrowseFixture {
public:
    explicit BrowseFixture(const std::vector<Joke>& jokes);

    TestSeams seams;
    RecordingWavePlayers players;
    QTemporaryDir folder;
    QString dbPath;
};

namespace forms {
class FlexGridView;
} // namespace forms
class frmResults;

// The reader's mouse on the grid: row is the grid's row number (1 = first joke).
void clickRow(forms::FlexGridView& grid, int row);
void doubleClickRow(forms::FlexGridView& grid, int row);
// Opens the word search over the collection, double-clicks the row and runs check on the viewer
// while it is open. The search window's player is player 1, the viewer's player 2.
void withViewerAt(BrowseFixture& f, int row, const std::function<void(frmResults&)>& check);
// The texts of a column over the data rows.
QStringList gridColumn(const forms::FlexGridView& grid, int col);
