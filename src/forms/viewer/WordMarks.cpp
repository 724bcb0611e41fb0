// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/viewer/WordMarks.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace wordMarks {

QTextCharFormat format() {
    QTextCharFormat f;
    f.setBackground(QColor(255, 214, 64));
    f.setForeground(QColor(0, 0, 0));
    return f;
}

void mark(QLineEdit& box, const std::vector<db::TextRange>& ranges) {
    // A line edit draws formatted runs only as input method text attributes, which it takes only
    // while editable; the text and the caret stay as they are.
    QList<QInputMethodEvent::Attribute> attributes;
    const QTextCharFormat marker = format();
    for (const db::TextRange& r : ranges)
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::TextFormat, int(r.start) - box.cursorPosition(), int(r.length), marker);
    const bool readOnly = box.isReadOnly();
    box.setReadOnly(false);
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(&box, &event);
    box.setReadOnly(readOnly);
}

void mark(QPlainTextEdit& text, const std::vector<db::TextRange>& ranges) {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextCharFormat marker = format();
    for (const db::TextRange& r : ranges) {
        QTextCursor cursor(text.document());
        cursor.setPosition(int(r.start));
        cursor.setPosition(int(r.start + r.length), QTextCursor::KeepAnchor);
        marks.append({cursor, marker});
    }
    text.setExtraSelections(marks);
}

} // namespace wordMarks
