// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"
#include "db/CollectionWriter.h"
#include "db/Scramble.h"

using namespace Qt::Literals::StringLiterals;

// Options may stand anywhere among the three positional arguments: "db alice secret --type 2" and
// "--type 2 db alice secret" give the same result.
static int runAddUser(const QStringList& args) {
    QStringList positional;
    bool scrambled = false;
    int type = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--scrambled") {
            scrambled = true;
        } else if (a == u"--type") {
            bool ok = false;
            // A missing value leaves ok false and raises the usage error. The following argument
            // is consumed only when it parses as a number, so "--type -5" works.
            type = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            // The range check keeps the qint16 cast below from wrapping: 40000 is refused rather
            // than stored as a negative number.
            if (!ok || type < -32768 || type > 32767)
                throw UsageError(u"--type needs a whole number from -32768 to 32767"_s);
            ++i;
        } else if (a.startsWith(u"--")) {
            throw UsageError(u"unknown option '%1'"_s.arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3)
        throw UsageError(u"expects a database path, a user name and a password"_s);
    // Only the user name is checked for emptiness; an empty password is accepted.
    if (positional.at(1).isEmpty())
        throw UsageError(u"the user name is empty"_s);
    // The flag is passed to addUser too, so the stored row records whether the password is
    // scrambled.
    const QString pass = scrambled ? db::scramble(positional.at(2)) : positional.at(2);
    db::CollectionWriter writer(positional.at(0));
    writer.addUser(positional.at(1), pass, scrambled, qint16(type));
    return 0;
}

const Command cmdAddUser{
    u"add-user"_s,
    u"DB USER PASSWORD [--scrambled] [--type N]"_s,
    u"Adds a user to tblAuthority of DB, with the password in clear unless --scrambled."_s,
    {{u"--scrambled"_s, u"Stores the password with the program's own scrambling (the login decodes it)."_s},
     {u"--type N"_s, u"Sets the user's usertype, a whole number (default 0)."_s}},
    runAddUser};
