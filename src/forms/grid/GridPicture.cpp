// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/GridPicture.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace forms {

// Each resource and ratio pair is drawn once; the static hash keeps every picture for the rest of
// the process.
QImage gridPicture(const QString& resource, qreal ratio) {
    static QHash<QString, QImage> drawn;
    const QString key = resource + u'@' + QString::number(ratio);
    if (const auto at = drawn.constFind(key); at != drawn.cend())
        return *at;
    QSvgRenderer renderer(resource);
    const QSize size = renderer.defaultSize();
    // The pixel size rounds up. A 100×30 picture at ratio 1.25 becomes 125×38, and the device
    // pixel ratio set next lets the painter draw in the 100×30 logical size.
    QImage picture(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    drawn.insert(key, picture);
    return picture;
}

} // namespace forms
