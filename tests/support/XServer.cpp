// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/XServer.h"

#include "support/XvfbRun.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace xServer {

// QtTest takes "function:tag" as an argument, so the child reruns only the current data row, e.g.
// "readsTitle:empty". The merged channels give the child's standard output and standard error as
// one text for the report.
Rerun rerunCurrentTest(QSize screen) {
    Rerun result;
    if (!xvfbRun::available()) {
        result.output = u"xvfb-run or Xvfb is missing (Debian package xvfb)"_s;
        return result;
    }
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        function += u':' + QString::fromUtf8(tag);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    xvfbRun::start(child, QCoreApplication::applicationFilePath(), {function}, screen);
    return childRerun::awaitChild(child, u"the run on the X server"_s);
}

} // namespace xServer
