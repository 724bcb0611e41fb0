#pragma once

#include <QFont>
#include <QSizeF>
#include <QTextFormat>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace report {

// The pages of a report for one page geometry. The body is laid out in points only as far as the
// pages asked for, and paginated as it goes: the first pages are ready long before the last one is
// known. Pages break between lines; a joke's title, category and first line of text are never
// split across pages.
class ReportPages {
public:
    // body becomes the laid-out copy; the geometry is the device's (page size, margins, resolution).
    ReportPages(std::unique_ptr<QTextDocument> body, const QPagedPaintDevice& device);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // Paginates on until the page with index `page` is known or the report ends, for at most
    // budgetMs milliseconds when budgetMs >= 0. Returns complete().
    bool paginate(int page = -1, int budgetMs = -1);
    bool complete() const { return m_complete; }
    // Pages whose extent is known: all of them once complete.
    int knownPages() const;

    // Draws a known page on the painter's device, in that device's coordinates: the title at the
    // top and "Σελίδα n από N" at the bottom ("Σελίδα n" while N is not known yet), the body scaled
    // from points.
    void drawPage(QPainter& painter, const QPaintDevice& target, int index) const;

private:
    struct Page {
        qreal top;
        int firstBlock;
    };
    bool fits(qreal bottom) const { return bottom - m_pages.back().top <= m_bodySize.height(); }
    void paginateBlock(int blockNumber);

    std::unique_ptr<QTextDocument> m_doc;
    QSizeF m_bodySize; // in points
    std::vector<Page> m_pages{{0.0, 0}};
    int m_nextBlock = 0;
    bool m_complete = false;
    qreal m_docHeight = 0;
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
