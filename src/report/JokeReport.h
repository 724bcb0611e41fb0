// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/JokeRow.h"

#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace report {

class JokeSource;

// The title printed at the top of every page, blanks included.
QString ReportTitle();

// Where a run of rows sits in its report: the separators drawn before its first row and after its
// last, which a run in the middle of a report shares with its neighbours.
struct RunEdges {
    bool separatorBefore = false;
    bool separatorAfter = false;
};

// The body of a run of the report: for each row, in the given order, its title, its category and
// its full text with the text's own line breaks, a separator between two rows. Pages, title and
// page numbers are added when printing.
std::unique_ptr<QTextDocument> BuildJokeReport(const std::vector<db::JokeRow>& rows, RunEdges edges = {});

// Paints the report on a printer, a PDF writer or a preview: every page carries the title at the
// top and "Σελίδα n από N" at the bottom. Pages break between lines; a joke's title, category and
// first line of text are never split across pages. The jokes are read twice, once to count the
// pages and once to paint them, and only a few are held at a time. Returns the number of pages, 0
// if the device could not be painted on.
int PrintJokeReport(JokeSource& jokes, QPagedPaintDevice& device);

} // namespace report
