// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace pdftest {
namespace {

// Waits up to 60000 ms. A timeout, crash or non-zero exit code logs the tool's stderr and returns
// an empty string, so callers see no text rather than an error.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdfPath) {
    // "-" sends the extracted text to standard output, which run captures.
    return run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdfPath, u"-"_s});
}

QStringList pdfPages(const QString& pdfPath) {
    // Splitting "a\fb\f" gives "a", "b" and an empty piece, which the check below drops. Empty
    // output leaves a single empty piece and so yields no pages at all.
    QStringList pages = pdfText(pdfPath).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdfPath) {
    // -bbox writes HTML with a page element per page and a word element carrying each word's box.
    const QString html = run(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, pdfPath, u"-"_s});
    // The regex matches either the opening of a page element or a whole word element. The page
    // counter starts at -1, so words on the first page get page 0.
    static const QRegularExpression tag(u"<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    QList<PdfWord> words;
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0) == u"<page "_s) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        QString text = match.captured(5);
        // &amp; is undone last, so "&amp;lt;" becomes the text "&lt;" and not "<".
        text.replace(u"&quot;"_s, u"\""_s).replace(u"&apos;"_s, u"'"_s);
        text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        words.append({page, QRectF(topLeft, bottomRight), text});
    }
    return words;
}

QString pdfFonts(const QString& pdfPath) {
    // pdffonts' output is returned as it stands, as a single string.
    return run(u"pdffonts"_s, {pdfPath});
}

} // namespace pdftest
