// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/ChildRerun.h"

#include <QGuiApplication>
#include <QSize>
#include <QString>
#include <QTest>

// What the desktop's window manager and task bar read are X11 window properties, which the
// headless test platform does not have. A test of them runs the current test function (with its
// data row) again in a child process of the same test executable, on a private X server (xvfb-run)
// with Qt's X11 platform.
namespace xServer {

using childRerun::Rerun;

// `screen`: the X server's screen size in pixels.
Rerun rerunCurrentTest(QSize screen = QSize(1024, 768));

} // namespace xServer

// At the top of a test function that reads X11 window properties.
#define VELMORA_RUN_ON_X_SERVER() VELMORA_RUN_ON_X_SCREEN(QSize(1024, 768))

// The same on a screen of the given size (QSize).
#define VELMORA_RUN_ON_X_SCREEN(size)                                                                        \
    do {                                                                                                     \
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {                                      \
            const xServer::Rerun rerun_ = xServer::rerunCurrentTest(size);                                   \
            if (rerun_.outcome == xServer::Rerun::Impossible || rerun_.outcome == xServer::Rerun::Skipped)   \
                QSKIP(qPrintable(QStringLiteral("cannot run on an X server here: ") + rerun_.output));       \
            QVERIFY2(rerun_.outcome == xServer::Rerun::Passed, qPrintable(rerun_.output));                   \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
