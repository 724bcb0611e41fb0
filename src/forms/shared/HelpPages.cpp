// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/HelpPages.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace forms {

QString helpPageOf(const QString& windowName) {
    // The pages of data/help, by the windows they tell of.
    static const QHash<QString, QString> pages{
        {u"frmErrorRes"_s, u"start.html"_s},  {u"frmLogin"_s, u"start.html"_s},
        {u"frmMain"_s, u"main.html"_s},       {u"frmLexis"_s, u"find.html"_s},
        {u"frmSearch"_s, u"find.html"_s},     {u"frmResults"_s, u"viewer.html"_s},
        {u"frmEktiposiX"_s, u"print.html"_s}, {u"frmEmail"_s, u"email.html"_s},
        {u"frmError"_s, u"messages.html"_s},
    };
    return pages.value(windowName, QString::fromUtf16(kHelpContents));
}

} // namespace forms
