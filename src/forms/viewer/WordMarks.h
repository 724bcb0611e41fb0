// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/WordMatches.h"

#include <QTextCharFormat>

#include <vector>

class QLineEdit;
class QPlainTextEdit;

// The marks over the places where the searched word was found: a marker's ground behind the
// letters, the text itself unchanged.
namespace wordMarks {

QTextCharFormat format();
// Replaces the box's marks by these (none: the marks go).
void mark(QLineEdit& box, const std::vector<db::TextRange>& ranges);
void mark(QPlainTextEdit& text, const std::vector<db::TextRange>& ranges);

} // namespace wordMarks
