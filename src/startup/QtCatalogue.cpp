// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/QtCatalogue.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace startup {

bool installQtCatalogue() {
    // Lives as long as the application, which keeps only a pointer to it.
    static QTranslator* catalogue = nullptr;
    if (catalogue)
        return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(u":/velmora/translations/velmora_qt_el.qm"_s) ||
        !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    catalogue = loaded;
    return true;
}

} // namespace startup
