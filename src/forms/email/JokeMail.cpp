// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/email/JokeMail.h"

#include "app/AppState.h"
#include "app/ShowError.h"
#include "forms/email/frmEmail.h"
#include "forms/shared/openModal.h"
#include "platform/MailAddress.h"
#include "platform/MailTransport.h"
#include "platform/MessageBoxes.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace forms {
namespace {

// This is the title of every message box this sending shows.
const QString kTitle = u"Αποστολή email"_s;

// The wait cursor while the mail system works; the sending blocks the window as the original did.
struct WaitCursor {
    // Override cursors stack. The destructor pops the one pushed here, and it also runs if send
    // throws.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

bool SendJoke(const QString& body, QString* notice) {
    notice->clear();
    auto& s = app::appState();
    // Only the answer of this showing counts.
    s.gDialogResult.clear();
    // The call blocks until frmEmail closes, and the window writes its answer into gDialogResult
    // and gMailTo. Closing it without the send button, or pressing that button with an empty
    // field, leaves gDialogResult something other than "OK", so the function returns false.
    forms::openModal<frmEmail>();
    if (s.gDialogResult != u"OK"_s)
        return false;

    // Only an address with no problem goes on to be sent.
    const platform::CheckedAddress to = platform::checkAddress(s.gMailTo);
    switch (to.problem) {
    case platform::AddressProblem::None:
        break;
    // An empty address returns false without a message.
    case platform::AddressProblem::Empty:
        return false;
    case platform::AddressProblem::ControlCharacter:
        platform::msgBox(u"Η διεύθυνση περιέχει αλλαγή γραμμής ή άλλο χαρακτήρα ελέγχου και δεν μπορεί να "
                         "χρησιμοποιηθεί.\nΤο ανέκδοτο δεν στάλθηκε."_s,
                         kTitle, platform::MsgIcon::Exclamation);
        return false;
    case platform::AddressProblem::NotOneAddress:
        // The message quotes the address trimmed of surrounding white space, not the checked form.
        platform::msgBox(u"Η διεύθυνση \"%1\" δεν είναι μία διεύθυνση email (πχ eleni@example.com).\nΤο "
                         "ανέκδοτο δεν στάλθηκε."_s.arg(s.gMailTo.trimmed()),
                         kTitle, platform::MsgIcon::Exclamation);
        return false;
    }

    platform::MailMessage message;
    message.toAddress = to.address;
    // toAddress holds the checked mailbox, and toName keeps the raw text.
    message.toName = s.gMailTo; // as typed, blanks included
    message.subject = QString::fromUtf16(kJokeSubject);
    message.body = body;

    platform::MailResult result;
    {
        // The inner scope ends the wait cursor before any error window or notice is shown.
        WaitCursor wait;
        result = platform::mailTransport().send(message);
    }
    // A failure is shown here in the error window with the transport's code and detail, so the
    // caller only sees false.
    if (result.status == platform::MailResult::Status::Failed) {
        app::showError(result.code, u"Το ανέκδοτο δεν στάλθηκε. "_s + result.what, result.detail);
    }
    // A handed-over message gets no box here; its wording goes to the caller through notice.
    if (result.status == platform::MailResult::Status::HandedOver)
        *notice = result.what;
    // The function returns true when the message was sent or handed over, and false for any other
    // status.
    return result.sent() || result.status == platform::MailResult::Status::HandedOver;
}

} // namespace forms
