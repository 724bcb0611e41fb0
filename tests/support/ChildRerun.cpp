// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/ChildRerun.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace childRerun {

// Waits up to 90 seconds. A child still running then is killed and reaped, and the run counts as
// failed with whatever it had printed so far.
Rerun awaitChild(QProcess& child, const QString& where) {
    Rerun result;
    if (!child.waitForFinished(90000)) {
        child.kill();
        child.waitForFinished();
        result.outcome = Rerun::Failed;
        result.output = where + u" did not end: "_s + QString::fromLocal8Bit(child.readAll());
        return result;
    }
    result.output = QString::fromLocal8Bit(child.readAll());
    // A crash or a nonzero exit fails. A QTest skip line in the output marks the run skipped,
    // because a function that only skipped still exits with 0.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        result.outcome = Rerun::Failed;
    else if (result.output.contains(u"SKIP   :"_s))
        result.outcome = Rerun::Skipped;
    else
        result.outcome = Rerun::Passed;
    return result;
}

} // namespace childRerun
