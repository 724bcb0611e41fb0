// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/Collection.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Every test double, a recording player factory, and a collection on disk at gDBPath; state as
// start-up leaves it with the sound disc found on E: (so no window gives the sounds notice).
class BrowseFixture {
public:
    explicit BrowseFixture(const std::vector<Joke>& jokes);

    TestSeams seams;
    RecordingWavePlayers players;
    Collection collection;
    QString dbPath;
};

namespace forms {
class FlexGridView;
class GridForm;
} // namespace forms
class QWidget;
class frmResults;

// The two windows with a grid of jokes, loaded and shown.
enum class GridWindow { Browser, Search };
std::unique_ptr<forms::GridForm> openGridWindow(GridWindow which);

// The reader's mouse on the grid: row is the grid's row number (1 = first joke).
void clickRow(forms::FlexGridView& grid, int row);
void doubleClickRow(forms::FlexGridView& grid, int row);
// Opens the word search over the collection, double-clicks the row and runs check on the viewer
// while it is open. The search window's player is player 1, the viewer's player 2.
void withViewerAt(BrowseFixture& f, int row, const std::function<void(frmResults&)>& check);
// Presses the window's print image and gives the ids of the rows its print statement selects, in the
// order the report prints them.
QList<int> printedIds(BrowseFixture& f, forms::GridForm& w);
// What a click on the window's sound image does now, as the reader hears the image named: true when
// it stops the window's recording or reading, false when it plays the joke.
bool soundImageStops(QWidget& window);
// The window of that object name ("frmLogin", ..., "HelpWindow"), made and loaded as the program
// opens it, with an error, a print statement and a joke in the state for those that show them.
std::unique_ptr<QWidget> newWindow(const QString& name);
// Every window newWindow makes.
QStringList windowNames();
// The texts of a column over the data rows.
QStringList gridColumn(const forms::FlexGridView& grid, int col);
