// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/ListedIds.h"
#include "db/Engine.h"
#include "forms/shared/Form.h"
#include "sound/PlayState.h"
#include "sound/Voice.h"
#include "sound/WavePlayer.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPainter;
class QPushButton;

namespace forms {

class ClickLabel;
class FlexGridView;
class LineWidget;
class ListBoxView;
class SoundSpot;

// A window that hosts the result grid: the category browser and the word search. The grid, its
// companion list of ids, the sound and print images and the player are made here; the window
// places them. LoadGrid, m_grid_Click and m_grid_DblClick are the same in both windows except for
// the width of the category column.
class GridForm : public Form {
    Q_OBJECT
public:
    // Public, as the original declared them: the window's own variables, which the category browser
    // and the word search write and the shared listing and print image read.
    QString p_sWhere;
    QString sOrder;
    qint16 b_process = 0;
    // The window's flag of a recording or reading it started, set and signalled by the sound code.
    sound::PlayState iSound;

    // An error the window has just shown (justShown) is not shown again by this listing.
    void LoadGrid(const std::optional<db::EngineError>& justShown = std::nullopt);
    void m_grid_Click();
    void m_grid_DblClick();
    void imgSound_Click();
    void imgPrint_Click();
    void cmdNext_Click();
    void cmdOK_Click();

protected:
    // Made here, placed by the category browser and the word search.
    FlexGridView* m_grid;
    ListBoxView* mList;
    SoundSpot* soundSpot; // holds imgSound and lineSound
    ClickLabel* imgSound;
    std::array<LineWidget*, 2> lineSound;
    ClickLabel* imgPrint;
    QPushButton* cmdNext;
    QPushButton* cmdOK;
    std::unique_ptr<sound::WavePlayer> MMSound = sound::newWavePlayer();
    // Reads a joke without a recording aloud, where MMSound would play one.
    std::unique_ptr<sound::VoiceReading> speech = sound::voice().newReading();

    // The jokes LoadGrid lists; p_sWhere, which the print statement reads, is made from it.
    void setListing(const db::Listing& listing);

    // categoryColWidth in twips; background is the window's picture (":/velmora/..."), a light one
    // whatever the desktop's theme, and ink the colour of the texts written on it.
    GridForm(int categoryColWidth, const QString& background, QColor ink, QWidget* parent);
    // The row under the grid: sound and print images at the left, ">" and "Επιστροφή" at the right.
    QHBoxLayout* bottomRow();
    // Tab goes from the window's own last widget to the grid and on along the bottom row.
    void tabOrderFrom(QWidget* last);
    // Once the window's layout is set: the window opens with the grid at `gridSize`, the original's,
    // and may shrink it to a third of that height on a small screen, so that the window's commands
    // stay on the screen.
    void sizeGrid(QSize gridSize);
    // Names and descriptions of the shared controls for screen readers; gridHint is the window's
    // own hint above the grid.
    void describeGridControls(const QString& gridHint);

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // The word whose places the viewer marks; the browser has none.
    virtual QString searchWord() const { return QString(); }

    // Set by a window that lists at every key: an error just shown is not shown again until the
    // listing succeeds or fails otherwise.
    bool quietRepeats = false;

private:
    // Stops the window's recording and its reading.
    void stopSound();
    // No row listed: the list of ids, gIdList and the grid emptied.
    void clearListing();
    // The grid's header row and columns, for rows jokes.
    void setUpGrid(int rows);
    // The window's size in device pixels.
    QSize pixelSize() const;
    // Whether the picture at the window's size and scale is made.
    bool backgroundFits() const;
    // Makes it.
    void stretchBackground();
    // The picture stretched over the whole window, onto painter.
    void drawPicture(QPainter& painter) const;

    db::Listing m_listing = db::Listing::jokes();
    const int m_categoryColWidth;
    app::ListingErrors m_errors;
    const QString m_background;
    QPixmap m_backgroundPixels; // the picture at the window's size, kept until that changes
    QTimer m_stretch;           // makes the copy once the window is back in the event loop
    const QColor m_ink;
};

} // namespace forms
