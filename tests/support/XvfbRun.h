// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QProcess;

// A program run on a private X server with Qt's X11 platform, through xvfb-run.
namespace xvfbRun {

// Whether xvfb-run and Xvfb are installed (Debian package xvfb).
bool available();

// Starts program with arguments on an X server of its own with a screen of that size. The first free
// display number (-a), so that runs side by side do not meet.
void start(QProcess& child, const QString& program, const QStringList& arguments, QSize screen);

} // namespace xvfbRun
