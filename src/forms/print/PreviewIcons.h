// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

namespace forms {

// The print preview's toolbar icon called name (first, zoom-in, portrait, ...): the desktop theme's
// icon where the theme has one, else the picture shipped under :/velmora/icons/preview/, drawn in
// light ink on a dark palette so that no line of it vanishes into a dark toolbar.
QIcon previewIcon(const QString& name, const QPalette& palette);

// Only the shipped picture, as previewIcon() draws it when the theme has none.
QIcon shippedPreviewIcon(const QString& name, const QPalette& palette);

} // namespace forms
