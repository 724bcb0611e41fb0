// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace forms {

// What a screen reader says of a control: its name and, where the name alone does not tell what
// the control does, a description. Each window sets these for all its controls in one place.
void describe(QWidget* widget, const QString& name, const QString& description = QString());

// Every text box of the program tells the accessibility bus that its text is Greek (the text's
// "language" attribute), so that a screen reader reads it with a Greek voice. Done once, by the first
// describe().
void tagTextsGreek();

// The window is announced as an alert when it appears: a screen reader speaks its title and its
// accessible description (the problem it tells of) without a key.
void announceAsAlert(QWidget* window);

// A screen reader speaks the text at once, whichever control has the focus, and the focus stays where
// it is: a short news of what the reader's last keys did (a number found, another joke come).
void announce(QWidget* widget, const QString& text);

// A visible caption as a spoken name: the access-key mark, surrounding blanks and a closing colon
// dropped ("&User Name:" is read "User Name").
QString spokenCaption(const QString& caption);

} // namespace forms
