// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "TsvImport.h"
#include "platform/RegularFile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

// Takes exactly two arguments, the database path and then the TSV path. Any other count is a
// UsageError, which main prints with the command's usage and exit status 2.
static int runImport(const QStringList& args) {
    if (args.size() != 2)
        throw UsageError(u"expects a database path and a TSV file"_s);
    QFile file;
    // Opening goes through platform::openRegularFile. A false result becomes a CommandError naming
    // the path, which main reports with exit status 1.
    if (!platform::openRegularFile(file, args.at(1)))
        throw CommandError(u"cannot read '%1': it is not a regular file that can be read"_s.arg(args.at(1)));
    // The whole file is read into memory and handed to tsv::importJokes with the database path.
    // Its return value, the count of jokes added, is the number printed on the next line.
    const int added = tsv::importJokes(args.at(0), file.readAll());
    writeOut(u"%1 jokes imported\n"_s.arg(added));
    return 0;
}

const Command cmdImport{
    u"import"_s,
    u"DB FILE.tsv"_s,
    u"Adds the jokes of a UTF-8 TSV file to the collection DB. The first line is the header\n"
    u"  id<TAB>titlos<TAB>category<TAB>perigrafi<TAB>soundFile\n"
    u"Inside a field \\n, \\r, \\t and \\\\ stand for a line break, a carriage return, a tab and a\n"
    u"backslash; an empty field is stored as Null. ids are whole numbers from 1 to 32767, each once.\n"
    u"All rows or none: a bad line stops the import with its line number and DB stays unchanged."_s,
    {},
    runImport};
