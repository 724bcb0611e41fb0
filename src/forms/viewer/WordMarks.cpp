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

QTextCharFormat spokenFormat() {
    QTextCharFormat f;
    f.setBackground(QColor(0, 118, 96));
    f.setForeground(QColor(255, 255, 255));
    f.setFontUnderline(true);
    return f;
}

void mark(QLineEdit& box, const std::vector<db::TextRange>& ranges,
          const std::optional<db::TextRange>& spoken) {
    // A line edit draws formatted runs only as input method text attributes, which it takes only
    // while editable; the text and the caret stay as they are.
    QList<QInputMethodEvent::Attribute> attributes;
    const QTextCharFormat marker = format();
    for (const db::TextRange& r : ranges)
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::TextFormat, int(r.start) - box.cursorPosition(), int(r.length), marker);
    if (spoken)
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat,
                                                   int(spoken->start) - box.cursorPosition(),
                                                   int(spoken->length), spokenFormat());
    const bool readOnly = box.isReadOnly();
    box.setReadOnly(false);
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(&box, &event);
    box.setReadOnly(readOnly);
}

void mark(QPlainTextEdit& text, const std::vector<db::TextRange>& ranges,
          const std::optional<db::TextRange>& spoken) {
    QList<QTextEdit::ExtraSelection> marks;
    const auto add = [&](const db::TextRange& r, const QTextCharFormat& look) {
        QTextCursor cursor(text.document());
        cursor.setPosition(int(r.start));
        cursor.setPosition(int(r.start + r.length), QTextCursor::KeepAnchor);
        marks.append({cursor, look});
    };
    const QTextCharFormat marker = format();
    for (const db::TextRange& r : ranges)
        add(r, marker);
    // Last, so that it is drawn over a found word.
    if (spoken)
        add(*spoken, spokenFormat());
    text.setExtraSelections(marks);
}

} // namespace wordMarks
