// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace forms {

inline constexpr char16_t kJokeSubject[] = u"Anekdoto apo periodiko ZOLT";

// The viewer's e-mail command: asks for the address in frmEmail and sends body (the text on
// screen) to it through the mail transport. Nothing is sent unless this showing of the window
// ended with "Αποστολή" on a non-empty address; an address that is not one mailbox is refused
// with a message; a failure of the mail system opens the error window. A message handed to the
// desktop's mail program opens a window of that program in front of ours: what the reader is to be
// told of it (as the transport words it, "" when nothing) goes to `notice`, for the caller to say
// without a modal box the reader would have to find behind that window. Returns true when the mail
// system or the desktop's mail program took the message.
bool SendJoke(const QString& body, QString* notice);

} // namespace forms
