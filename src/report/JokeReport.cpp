// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/JokeReport.h"

#include "db/Engine.h"
#include "report/JokeSource.h"
#include "report/ReportPages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace report {
namespace {

using format::reportFont;

// Greek needs at most two marks on a letter (tonos and dialytika); a longer stack of combining marks
// would be drawn over the lines above it, so only the first few of each stack are printed.
constexpr int kMarksPerLetter = 4;

QString withShortStacks(const QString& text) {
    QString out;
    out.reserve(text.size());
    int stacked = 0;
    for (const QChar c : text) {
        const bool mark = c.isMark();
        stacked = mark ? stacked + 1 : 0;
        if (stacked <= kMarksPerLetter)
            out.append(c);
    }
    return out;
}

// Jet text may carry CR LF or lone CR line ends; each becomes one line of the report.
QString normalizedText(const QString& text) {
    QString out = withShortStacks(text);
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

std::unique_ptr<QTextDocument> BuildJokeReport(const std::vector<db::JokeRow>& rows, RunEdges edges) {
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
    // The document's first block becomes its first separator or its first title.
    bool firstBlock = true;
    const auto separator = [&] {
        if (firstBlock) {
            // As a separator after a joke's text would be, in the text's characters.
            cursor.setBlockFormat(rulerBlock);
            cursor.setBlockCharFormat(textChars);
            firstBlock = false;
        } else {
            cursor.insertBlock(rulerBlock);
        }
    };
    if (edges.separatorBefore)
        separator();
    bool firstRow = true;
    for (const db::JokeRow& row : rows) {
        if (!firstRow)
            separator();
        firstRow = false;
        QTextBlockFormat titleBlock;
        titleBlock.setProperty(format::kJokeStart, true);
        if (firstBlock) {
            cursor.setBlockFormat(titleBlock);
            cursor.setBlockCharFormat(titleChars);
            firstBlock = false;
        } else {
            cursor.insertBlock(titleBlock, titleChars);
        }
        cursor.insertText(withShortStacks(db::AsText(row.titlos).trimmed()), titleChars);
        cursor.insertBlock(categoryBlock, categoryChars);
        cursor.insertText(u"Κατηγορία: "_s + withShortStacks(db::AsText(row.category).trimmed()),
                          categoryChars);
        cursor.insertBlock(textBlock, textChars);
        cursor.insertText(normalizedText(db::AsText(row.perigrafi)), textChars);
    }
    if (edges.separatorAfter)
        separator();
    return doc;
}

int PrintJokeReport(JokeSource& jokes, QPagedPaintDevice& device) {
    ReportPages pages(jokes, device);
    return pages.print(device);
}

} // namespace report
