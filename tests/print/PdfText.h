// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reading printed reports back as a reader's tools see them (poppler-utils).
namespace pdftest {

// The text of a PDF as pdftotext extracts it, in UTF-8; pages end with a form feed.
QString pdfText(const QString& pdfPath);
// The text of each page.
QStringList pdfPages(const QString& pdfPath);
// A word as pdftotext places it: its page (from 0), its box in points from the page's top left, and
// its text.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
// Every word of the PDF with its box, in reading order.
QList<PdfWord> pdfWords(const QString& pdfPath);
// pdffonts' table of the fonts the PDF uses.
QString pdfFonts(const QString& pdfPath);

} // namespace pdftest
