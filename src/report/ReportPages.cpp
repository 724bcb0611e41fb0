// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/ReportPages.h"

#include "report/JokeReport.h"
#include "report/JokeSource.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

using namespace Qt::Literals::StringLiterals;

namespace report {
namespace format {

QFont reportFont(qreal pointSize, bool bold, bool italic) {
    QFont font(u"DejaVu Sans"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace format

namespace {

// The resolution the body is laid out at: points.
constexpr qreal kLayoutDpi = 72.0;

qreal mm(const QPaintDevice& device, qreal millimetres) {
    return millimetres * device.logicalDpiY() / 25.4;
}

// The page's frame on a device: title band at the top, page number band at the bottom.
struct Frame {
    QFont titleFont = format::reportFont(14, true);
    QFont footerFont = format::reportFont(9);
    qreal titleHeight, footerTextHeight, gap;
    QRectF page, body;

    explicit Frame(const QPaintDevice& device) {
        const QFontMetricsF titleMetrics(titleFont, &device);
        const QFontMetricsF footerMetrics(footerFont, &device);
        page = QRectF(0, 0, device.width(), device.height());
        gap = mm(device, 4);
        titleHeight = titleMetrics.height();
        footerTextHeight = footerMetrics.height();
        const qreal headerHeight = titleHeight + gap;
        const qreal footerHeight = footerTextHeight + gap;
        body = QRectF(0, headerHeight, page.width(), page.height() - headerHeight - footerHeight);
    }
};

// Jokes are laid out in runs of this many, and a few runs are kept: a few pages' worth, for paging
// back and forth in a preview.
constexpr int kRunJokes = 64;
constexpr size_t kKeptRuns = 4;

// Laid out in points, not in printer dots: the layout's fixed-point coordinates overflow past about
// 33 million units, which a long report reaches at printer resolution but not in points.
QPaintDevice* pointDevice() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return i;
    }();
    return &image;
}

// The room for the body on the device's pages, in points: all that pagination depends on.
QSizeF bodySize(const QPaintDevice& device) {
    const Frame frame(device);
    const qreal scaleX = device.logicalDpiX() / kLayoutDpi;
    const qreal scaleY = device.logicalDpiY() / kLayoutDpi;
    return QSizeF(frame.body.width() / scaleX, frame.body.height() / scaleY);
}

} // namespace

ReportPages::ReportPages(JokeSource& jokes, const QPagedPaintDevice& device)
    : m_jokes(jokes), m_bodySize(bodySize(device)) {}

ReportPages::~ReportPages() = default;

int ReportPages::knownPages() const {
    return m_complete ? int(m_pages.size()) : int(m_pages.size()) - 1;
}

// A run's document holds the separator before it and the one after it, so that its blocks are laid
// out with the same margins as in one document of the whole report; the layout's coordinates are
// fixed-point, so moving the run to its place in the report moves every line exactly.
const ReportPages::LaidOut* ReportPages::laidOut(int run) {
    for (auto it = m_recent.begin(); it != m_recent.end(); ++it)
        if (it->run == run) {
            m_recent.splice(m_recent.begin(), m_recent, it);
            return &m_recent.front();
        }
    if (run < 0 || size_t(run) >= m_starts.size())
        return nullptr;
    std::vector<db::JokeRow> rows;
    const int first = run * kRunJokes;
    const int last = std::min(first + kRunJokes, m_jokes.size());
    for (int i = first; i < last; ++i) {
        std::optional<db::JokeRow> row = m_jokes.row(i);
        if (!row)
            break;
        rows.push_back(std::move(*row));
    }
    if (rows.empty())
        return nullptr;
    auto doc = BuildJokeReport(rows, {run > 0, true});
    QTextOption option = doc->defaultTextOption();
    // Design metrics keep the text as wide as it prints.
    option.setUseDesignMetrics(true);
    doc->setDefaultTextOption(option);
    doc->documentLayout()->setPaintDevice(pointDevice());
    doc->setTextWidth(m_bodySize.width());
    doc->documentLayout()->blockBoundingRect(doc->lastBlock()); // lays the whole run out
    const qreal shift = m_starts[size_t(run)] - doc->firstBlock().layout()->position().y();
    m_recent.push_front({run, std::move(doc), shift});
    if (m_recent.size() > kKeptRuns)
        m_recent.pop_back();
    return &m_recent.front();
}

bool ReportPages::fits(const QPagedPaintDevice& device) const {
    const QSizeF size = bodySize(device);
    return size.width() == m_bodySize.width() && size.height() == m_bodySize.height();
}

int ReportPages::print(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    paginate();
    const int pageCount = knownPages();
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !device.newPage())
            break;
        drawPage(painter, device, i);
    }
    painter.end();
    return pageCount;
}

bool ReportPages::paginate(int page, int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    while (!m_complete) {
        if (page >= 0 && knownPages() > page)
            break;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
        const LaidOut* run = laidOut(m_nextRun);
        if (!run) {
            m_complete = true;
            break;
        }
        paginateRun(*run);
    }
    return m_complete;
}

// A page ends before the first line that does not fit; a joke whose title, category and first text
// line do not fit together starts a new page.
void ReportPages::paginateRun(const LaidOut& run) {
    const QTextDocument& doc = *run.doc;
    const auto lineBottom = [&](const QTextBlock& b, int line) {
        const QTextLine l = b.layout()->lineAt(line);
        return run.shift + b.layout()->position().y() + l.y() + l.height();
    };
    const QTextBlock after = doc.lastBlock(); // the next run's separator
    for (QTextBlock block = doc.firstBlock(); block.isValid() && block != after; block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() == 0)
            continue;
        const qreal y = run.shift + layout->position().y();
        if (block.blockFormat().boolProperty(format::kJokeStart)) {
            qreal keepBottom = lineBottom(block, layout->lineCount() - 1);
            const QTextBlock category = block.next();
            const QTextBlock firstText = category.isValid() ? category.next() : QTextBlock();
            if (firstText.isValid() && firstText != after && firstText.layout()->lineCount() > 0)
                keepBottom = lineBottom(firstText, 0);
            else if (category.isValid() && category != after && category.layout()->lineCount() > 0)
                keepBottom = lineBottom(category, category.layout()->lineCount() - 1);
            const qreal top = y + layout->lineAt(0).y();
            if (!fits(keepBottom) && top > m_pages.back().top)
                m_pages.push_back({top, run.run, block.blockNumber()});
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = y + line.y();
            if (!fits(top + line.height()) && top > m_pages.back().top)
                m_pages.push_back({top, run.run, block.blockNumber()});
        }
        m_end = run.shift + doc.documentLayout()->blockBoundingRect(block).bottom();
    }
    m_starts.push_back(run.shift + after.layout()->position().y());
    ++m_nextRun;
}

// The blocks of one page, from its first block on, in the report's coordinates. Only this page's
// runs are visited, so printing stays linear in the length of the report.
void ReportPages::drawBody(QPainter& painter, const Page& page, qreal end, qreal separatorPen) {
    const qreal width = m_bodySize.width();
    // Half a point inside the page's band: a line that touches the band's edge belongs to the
    // neighbouring page and must not be drawn (clipped but present) on this one as well.
    const QRectF clip(0, page.top + 0.5, width, std::max<qreal>(end - page.top - 1.0, 0.0));
    for (int r = page.run;; ++r) {
        const LaidOut* run = laidOut(r);
        if (!run)
            return;
        const QTextDocument& doc = *run->doc;
        const QTextBlock after = doc.lastBlock();
        for (QTextBlock block = doc.findBlockByNumber(r == page.run ? page.block : 0);
             block.isValid() && block != after; block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QRectF rect =
                layout->boundingRect().translated(layout->position()).translated(0, run->shift);
            if (rect.top() >= end)
                return;
            if (block.blockFormat().boolProperty(format::kSeparator)) {
                const qreal y = rect.center().y();
                if (y > clip.top() && y < clip.bottom()) {
                    painter.setPen(QPen(QColor(160, 160, 160), separatorPen));
                    painter.drawLine(QPointF(0, y), QPointF(width, y));
                }
                continue;
            }
            painter.setPen(Qt::black);
            // Line by line: QTextLayout::draw also draws the last line above its clip, which the
            // page's clip hides on paper but a PDF keeps as text.
            const QPointF at = layout->position() + QPointF(0, run->shift);
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const qreal top = at.y() + line.y();
                if (top + line.height() > clip.top() && top < clip.bottom())
                    line.draw(&painter, at);
            }
        }
    }
}

void ReportPages::drawPage(QPainter& painter, const QPaintDevice& target, int index) {
    if (index < 0 || index >= knownPages())
        return;
    const Frame frame(target);
    painter.setPen(Qt::black);
    painter.setFont(frame.titleFont);
    painter.drawText(QRectF(0, 0, frame.page.width(), frame.titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                     ReportTitle());
    painter.setPen(QPen(Qt::black, mm(target, 0.2)));
    const qreal ruleY = frame.titleHeight + frame.gap / 4;
    painter.drawLine(QPointF(0, ruleY), QPointF(frame.page.width(), ruleY));
    painter.setFont(frame.footerFont);
    const QString number =
        m_complete ? u"Σελίδα %1 από %2"_s.arg(index + 1).arg(m_pages.size()) : u"Σελίδα %1"_s.arg(index + 1);
    painter.drawText(
        QRectF(0, frame.page.height() - frame.footerTextHeight, frame.page.width(), frame.footerTextHeight),
        Qt::AlignHCenter | Qt::AlignBottom, number);

    const qreal top = m_pages[size_t(index)].top;
    const qreal end =
        size_t(index) + 1 < m_pages.size() ? m_pages[size_t(index) + 1].top : std::max(m_end, top);
    painter.save();
    painter.translate(frame.body.topLeft());
    painter.scale(target.logicalDpiX() / kLayoutDpi, target.logicalDpiY() / kLayoutDpi);
    painter.translate(0, -top);
    painter.setClipRect(QRectF(0, top, m_bodySize.width(), std::min(end - top, m_bodySize.height())));
    drawBody(painter, m_pages[size_t(index)], end, 0.4);
    painter.restore();
}

} // namespace report
