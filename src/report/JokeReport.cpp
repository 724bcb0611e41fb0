#include "report/JokeReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

using namespace Qt::Literals::StringLiterals;

namespace report {
namespace {

// Marks the first block of a joke (its title), so pagination can keep the joke's head together.
constexpr int kJokeStart = QTextFormat::UserProperty + 1;
// Marks the empty block between two jokes, drawn as a thin line.
constexpr int kSeparator = QTextFormat::UserProperty + 2;

// DejaVu covers Greek and is embedded in PDFs as real text.
const QString kFamily = u"DejaVu Sans"_s;

// The resolution the body is laid out at: points.
constexpr qreal kLayoutDpi = 72.0;

QFont reportFont(qreal pointSize, bool bold = false, bool italic = false) {
    QFont font(kFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Unhinted, so that glyph widths measured at one resolution hold at any other.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Jet text may carry CR LF or lone CR line ends; each becomes one line of the report.
QString normalizedText(const QString& text) {
    QString out = text;
    out.replace(u"\r\n"_s, u"\n"_s);
    out.replace(u'\r', u'\n');
    // Trailing blank lines and blanks would only push the next joke down.
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}

qreal mm(const QPaintDevice& device, qreal millimetres) {
    return millimetres * device.logicalDpiY() / 25.4;
}

// A page of the body: where it starts in document coordinates and the block its first line is in.
struct Page {
    qreal top;
    int firstBlock;
};

// A page ends before the first line that does not fit; a joke whose title, category and first text
// line do not fit together starts a new page.
std::vector<Page> paginate(const QTextDocument& doc, qreal pageHeight) {
    std::vector<Page> pages{{0.0, 0}};
    const auto fits = [&](qreal bottom) { return bottom - pages.back().top <= pageHeight; };
    const auto lineBottom = [](const QTextBlock& block, int line) {
        const QTextLine l = block.layout()->lineAt(line);
        return block.layout()->position().y() + l.y() + l.height();
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const qreal y = layout->position().y();
        if (layout->lineCount() == 0)
            continue;
        if (block.blockFormat().boolProperty(kJokeStart)) {
            qreal keepBottom = lineBottom(block, layout->lineCount() - 1);
            const QTextBlock category = block.next();
            const QTextBlock firstText = category.isValid() ? category.next() : QTextBlock();
            if (firstText.isValid() && firstText.layout()->lineCount() > 0)
                keepBottom = lineBottom(firstText, 0);
            else if (category.isValid() && category.layout()->lineCount() > 0)
                keepBottom = lineBottom(category, category.layout()->lineCount() - 1);
            const qreal top = y + layout->lineAt(0).y();
            if (!fits(keepBottom) && top > pages.back().top)
                pages.push_back({top, block.blockNumber()});
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = y + line.y();
            if (!fits(top + line.height()) && top > pages.back().top)
                pages.push_back({top, block.blockNumber()});
        }
    }
    return pages;
}

// Draws the blocks of one page, in document coordinates, from its first block on. Only this page's
// blocks are visited, so printing stays linear in the length of the report.
void drawBody(QPainter& painter, const QTextDocument& doc, const Page& page, qreal end, qreal width,
              qreal separatorPen) {
    // Half a point inside the page's band: a line that touches the band's edge belongs to the
    // neighbouring page and must not be drawn (clipped but present) on this one as well.
    const QRectF clip(0, page.top + 0.5, width, std::max<qreal>(end - page.top - 1.0, 0.0));
    for (QTextBlock block = doc.findBlockByNumber(page.firstBlock); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF rect = layout->boundingRect().translated(layout->position());
        if (rect.top() >= end)
            break;
        if (block.blockFormat().boolProperty(kSeparator)) {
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

QString ReportTitle() {
    return u" Εκτύπωση ανεκδότου  "_s;
}

std::unique_ptr<QTextDocument> BuildJokeReport(const std::vector<JokeRow>& rows) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(reportFont(11));
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);

    QTextCharFormat titleChars;
    titleChars.setFont(reportFont(13, true));
    QTextCharFormat categoryChars;
    categoryChars.setFont(reportFont(10, false, true));
    categoryChars.setForeground(QColor(90, 90, 90));
    QTextCharFormat textChars;
    textChars.setFont(reportFont(11));

    QTextBlockFormat categoryBlock;
    categoryBlock.setBottomMargin(6);
    QTextBlockFormat textBlock;
    QTextBlockFormat rulerBlock;
    rulerBlock.setTopMargin(8);
    rulerBlock.setBottomMargin(8);
    rulerBlock.setProperty(kSeparator, true);

    QTextCursor cursor(doc.get());
    bool first = true;
    for (const JokeRow& row : rows) {
        QTextBlockFormat titleBlock;
        titleBlock.setProperty(kJokeStart, true);
        if (first) {
            cursor.setBlockFormat(titleBlock);
            cursor.setBlockCharFormat(titleChars);
            first = false;
        } else {
            cursor.insertBlock(rulerBlock);
            cursor.insertBlock(titleBlock, titleChars);
        }
        cursor.insertText(row.titlos.trimmed(), titleChars);
        cursor.insertBlock(categoryBlock, categoryChars);
        cursor.insertText(u"Κατηγορία: "_s + row.category.trimmed(), categoryChars);
        cursor.insertBlock(textBlock, textChars);
        cursor.insertText(normalizedText(row.perigrafi), textChars);
    }
    return doc;
}

int PrintJokeReport(const QTextDocument& body, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return 0;

    const QFont titleFont = reportFont(14, true);
    const QFont footerFont = reportFont(9);
    const QFontMetricsF titleMetrics(titleFont, &device);
    const QFontMetricsF footerMetrics(footerFont, &device);
    const QRectF page(0, 0, device.width(), device.height());
    const qreal gap = mm(device, 4);
    const qreal headerHeight = titleMetrics.height() + gap;
    const qreal footerHeight = footerMetrics.height() + gap;
    const QRectF bodyRect(0, headerHeight, page.width(), page.height() - headerHeight - footerHeight);

    // Laid out in points, not in printer dots: the layout's fixed-point coordinates overflow past
    // about 33 million units, which a long report reaches at printer resolution (2,400 pages at
    // 1200 dpi) but not in points. Design metrics keep the text as wide as it prints.
    QImage pointDevice(1, 1, QImage::Format_RGB32);
    pointDevice.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    pointDevice.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
    const qreal scaleX = device.logicalDpiX() / kLayoutDpi;
    const qreal scaleY = device.logicalDpiY() / kLayoutDpi;
    const QSizeF bodySize(bodyRect.width() / scaleX, bodyRect.height() / scaleY);
    std::unique_ptr<QTextDocument> doc(body.clone());
    QTextOption option = doc->defaultTextOption();
    option.setUseDesignMetrics(true);
    doc->setDefaultTextOption(option);
    doc->documentLayout()->setPaintDevice(&pointDevice);
    doc->setTextWidth(bodySize.width());
    const qreal docHeight = doc->documentLayout()->documentSize().height();
    const std::vector<Page> pages = paginate(*doc, bodySize.height());
    const int pageCount = int(pages.size());

    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !device.newPage())
            break;
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        painter.drawText(QRectF(0, 0, page.width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                         ReportTitle());
        painter.setPen(QPen(Qt::black, mm(device, 0.2)));
        const qreal ruleY = titleMetrics.height() + gap / 4;
        painter.drawLine(QPointF(0, ruleY), QPointF(page.width(), ruleY));
        painter.setFont(footerFont);
        painter.drawText(
            QRectF(0, page.height() - footerMetrics.height(), page.width(), footerMetrics.height()),
            Qt::AlignHCenter | Qt::AlignBottom, u"Σελίδα %1 από %2"_s.arg(i + 1).arg(pageCount));

        const qreal top = pages[i].top;
        const qreal end = i + 1 < pageCount ? pages[i + 1].top : std::max(docHeight, top);
        painter.save();
        painter.translate(bodyRect.topLeft());
        painter.scale(scaleX, scaleY);
        painter.translate(0, -top);
        painter.setClipRect(QRectF(0, top, bodySize.width(), std::min(end - top, bodySize.height())));
        drawBody(painter, *doc, pages[i], end, bodySize.width(), 0.4);
        painter.restore();
    }
    painter.end();
    return pageCount;
}

} // namespace report
