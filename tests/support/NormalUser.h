// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/ChildRerun.h"

#include <QString>
#include <QTest>

#include <unistd.h>

// Root reads and writes past every file permission, so a behaviour that depends on them proves
// nothing when the tests run as root. There the current test function (with its data row) runs
// again in a child process of the same test executable as an unprivileged user, made with useradd
// when missing; run as anyone else, it runs in place.
namespace normalUser {

using childRerun::Rerun;

// The unprivileged user the tests use; created when missing. Empty when it cannot be had (why says so).
QString account(QString* why);

// Runs the current test function again as account(), in a private scratch folder owned by it.
Rerun rerunCurrentTest();

} // namespace normalUser

// At the top of a test function that needs file permissions to apply.
#define VELMORA_RUN_AS_NORMAL_USER()                                                                         \
    do {                                                                                                     \
        if (::geteuid() == 0) {                                                                              \
            const normalUser::Rerun rerun_ = normalUser::rerunCurrentTest();                                 \
            if (rerun_.outcome == normalUser::Rerun::Impossible ||                                           \
                rerun_.outcome == normalUser::Rerun::Skipped)                                                \
                QSKIP(qPrintable(QStringLiteral("cannot run as a normal user here: ") + rerun_.output));     \
            QVERIFY2(rerun_.outcome == normalUser::Rerun::Passed, qPrintable(rerun_.output));                \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
