// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/DesktopPasswordPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace startup {

std::optional<QString> DesktopPasswordPrompt::askPassword(const QString& server, const QString& user) {
    // The wait cursor of the sending would hide that the dialog waits for the reader.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool ok = false;
    const QString password = QInputDialog::getText(
        QApplication::activeWindow(), u"Κωδικός αλληλογραφίας"_s,
        u"Κωδικός του χρήστη %1 στον διακομιστή αλληλογραφίας %2:"_s.arg(user, server), QLineEdit::Password,
        {}, &ok, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QApplication::restoreOverrideCursor();
    if (!ok)
        return std::nullopt;
    return password;
}

} // namespace startup
