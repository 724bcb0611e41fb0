// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailSystem.h"

#include "platform/DesktopOpener.h"
#include "platform/MailAddress.h"
#include "platform/MailFormat.h"
#include "platform/MailSettings.h"
#include "platform/PasswordPrompt.h"
#include "platform/SendmailTransport.h"
#include "platform/SmtpTransport.h"
#include "platform/UserInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

using namespace Qt::Literals::StringLiterals;

namespace platform {

namespace {
// The folder of the mail settings file, written with ~ for the home folder.
QString settingsFolderText(const QString& settingsPath) {
    // absolutePath drops the file name; home is replaced only at a folder boundary, so /home/ann2
    // stays whole when home is /home/ann.
    QString folder = QFileInfo(settingsPath).absolutePath();
    const QString home = QDir::homePath();
    if (folder == home || folder.startsWith(home + u'/'))
        folder = u'~' + folder.mid(home.size());
    return folder;
}
} // namespace

QString mailSetupHint(const QString& settingsPath) {
    const QString folder = settingsFolderText(settingsPath);
    return u"Ορίστε ένα πρόγραμμα αλληλογραφίας στην επιφάνεια εργασίας (πχ Thunderbird ή Evolution), ή "
           "εγκαταστήστε ένα πρόγραμμα sendmail (πχ το πακέτο msmtp-mta, με τον λογαριασμό σας στο "
           "~/.msmtprc), ή γράψτε τον διακομιστή SMTP στο αρχείο %1 στον φάκελο %2."_s.arg(
               QString::fromUtf16(kMailSettingsFile), folder);
}

MailSystem::MailSystem(QString settingsPath, PasswordPrompt& prompt, QString sendmailProgram,
                       QStringList sendmailArguments)
    : m_settingsPath(std::move(settingsPath)), m_prompt(prompt),
      m_sendmailProgram(std::move(sendmailProgram)), m_sendmailArguments(std::move(sendmailArguments)) {}

MailSystem::MailSystem(QString settingsPath, PasswordPrompt& prompt)
    : MailSystem(std::move(settingsPath), prompt, QString::fromUtf16(SendmailTransport::kDefaultProgram),
                 SendmailTransport::defaultArguments()) {}

// Settings are read at every call, so an edit counts from the next sending; a faulty file stops
// the sending, with the parser's line error as the detail.
MailResult MailSystem::send(const MailMessage& message) {
    const MailSettingsRead read = readMailSettings(m_settingsPath);
    if (!read.error.isEmpty())
        return MailResult::failed(
            {}, u"Το αρχείο ρυθμίσεων αλληλογραφίας %1 δεν είναι σωστό."_s.arg(m_settingsPath), read.error);
    const MailSettings& settings = read.settings;
    const QString from = settings.from.isEmpty()
                             ? defaultSender(user().loginName(), QSysInfo::machineHostName())
                             : settings.from;

    if (!settings.usesSmtp()) {
        // Without a server, sendmail is used only when its program is an executable regular file;
        // otherwise the message goes to the desktop's mail program.
        const QFileInfo program(m_sendmailProgram);
        if (!program.isFile() || !program.isExecutable())
            return handToDesktop(message);
        return SendmailTransport(from, m_sendmailProgram, m_sendmailArguments, mailSetupHint(m_settingsPath))
            .send(message);
    }

    // User and server URL joined make the account key, so a change in either one asks for the
    // password again.
    const QString account = settings.user + u'\n' + settings.server.toString();
    if (!settings.user.isEmpty() && m_passwordFor != account) {
        const std::optional<QString> typed =
            m_prompt.askPassword(settings.server.toDisplayString(QUrl::RemoveUserInfo), settings.user);
        // An empty optional means the reader dismissed the prompt; this is reported as cancelled,
        // not failed, and nothing is remembered.
        if (!typed)
            return MailResult::cancelled();
        m_password = *typed;
        m_passwordFor = account;
    }
    MailResult result =
        SmtpTransport(settings, from, settings.user.isEmpty() ? QString() : m_password).send(message);
    if (result.credentialsRefused) {
        // fill overwrites the characters of the refused password before clear, and clearing
        // m_passwordFor makes the next sending ask again.
        m_password.fill(u'\0');
        m_password.clear();
        m_passwordFor.clear();
    }
    return result;
}

MailResult MailSystem::handToDesktop(const MailMessage& message) {
    // A joke too long for a mailto: request goes cut, and the reader hears so, with the way to send
    // it whole.
    const MailtoRequest request = fittingMailtoUrl(message);
    // An empty return means the request was handed over; otherwise the reason is shown together
    // with the setup hint.
    const QString why = desktopOpener().openUrl(request.url);
    if (!why.isEmpty())
        return MailResult::failed({}, u"Δεν βρέθηκε πρόγραμμα αλληλογραφίας σε αυτόν τον υπολογιστή."_s,
                                  why + u"\n"_s + mailSetupHint(m_settingsPath));
    // A cut request is reported on every call, whatever m_toldHandedOver holds.
    if (request.cut)
        return MailResult::handedOver(
            u"Το ανέκδοτο είναι πολύ μεγάλο για να δοθεί ολόκληρο στο πρόγραμμα αλληλογραφίας του "
            "υπολογιστή: του δόθηκε το πρώτο μέρος του, με μια σημείωση στο τέλος. Στείλτε το από το "
            "παράθυρο που άνοιξε εκείνο. Για να στέλνονται ολόκληρα και τα μεγάλα ανέκδοτα, εγκαταστήστε "
            "ένα πρόγραμμα sendmail (πχ το πακέτο msmtp-mta) ή γράψτε τον διακομιστή SMTP στο αρχείο %1 "
            "στον φάκελο %2."_s.arg(QString::fromUtf16(kMailSettingsFile),
                                    settingsFolderText(m_settingsPath)));
    // After the first uncut hand-over, later ones carry an empty note, which MailResult takes to
    // mean the reader has been told already.
    if (m_toldHandedOver)
        return MailResult::handedOver({});
    m_toldHandedOver = true;
    return MailResult::handedOver(u"Το ανέκδοτο δόθηκε στο πρόγραμμα αλληλογραφίας του υπολογιστή. Στείλτε "
                                  "το από το παράθυρο που άνοιξε εκείνο."_s);
}

} // namespace platform
