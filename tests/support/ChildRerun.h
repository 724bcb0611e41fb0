// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QProcess;

// A test function run again in a child process of the same test executable (as another user, on
// another platform): how it ended, as the parent reports it.
namespace childRerun {

struct Rerun {
    enum Outcome { Passed, Failed, Skipped, Impossible };
    Outcome outcome = Impossible;
    QString output; // what the child printed, or why it could not run
};

// Waits for a started child, well within the time the parent test function itself is given; `where`
// names the run in the message of one that does not end.
Rerun awaitChild(QProcess& child, const QString& where);

} // namespace childRerun
