#pragma once

#include "report/JokeRow.h"

#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace report {

// The title printed at the top of every page, blanks included.
QString ReportTitle();

// The body of the report: for each row, in the given order, its title, its category and its full
// text with the text's own line breaks. Pages, title and page numbers are added when printing.
std::unique_ptr<QTextDocument> BuildJokeReport(const std::vector<JokeRow>& rows);

// Paints the report on a printer, a PDF writer or a preview: every page carries the title at the
// top and "Σελίδα n από N" at the bottom. Pages break between lines; a joke's title, category and
// first line of text are never split across pages. Returns the number of pages, 0 if the device
// could not be painted on.
int PrintJokeReport(const QTextDocument& body, QPagedPaintDevice& device);

} // namespace report
