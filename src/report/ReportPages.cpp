#include "report/ReportPages.h"

#include "report/JokeReport.h"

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

// The blocks of one page, in document coordinates, from its first block on. Only this page's
// blocks are visited, so printing stays linear in the length of the report.
void drawBody(QPainter& painter, const QTextDocument& doc, int firstBlock, qreal top, qreal end, qreal width,
              qreal separatorPen) {
    // Half a point inside the page's band: a line that touches the band's edge belongs to the
    // neighbouring page and must not be drawn (clipped but present) on this one as well.
    const QRectF clip(0, top + 0.5, width, std::max<qreal>(end - top - 1.0, 0.0));
    for (QTextBlock block = doc.findBlockByNumber(firstBlock); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF rect = layout->boundingRect().translated(layout->position());
        if (rect.top() >= end)
            break;
        if (block.blockFormat().boolProperty(format::kSeparator)) {
            const qreal y = rect.center().y();
            if (y > clip.top() && y < clip.bottom()) {
                painter.setPen(QPen(QColor(160, 160, 160), separatorPen));
                painter.drawLine(QPointF(0, y), QPointF(width, y));
            }
            continue;
        }
        painter.setPen(Qt::black);
        layout->draw(&painter, QPointF(0, 0), {}, clip);
    }
}

} // namespace

ReportPages::ReportPages(std::unique_ptr<QTextDocument> body, const QPagedPaintDevice& device)
    : m_doc(std::move(body)) {
    // Laid out in points, not in printer dots: the layout's fixed-point coordinates overflow past
    // about 33 million units, which a long report reaches at printer resolution (2,400 pages at
    // 1200 dpi) but not in points. Design metrics keep the text as wide as it prints.
    static QImage pointDevice = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return image;
    }();
    const Frame frame(device);
    const qreal scaleX = device.logicalDpiX() / kLayoutDpi;
    const qreal scaleY = device.logicalDpiY() / kLayoutDpi;
    m_bodySize = QSizeF(frame.body.width() / scaleX, frame.body.height() / scaleY);
    QTextOption option = m_doc->defaultTextOption();
    option.setUseDesignMetrics(true);
    m_doc->setDefaultTextOption(option);
    m_doc->documentLayout()->setPaintDevice(&pointDevice);
    // The layout runs only as far as pagination reads it (see paginate).
    m_doc->setTextWidth(m_bodySize.width());
}

ReportPages::~ReportPages() = default;

int ReportPages::knownPages() const {
    return m_complete ? int(m_pages.size()) : int(m_pages.size()) - 1;
}

bool ReportPages::paginate(int page, int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    const int blocks = m_doc->blockCount();
    while (!m_complete) {
        if (page >= 0 && knownPages() > page)
            break;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            break;
        if (m_nextBlock >= blocks) {
            m_docHeight = m_doc->documentLayout()->documentSize().height();
            m_complete = true;
            break;
        }
        paginateBlock(m_nextBlock++);
    }
    return m_complete;
}

// A page ends before the first line that does not fit; a joke whose title, category and first text
// line do not fit together starts a new page.
void ReportPages::paginateBlock(int blockNumber) {
    QAbstractTextDocumentLayout* docLayout = m_doc->documentLayout();
    const QTextBlock block = m_doc->findBlockByNumber(blockNumber);
    const auto laidOut = [&](const QTextBlock& b) {
        docLayout->blockBoundingRect(b); // lays the document out up to b
        return b.layout();
    };
    const auto lineBottom = [](const QTextBlock& b, int line) {
        const QTextLine l = b.layout()->lineAt(line);
        return b.layout()->position().y() + l.y() + l.height();
    };
    const QTextLayout* layout = laidOut(block);
    const qreal y = layout->position().y();
    if (layout->lineCount() == 0)
        return;
    if (block.blockFormat().boolProperty(format::kJokeStart)) {
        qreal keepBottom = lineBottom(block, layout->lineCount() - 1);
        const QTextBlock category = block.next();
        const QTextBlock firstText = category.isValid() ? category.next() : QTextBlock();
        if (firstText.isValid() && laidOut(firstText)->lineCount() > 0)
            keepBottom = lineBottom(firstText, 0);
        else if (category.isValid() && laidOut(category)->lineCount() > 0)
            keepBottom = lineBottom(category, category.layout()->lineCount() - 1);
        const qreal top = y + layout->lineAt(0).y();
        if (!fits(keepBottom) && top > m_pages.back().top)
            m_pages.push_back({top, blockNumber});
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal top = y + line.y();
        if (!fits(top + line.height()) && top > m_pages.back().top)
            m_pages.push_back({top, blockNumber});
    }
}

void ReportPages::drawPage(QPainter& painter, const QPaintDevice& target, int index) const {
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
        size_t(index) + 1 < m_pages.size() ? m_pages[size_t(index) + 1].top : std::max(m_docHeight, top);
    painter.save();
    painter.translate(frame.body.topLeft());
    painter.scale(target.logicalDpiX() / kLayoutDpi, target.logicalDpiY() / kLayoutDpi);
    painter.translate(0, -top);
    painter.setClipRect(QRectF(0, top, m_bodySize.width(), std::min(end - top, m_bodySize.height())));
    drawBody(painter, *m_doc, m_pages[size_t(index)].firstBlock, top, end, m_bodySize.width(), 0.4);
    painter.restore();
}

} // namespace report
