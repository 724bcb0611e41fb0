// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The lines the program itself writes on standard error ("velmora: ..."), collected from its making
// until take() (or its end); Qt's own warnings pass by as before. One at a time per process.
class ProgramWarnings {
public:
    ProgramWarnings() {
        s_lines = &m_lines;
        s_previous = qInstallMessageHandler(collect);
    }
    ~ProgramWarnings() { stop(); }
    ProgramWarnings(const ProgramWarnings&) = delete;
    ProgramWarnings& operator=(const ProgramWarnings&) = delete;

    // Stops collecting and gives what was collected.
    QStringList take() {
        stop();
        return m_lines;
    }

private:
    void stop() {
        if (s_lines != &m_lines)
            return;
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (s_lines && type == QtWarningMsg && message.startsWith(QStringLiteral("velmora:")))
            s_lines->append(message);
        s_previous(type, context, message);
    }

    QStringList m_lines;
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};
