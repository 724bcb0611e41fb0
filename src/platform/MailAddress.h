// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

enum class AddressProblem {
    None,
    Empty,            // nothing but blanks
    ControlCharacter, // a line break, tab or other control character anywhere
    NotOneAddress,    // not a single mailbox such as name@example.com
};

struct CheckedAddress {
    AddressProblem problem = AddressProblem::Empty;
    QString address; // the envelope address: blanks around it dropped, a Greek domain in ACE form
};

// Checks an address as the reader typed it. Only one mailbox passes, so that a typed address
// can never add a header or a second recipient.
CheckedAddress checkAddress(const QString& typed);

// True for a control character or a line or paragraph separator.
bool isControlCharacter(QChar c);

// The sender used when none is configured: the user's login name at this host.
QString defaultSender(const QString& loginName, const QString& hostName);

} // namespace platform
