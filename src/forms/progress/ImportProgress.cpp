// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/progress/ImportProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace forms {

ImportProgress::ImportProgress(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(u"ImportProgress"_s);
    setWindowTitle(u"Αναμονή"_s);
    setWindowModality(Qt::ApplicationModal);
    lblWait = new QLabel(u"Διαβάζεται η βάση δεδομένων. Παρακαλώ περιμένετε…"_s, this);
    lblWait->setObjectName(u"lblWait"_s);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy: how long the library takes cannot be known
    bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWait);
    layout->addWidget(bar);
    // The window is at least 360 pixels wide, takes the height its label and bar ask for, and
    // cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void ImportProgress::waiting(const QString&, int elapsedMs) {
    // Any call before kShowAfterMs have passed returns at once, so an import that ends sooner
    // never shows the window; the source name is not used.
    if (elapsedMs < kShowAfterMs)
        return;
    if (!isVisible())
        show();
    // The import holds this thread, so without this the window would show but never paint.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ImportProgress::ended() {
    // Only hides: the window is not destroyed, and a later call to waiting() shows it again.
    hide();
}

} // namespace forms
