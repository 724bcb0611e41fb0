#include "report/JokeReport.h"

#include "report/ReportPages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace report {
namespace {

using format::reportFont;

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
    rulerBlock.setProperty(format::kSeparator, true);

    QTextCursor cursor(doc.get());
    bool first = true;
    for (const JokeRow& row : rows) {
        QTextBlockFormat titleBlock;
        titleBlock.setProperty(format::kJokeStart, true);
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
    ReportPages pages(std::unique_ptr<QTextDocument>(body.clone()), device);
    pages.paginate();
    const int pageCount = pages.knownPages();
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !device.newPage())
            break;
        pages.drawPage(painter, device, i);
    }
    painter.end();
    return pageCount;
}

} // namespace report
