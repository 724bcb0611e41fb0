// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The reader's optional mail settings, a small hand-written file beside the configuration file:
//
//   # lines starting with # or ; are comments
//   server = smtps://mail.example.com:465
//   starttls = yes
//   user = eleni
//   from = eleni@example.com
//
// Every key is optional and appears at most once. Without server the system's mail program
// carries the message. The password is never in the file: it is asked once per run.
struct MailSettings {
    QUrl server;          // smtp:// or smtps://; empty: the system's mail program
    bool startTls = true; // smtp:// only: upgrade to TLS before anything else is said
    QString user;         // empty: the server takes mail without a login
    QString from;         // empty: the user's login name at this host

    bool usesSmtp() const { return !server.isEmpty(); }
};

inline constexpr char16_t kMailSettingsFile[] = u"velmora-mail.ini";

struct MailSettingsRead {
    MailSettings settings;
    QString error; // empty when the file is absent or valid; else what is wrong and on which line
};

// Missing file: the defaults. Anything the parser does not understand is an error, never a guess.
MailSettingsRead readMailSettings(const QString& path);
MailSettingsRead parseMailSettings(const QByteArray& text);

} // namespace platform
