// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/CollectionWriter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The collection's text form: UTF-8, one joke a line, fields separated by tabs, a header row
// `id titlos category perigrafi soundFile`. Inside a field \n, \r, \t and \\ stand for a line
// break, a carriage return, a tab and a backslash; an empty field is Null.
namespace tsv {

inline const QStringList kHeader{QStringLiteral("id"), QStringLiteral("titlos"), QStringLiteral("category"),
                                 QStringLiteral("perigrafi"), QStringLiteral("soundFile")};

QString escape(const QVariant& value);
// Raises CommandError naming the line for an unknown escape.
QVariant unescape(const QString& field, int line);

struct ParsedJoke {
    int line;
    db::JokeRow row;
};

// Reads the whole file; raises CommandError with the line number of the first bad line.
std::vector<ParsedJoke> readJokes(const QByteArray& bytes);

} // namespace tsv
