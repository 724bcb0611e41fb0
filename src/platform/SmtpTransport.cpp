// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SmtpTransport.h"

#include "platform/MailFormat.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <curl/curl.h>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

// The rendered message and how many of its bytes have already been handed to curl.
struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// Curl calls this repeatedly with room for size*count bytes; each call copies what fits and
// advances offset, so a 10-byte message with room for 4 goes out as 4, 4, 2, and then 0, which
// ends the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* userdata) {
    auto* upload = static_cast<Upload*>(userdata);
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = std::min(left, size * count);
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// Deleters that let unique_ptr free the handle and the recipient list on every return path.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The password's bytes are wiped when the sending is over.
struct SecretBytes {
    QByteArray bytes;
    ~SecretBytes() { bytes.fill('\0'); }
};

// User info is removed so that a user name in the server URL never shows in a message to the
// reader.
QString serverText(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// The detail is curl's error buffer when curl wrote to it, else curl's general text for the code;
// the code shown is the server's last reply number when there was one, else "curl" followed by the
// curl code.
MailResult failure(CURLcode code, long reply, const char* errorBuffer, const QUrl& server) {
    const QString server_ = serverText(server);
    QString detail = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    const QString codeText = reply > 0 ? QString::number(reply) : u"curl %1"_s.arg(int(code));
    QString what;
    bool credentials = false;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        what = u"Δεν έγινε σύνδεση με τον διακομιστή αλληλογραφίας %1."_s.arg(server_);
        break;
    case CURLE_USE_SSL_FAILED:
        what = u"Ο διακομιστής αλληλογραφίας %1 δεν προσφέρει κρυπτογραφημένη σύνδεση (STARTTLS)."_s.arg(
            server_);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        what = u"Η ασφαλής σύνδεση με τον διακομιστή αλληλογραφίας %1 απέτυχε."_s.arg(server_);
        break;
    case CURLE_LOGIN_DENIED:
        what = u"Ο διακομιστής αλληλογραφίας %1 δεν δέχτηκε το όνομα χρήστη ή τον κωδικό."_s.arg(server_);
        credentials = true;
        break;
    default:
        what = u"Ο διακομιστής αλληλογραφίας %1 δεν δέχτηκε το μήνυμα."_s.arg(server_);
        break;
    }
    MailResult result = MailResult::failed(codeText, what, detail);
    // Set only for a refused login, so that the caller can tell a wrong password from other
    // failures.
    result.credentialsRefused = credentials;
    return result;
}

} // namespace

SmtpTransport::SmtpTransport(MailSettings settings, QString fromAddress, QString password)
    : m_settings(std::move(settings)), m_from(std::move(fromAddress)), m_password(std::move(password)) {}

MailResult SmtpTransport::send(const MailMessage& message) {
    static std::once_flag initialised;
    // curl_global_init must run before any handle is made and only once; call_once covers every
    // send in the process.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return MailResult::failed({}, u"Η βιβλιοθήκη αλληλογραφίας (libcurl) δεν ξεκίνησε."_s, {});

    // Rendered once; the same bytes feed both the read callback and the upload size.
    Upload upload{renderMessage(message, m_from)};
    const QByteArray url = m_settings.server.toEncoded();
    // The envelope sender and recipient go in angle brackets, as SMTP's MAIL FROM and RCPT TO
    // expect.
    const QByteArray from = '<' + m_from.toUtf8() + '>';
    std::unique_ptr<curl_slist, SlistDeleter> recipients(
        curl_slist_append(nullptr, ('<' + message.toAddress.toUtf8() + '>').constData()));
    const QByteArray user = m_settings.user.toUtf8();
    // A UTF-8 copy of the password that is zeroed when send returns; it must outlive
    // curl_easy_perform, which reads it during login.
    SecretBytes password{m_password.toUtf8()};
    // Zeroed so that failure() can tell whether curl wrote a message into it.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only smtp and smtps URLs are accepted, so a server address with any other scheme fails
    // instead of being fetched.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With STARTTLS set, a server that cannot encrypt fails with CURLE_USE_SSL_FAILED rather than
    // receiving the message in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, m_settings.startTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // Without a user name no login is attempted, and the password is never handed to curl.
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.bytes.constData());
    }
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its timeouts, which a program with more than one thread
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering ends the wait; a slow but live one does not.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return MailResult::ok();
    // The server's last reply code; it stays 0 when no reply came, as when the connection never
    // opened.
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    return failure(code, reply, errorBuffer, m_settings.server);
}

} // namespace platform
