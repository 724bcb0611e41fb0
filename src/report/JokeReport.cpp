#include "report/JokeReport.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLength>

using namespace Qt::Literals::StringLiterals;

namespace report {
namespace {

// Marks the first block of a joke (its title), so pagination can keep the joke's head together.
constexpr int kJokeStart = QTextFormat::UserProperty + 1;

// DejaVu covers Greek and is embedded in PDFs as real text.
const QString kFamily = u"DejaVu Sans"_s;

QFont reportFont(qreal pointSize, bool bold = false, bool italic = false) {
    QFont font(kFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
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

// Where each page starts, in document coordinates. A page ends before the first line that does not
// fit; a joke whose title, category and first text line do not fit together starts a new page.
std::vector<qreal> pageStarts(const QTextDocument& doc, qreal pageHeight) {
    std::vector<qreal> starts{0.0};
    const auto fits = [&](qreal bottom) { return bottom - starts.back() <= pageHeight; };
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
            if (!fits(keepBottom) && top > starts.back())
                starts.push_back(top);
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = y + line.y();
            if (!fits(top + line.height()) && top > starts.back())
                starts.push_back(top);
        }
    }
    return starts;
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
    rulerBlock.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));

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

    // Laid out for this device, so fonts measure as they print.
    std::unique_ptr<QTextDocument> doc(body.clone());
    doc->documentLayout()->setPaintDevice(&device);
    doc->setTextWidth(bodyRect.width());
    const qreal docHeight = doc->documentLayout()->documentSize().height();
    const std::vector<qreal> starts = pageStarts(*doc, bodyRect.height());
    const int pageCount = int(starts.size());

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

        const qreal top = starts[i];
        const qreal end = i + 1 < pageCount ? starts[i + 1] : std::max(docHeight, top);
        painter.save();
        painter.translate(bodyRect.left(), bodyRect.top() - top);
        painter.setClipRect(QRectF(0, top, bodyRect.width(), std::min(end - top, bodyRect.height())));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        // Half a device pixel inside the page's band: a line that touches the band's edge belongs to
        // the neighbouring page and must not be drawn (clipped but present) on this one as well.
        context.clip = QRectF(0, top + 0.5, bodyRect.width(), std::max<qreal>(end - top - 1.0, 0.0));
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pageCount;
}

} // namespace report
