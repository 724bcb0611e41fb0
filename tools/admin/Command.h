// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// One option of a command, as its help lists it under "Options:".
struct CommandOption {
    QString syntax; // the option and its argument, e.g. "--type N"
    QString help;
};

// One velmora-admin command. Each lives in its own cmd_<name>.cpp and is listed once in main.cpp.
struct Command {
    QString name;
    QString usage; // arguments after the name, as the help shows them
    QString help;  // what it does, for `velmora-admin NAME --help` and the manual page
    QList<CommandOption> options;
    // args are those after the command name; --help is answered before. Returns the exit code.
    int (*run)(const QStringList& args);
};

// A wrong call of a command: reported with its usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// A failure of the command's work (bad input file, database refused): exit code 1.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Texts to the terminal, in UTF-8.
void writeOut(const QString& text);
void writeErr(const QString& text);

// Takes `--timeout SECONDS` out of args and sets the engine's statement deadline from it (the
// engine's default stays when it is absent). Raises UsageError for a value that is not a positive number.
QStringList takeTimeoutOption(const QStringList& args);
CommandOption timeoutOption();

// Undoes a stopped writer's half-made change in the collection at path, when there is one and it can
// be written; says nothing otherwise (what follows reports the file's state).
void recoverQuietly(const QString& path);

// The commands.
extern const Command cmdCreate;
extern const Command cmdImport;
extern const Command cmdAddUser;
extern const Command cmdQuery;
extern const Command cmdExport;
extern const Command cmdImportJet;
extern const Command cmdRecover;
