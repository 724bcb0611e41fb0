#include "Command.h"
#include "Tsv.h"

#include "db/CollectionWriter.h"
#include "db/Engine.h"
#include "platform/RegularFile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

static int runImport(const QStringList& args) {
    if (args.size() != 2)
        throw UsageError(u"expects a database path and a TSV file"_s);
    QFile file;
    if (!platform::openRegularFile(file, args.at(1)))
        throw CommandError(u"cannot read '%1': it is not a regular file that can be read"_s.arg(args.at(1)));
    const auto jokes = tsv::readJokes(file.readAll());
    db::CollectionWriter writer(args.at(0));
    // One transaction: a line that cannot be stored leaves the collection as it was.
    writer.begin();
    for (const auto& j : jokes) {
        try {
            if (writer.hasJoke(j.row.id.toInt()))
                throw CommandError(
                    u"line %1: id %2 is already in the collection"_s.arg(j.line).arg(j.row.id.toInt()));
            writer.addJoke(j.row);
        } catch (const db::EngineError& e) {
            throw CommandError(u"line %1: %2"_s.arg(j.line).arg(e.description()));
        }
    }
    writer.commit();
    writeOut(u"%1 jokes imported\n"_s.arg(jokes.size()));
    return 0;
}

const Command cmdImport{
    u"import"_s, u"DB FILE.tsv"_s,
    u"Adds the jokes of a UTF-8 TSV file to the collection DB. The first line is the header\n"
    u"  id<TAB>titlos<TAB>category<TAB>perigrafi<TAB>soundFile\n"
    u"Inside a field \\n, \\r, \\t and \\\\ stand for a line break, a carriage return, a tab and a\n"
    u"backslash; an empty field is stored as Null. ids are whole numbers from 1 to 32767, each once.\n"
    u"All rows or none: a bad line stops the import with its line number and DB stays unchanged."_s,
    runImport};
