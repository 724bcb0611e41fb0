// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/ListingPreparation.h"

#include "forms/grid/FlexGridView.h"
#include "forms/grid/GridPicture.h"
#include "forms/grid/ListBoxView.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace forms {

namespace {

// What a listing of Greek jokes writes: the letters with their accents, final sigma, digits, the
// Latin letters of a stray word and the punctuation of titles. Each glyph is made once per font
// and size, and the first listing's paint made them while the reader waited.
const QString kListedLetters = u"ΑΆΒΓΔΕΈΖΗΉΘΙΊΪΚΛΜΝΞΟΌΠΡΣΤΥΎΫΦΧΨΩΏ αάβγδεέζηήθιίϊΐκλμνξοόπρσςτυύϋΰφχψωώ "
                               u"0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                               u".,;:·!?'\"()[]-–«»…%"_s;

// A grid and a category list holding those letters, drawn offscreen as the windows draw theirs.
void drawListing(qreal ratio) {
    FlexGridView grid;
    grid.setCols(2);
    grid.setRows(2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            grid.setRow(row);
            grid.setCol(col);
            grid.setText(kListedLetters);
        }
    }
    grid.resize(640, 120);
    ListBoxView categories;
    categories.AddItem(kListedLetters);
    categories.resize(640, 60);
    // The format of a window's pixels on the desktop, so that the glyphs are made as a window needs them.
    QImage pixels((QSizeF(640, 120) * ratio).toSize(), QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    grid.render(&pixels);
    categories.render(&pixels);
}

} // namespace

void prepareListingWindows(qreal ratio) {
    for (const QString& resource : {kBrowserPicture, kSearchPicture})
        gridPicture(resource, ratio);
    // Each step takes about 10 ms: a click or a key that comes between them is answered first.
    QTimer::singleShot(0, qApp, [ratio] { drawListing(ratio); });
}

} // namespace forms
