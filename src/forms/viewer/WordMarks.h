// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/WordMatches.h"

#include <QTextCharFormat>

#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

// The marks over the places where the searched word was found: a marker's ground behind the
// letters, the text itself unchanged; and over the word the voice is speaking.
namespace wordMarks {

QTextCharFormat format();
// The spoken word: white on green, underlined, unlike a found word or a selection and seen over both.
QTextCharFormat spokenFormat();
// Replaces the box's marks by these and the spoken word, when there is one (none: the marks go).
void mark(QLineEdit& box, const std::vector<db::TextRange>& ranges,
          const std::optional<db::TextRange>& spoken = std::nullopt);
void mark(QPlainTextEdit& text, const std::vector<db::TextRange>& ranges,
          const std::optional<db::TextRange>& spoken = std::nullopt);

} // namespace wordMarks
