// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Tsv.h"

#include "Command.h"

#include <QSet>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace tsv {

QString escape(const QVariant& value) {
    // Null is written as an empty field, which unescape reads back as Null. An empty non-null text
    // is written the same way.
    if (value.isNull())
        return {};
    QString out;
    const QString text = value.toString();
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Backslash is escaped too, so a text holding a backslash followed by n is written as
        // "\\n" and reads back as those two characters, not as a line break. Tabs and line breaks
        // would otherwise split fields and lines.
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QVariant unescape(const QString& field, int line) {
    // An empty field is a null QVariant, which is how escape writes Null.
    if (field.isEmpty())
        return {};
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the end of a field finds a null QChar here and is reported as an unknown
        // escape.
        const QChar next = i + 1 < field.size() ? field.at(i + 1) : QChar();
        switch (next.unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            throw CommandError(
                u"line %1: unknown escape '\\%2' (use \\n, \\r, \\t or \\\\)"_s.arg(line).arg(next));
        }
        // Skips the escape's second character: the four characters a, \, t, b give a, tab, b.
        ++i;
    }
    return out;
}

std::vector<ParsedJoke> readJokes(const QByteArray& bytes) {
    // The whole file is decoded at once; hasError reports any invalid UTF-8 in it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw CommandError(u"the file is not valid UTF-8"_s);
    // A leading byte order mark is dropped so that the header's first field reads "id".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(u'\n');
    // A file that ends with a line break splits into a final empty element, which is dropped. Only
    // that one is dropped; a blank line elsewhere fails the field count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Lines ending in CRLF lose their \r here, before the split on tabs.
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The header must match kHeader exactly, in the same order and case.
    if (lines.isEmpty() || lines.first().split(u'\t') != kHeader)
        throw CommandError(
            u"line 1: the header must be the fields %1 separated by tabs"_s.arg(kHeader.join(u' ')));
    std::vector<ParsedJoke> jokes;
    QSet<int> ids;
    for (int i = 1; i < lines.size(); ++i) {
        const int line = i + 1;
        const QStringList fields = lines.at(i).split(u'\t');
        if (fields.size() != kHeader.size())
            throw CommandError(
                u"line %1: %2 fields instead of %3"_s.arg(line).arg(fields.size()).arg(kHeader.size()));
        bool ok = false;
        const int id = fields.at(0).toInt(&ok);
        // toInt fails on an empty or non-numeric field. The accepted range is 1 to 32767, so ids
        // fit a 16-bit signed integer. Duplicates are checked only within this file here.
        if (!ok || id < 1 || id > 32767)
            throw CommandError(
                u"line %1: id '%2' is not a whole number from 1 to 32767"_s.arg(line).arg(fields.at(0)));
        if (ids.contains(id))
            throw CommandError(u"line %1: id %2 is used twice"_s.arg(line).arg(id));
        ids.insert(id);
        // The id is stored as an int and the other four fields are unescaped, in header order.
        jokes.push_back({line,
                         {QVariant(id), unescape(fields.at(1), line), unescape(fields.at(2), line),
                          unescape(fields.at(3), line), unescape(fields.at(4), line)}});
    }
    return jokes;
}

} // namespace tsv
