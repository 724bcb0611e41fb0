// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/print/PreviewIcons.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace forms {
namespace {

// The freedesktop.org names of the icons a theme may have for ours; orientation and PDF have none.
QString themeName(const QString& name) {
    static const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"print", u"document-print"},     {u"zoom-in", u"zoom-in"},        {u"zoom-out", u"zoom-out"},
        {u"fit-width", u"zoom-fit-width"}, {u"fit-page", u"zoom-fit-best"}, {u"first", u"go-first"},
        {u"previous", u"go-previous"},     {u"next", u"go-next"},           {u"last", u"go-last"}};
    for (const auto& [ours, theirs] : names)
        if (name == QStringView(ours))
            return QString::fromUtf16(theirs);
    return {};
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

QIcon shippedPreviewIcon(const QString& name, const QPalette& palette) {
    QFile file(u":/velmora/icons/preview/"_s + name + u".svg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (isDark(palette)) {
        // The pictures' own colours, each with its counterpart for a dark ground: dark ink turns
        // light, white paper turns dark grey, the blue and the printer's grey lighten.
        static const std::pair<const char*, const char*> darkColours[] = {{"\"#333\"", "\"#e6e6e6\""},
                                                                          {"\"#888\"", "\"#b4b4b4\""},
                                                                          {"\"#ffffff\"", "\"#3c3c3c\""},
                                                                          {"\"#1f5fa8\"", "\"#82b6f0\""},
                                                                          {"\"#6b7b8c\"", "\"#a3b1c0\""}};
        for (const auto& [light, dark] : darkColours)
            svg.replace(light, dark);
    }
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (int side : {24, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon previewIcon(const QString& name, const QPalette& palette) {
    const QString theirs = themeName(name);
    if (!theirs.isEmpty() && QIcon::hasThemeIcon(theirs))
        return QIcon::fromTheme(theirs);
    return shippedPreviewIcon(name, palette);
}

} // namespace forms
