// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Reading printed reports back as a reader's tools see them (poppler-utils).
namespace pdftest {

// The text of a PDF as pdftotext extracts it, in UTF-8; pages end with a form feed.
QString pdfText(const QString& pdfPath);
// The text of each page.
QStringList pdfPages(const QString& pdfPath);
// pdffonts' table of the fonts the PDF uses.
QString pdfFonts(const QString& pdfPath);

} // namespace pdftest
