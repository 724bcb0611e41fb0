// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// velmora-admin: builds and inspects collections over the reader's own engine.
#include "Command.h"
#include "db/Engine.h"
#include "platform/DriveTable.h"
#include "platform/VersionText.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Every command, once. A new command is a cmd_<name>.cpp and one line here.
static const Command* const kCommands[] = {
    &cmdCreate, &cmdImport, &cmdAddUser, &cmdQuery, &cmdExport, &cmdImportJet, &cmdRecover,
};

// Converts to UTF-8 and writes the bytes with fwrite to stdout, adding no newline. Callers supply
// their own line ends.
void writeOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Same as writeOut but on stderr, which carries the usage and error messages.
void writeErr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Returns the other arguments in their original order. Each `--timeout` found sets the engine
// timeout again, so the last one wins.
QStringList takeTimeoutOption(const QStringList& args) {
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) != u"--timeout"_s) {
            rest << args.at(i);
            continue;
        }
        bool ok = false;
        // A missing value leaves ok false. For example, `--timeout 2.5` becomes 2500 ms, while 0,
        // a negative value, NaN or anything above 86400 is rejected.
        const double seconds = i + 1 < args.size() ? args.at(i + 1).toDouble(&ok) : 0;
        if (!ok || !(seconds > 0) || seconds > 86400)
            throw UsageError(u"--timeout needs a number of seconds above 0"_s);
        db::setStatementTimeout(std::chrono::milliseconds(qint64(seconds * 1000)));
        ++i;
    }
    return rest;
}

// The help text is built from the engine's default timeout and its timeout error number, so it
// stays in step with db's constants.
CommandOption timeoutOption() {
    return {u"--timeout SECONDS"_s,
            u"Stops a statement that runs longer (default %1 s) with engine error %2."_s
                .arg(db::kStatementTimeoutSeconds)
                .arg(db::errc::QueryTimeout)};
}

static QString overview() {
    QString text = u"Usage: velmora-admin COMMAND ARGUMENTS...\n\nCommands:\n"_s;
    for (const Command* c : kCommands)
        text += u"  %1 %2\n"_s.arg(c->name, c->usage);
    text += u"\n`velmora-admin COMMAND --help` describes a command.\n"
            u"`velmora-admin --version` prints the version.\n"_s;
    return text;
}

// What `velmora-admin NAME --help` prints: the usage, what the command does, its options in a column.
static QString commandHelp(const Command& command) {
    QString text = u"Usage: velmora-admin %1 %2\n\n%3\n"_s.arg(command.name, command.usage, command.help);
    if (command.options.isEmpty())
        return text;
    // Every option's syntax is padded to the longest one, so the help texts line up in one column.
    qsizetype width = 0;
    for (const CommandOption& option : command.options)
        width = std::max(width, option.syntax.size());
    text += u"\nOptions:\n"_s;
    for (const CommandOption& option : command.options)
        text += u"  %1  %2\n"_s.arg(option.syntax.leftJustified(width), option.help);
    return text;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The tool's paths are the file system's; a drive letter stands for a drives/ entry of the folder
    // it runs in.
    static platform::SystemDriveTable drives({QDir::currentPath()});
    platform::drives.install(&drives);
    QStringList args = app.arguments().mid(1);
    // With no command at all, the overview goes to stderr with exit status 2. An explicit help
    // request prints it to stdout and returns 0.
    if (args.isEmpty()) {
        writeErr(overview());
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == u"--help" || name == u"-h" || name == u"help") {
        writeOut(overview());
        return 0;
    }
    if (name == u"--version") {
        writeOut(platform::versionText(u"velmora-admin"_s, QStringLiteral(VELMORA_VERSION)));
        return 0;
    }
    const Command* command = nullptr;
    // The loop has no break, so if two entries shared a name the last one would be chosen.
    for (const Command* c : kCommands)
        if (c->name == name)
            command = c;
    if (!command) {
        writeErr(u"velmora-admin: unknown command '%1'\n\n"_s.arg(name) + overview());
        return 2;
    }
    // A `--help` or `-h` anywhere after the command name prints its help instead of running it,
    // even if it stands where a value is expected.
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        writeOut(commandHelp(*command));
        return 0;
    }
    // Exit status is 2 for a usage error and 1 for a CommandError or db::EngineError. Otherwise it
    // is whatever the command's run returns, and other exception types are not caught here.
    try {
        return command->run(args);
    } catch (const UsageError& e) {
        writeErr(u"velmora-admin %1: %2\nUsage: velmora-admin %1 %3\n"_s.arg(command->name, e.text,
                                                                             command->usage));
        return 2;
    } catch (const CommandError& e) {
        writeErr(u"velmora-admin %1: %2\n"_s.arg(command->name, e.text));
    } catch (const db::EngineError& e) {
        // Engine errors print their number and description, as in "velmora-admin query: error N:
        // text".
        writeErr(
            u"velmora-admin %1: error %2: %3\n"_s.arg(command->name).arg(e.number()).arg(e.description()));
    }
    return 1;
}
