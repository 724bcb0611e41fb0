// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

namespace forms {

// The pictures behind the two listing windows.
inline const QString kBrowserPicture = QStringLiteral(":/velmora/backgrounds/lexis.svg");
inline const QString kSearchPicture = QStringLiteral(":/velmora/backgrounds/search.svg");

// The picture drawn at its own size times ratio. Drawn once per process and ratio: its gradient
// and see-through layers take milliseconds, which a window's first paint should not wait for.
QImage gridPicture(const QString& resource, qreal ratio);

} // namespace forms
