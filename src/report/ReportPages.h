// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QSizeF>
#include <QTextFormat>

#include <list>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace report {

class JokeSource;

// The pages of a report for one page geometry. The jokes are laid out in points a short run at a
// time, each line exactly where it would stand in one document of the whole report, and only when
// a page that shows them is counted or drawn: the first pages are ready long before the last one is
// known, and only the last few runs laid out are kept. Pages break between lines; a joke's title,
// category and first line of text are never split across pages.
class ReportPages {
public:
    // The jokes are read as pages need them and must outlive the pages; the geometry is the
    // device's (page size, margins, resolution).
    ReportPages(JokeSource& jokes, const QPagedPaintDevice& device);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // Paginates on until the page with index `page` is known or the report ends, for at most
    // budgetMs milliseconds when budgetMs >= 0. Returns complete().
    bool paginate(int page = -1, int budgetMs = -1);
    bool complete() const { return m_complete; }
    // Pages whose extent is known: all of them once complete.
    int knownPages() const;

    // Whether the pages are those of the device's page geometry, as pages made for it would be.
    bool fits(const QPagedPaintDevice& device) const;
    // Counts the pages not counted yet and paints every page on the device, which fits(). Returns
    // the number of pages, 0 if the device could not be painted on.
    int print(QPagedPaintDevice& device);

    // Draws a known page on the painter's device, in that device's coordinates: the title at the
    // top and "Σελίδα n από N" at the bottom ("Σελίδα n" while N is not known yet), the body scaled
    // from points.
    void drawPage(QPainter& painter, const QPaintDevice& target, int index);

private:
    // Where a page starts: its top in the report's points, the run and the block of that run's
    // document that the page's first line belongs to.
    struct Page {
        qreal top;
        int run;
        int block;
    };
    // A run of jokes laid out on its own: the separator before it (but the first), its jokes, and
    // the separator after it, which only tells where the next run's separator stands.
    struct LaidOut {
        int run;
        std::unique_ptr<QTextDocument> doc;
        qreal shift; // from the document's coordinates to the report's
    };
    bool fits(qreal bottom) const { return bottom - m_pages.back().top <= m_bodySize.height(); }
    // The run laid out, placed in the report; nullptr past the last joke. Its place is known once
    // every run before it has been paginated.
    const LaidOut* laidOut(int run);
    void paginateRun(const LaidOut& run);
    void drawBody(QPainter& painter, const Page& page, qreal end, qreal separatorPen);

    JokeSource& m_jokes;
    QSizeF m_bodySize; // in points
    std::vector<Page> m_pages{{0.0, 0, 0}};
    // For each run paginated so far and the one after it: where its document's first block stands
    // in the report.
    std::vector<qreal> m_starts{0.0};
    int m_nextRun = 0;
    bool m_complete = false;
    qreal m_end = 0;             // the bottom of the last line, once complete
    std::list<LaidOut> m_recent; // most recently used first
};

// The fonts and marks the report's body and pages share.
namespace format {
// Marks the first block of a joke (its title), so pagination can keep the joke's head together.
inline constexpr int kJokeStart = QTextFormat::UserProperty + 1;
// Marks the empty block between two jokes, drawn as a thin line.
inline constexpr int kSeparator = QTextFormat::UserProperty + 2;
// DejaVu covers Greek and is embedded in PDFs as real text; unhinted, so that glyph widths measured
// at one resolution hold at any other.
QFont reportFont(qreal pointSize, bool bold = false, bool italic = false);
} // namespace format

} // namespace report
