// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SendmailTransport.h"

#include "platform/MailFormat.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

// Bounds the wait for the program to start, and also the wait after a kill so that its output can
// still be collected.
constexpr int kStartMs = 15'000;
// Bounds the wait for the program to take the whole message; the timeout text shows it as
// kFinishMs / 1000, that is 120 seconds.
constexpr int kFinishMs = 120'000;
constexpr qsizetype kMaxDetail = 4000;

// Joins standard error and then standard output, with a line break only when both have text; an
// empty result means the program said nothing. A text of 5000 characters keeps its first 4000,
// followed by " …".
QString programOutput(QProcess& process) {
    QString text = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (!out.isEmpty())
        text += (text.isEmpty() ? QString() : u"\n"_s) + out;
    if (text.size() > kMaxDetail)
        text = text.left(kMaxDetail) + u" …"_s;
    return text;
}

} // namespace

QStringList SendmailTransport::defaultArguments() {
    return {u"-t"_s, u"-i"_s};
}

SendmailTransport::SendmailTransport(QString fromAddress, QString program, QStringList arguments,
                                     QString setupHint)
    : m_from(std::move(fromAddress)), m_program(std::move(program)), m_arguments(std::move(arguments)),
      m_setupHint(std::move(setupHint)) {}

MailResult SendmailTransport::send(const MailMessage& message) {
    const QFileInfo info(m_program);
    // Checked before starting, so that a missing program yields the setup hint instead of a failed
    // start.
    if (!info.exists() || !info.isFile() || !info.isExecutable())
        return MailResult::failed(
            {}, u"Δεν βρέθηκε το πρόγραμμα αλληλογραφίας του συστήματος (%1)."_s.arg(m_program), m_setupHint);

    QProcess process;
    process.setProgram(m_program);
    process.setArguments(m_arguments);
    // Opened for writing too, because the message is written to the program's standard input.
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(kStartMs))
        return MailResult::failed({}, u"Το πρόγραμμα αλληλογραφίας %1 δεν ξεκίνησε."_s.arg(m_program),
                                  (process.errorString() + u"\n"_s + m_setupHint).trimmed());

    process.write(renderMessage(message, m_from));
    // Closing the channel gives the program the end of its input; with -t it reads the whole
    // message before it sends.
    process.closeWriteChannel();
    if (!process.waitForFinished(kFinishMs)) {
        // After the kill, the wait lets the process end so that whatever it wrote is still read
        // for the detail.
        process.kill();
        process.waitForFinished(kStartMs);
        return MailResult::failed(
            {},
            u"Το πρόγραμμα αλληλογραφίας %1 δεν τελείωσε μέσα σε %2 δευτερόλεπτα."_s.arg(m_program).arg(
                kFinishMs / 1000),
            programOutput(process));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return MailResult::failed({}, u"Το πρόγραμμα αλληλογραφίας %1 τερματίστηκε απότομα."_s.arg(m_program),
                                  programOutput(process));
    // A non-zero exit code becomes the result's code, so the caller can show it, as in "75".
    if (process.exitCode() != 0)
        return MailResult::failed(
            QString::number(process.exitCode()),
            u"Το πρόγραμμα αλληλογραφίας %1 δεν δέχτηκε το μήνυμα (κωδικός εξόδου %2)."_s.arg(m_program).arg(
                process.exitCode()),
            programOutput(process));
    return MailResult::ok();
}

} // namespace platform
