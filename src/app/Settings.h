// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// Named settings kept in one place: the built-in credentials, the file names beside the program and the texts
// that name the collection.
namespace Settings {

// Login offered by a new installation; the login window's hints show them.
inline constexpr QStringView DefaultUser = u"ZOLT";
inline constexpr QStringView DefaultPassword = u"MOXA";

// Files in the program directory, in the program's own path notation.
inline constexpr QStringView IniFileName = u"velmora.ini";
inline constexpr QStringView DBFileName = u"qvvvbts.xcm";
inline constexpr QStringView HelpFileName = u"velmora.chm";
inline constexpr QStringView DefaultDBType = u"MDB";

// The collection on the disc, for the main window's caption and status bar.
inline constexpr QStringView CollectionTitle = u"Λεξικό ανεκδότων Morvek";
inline constexpr QStringView CollectionIssue = u"Τεύχος 1";
inline constexpr QStringView CollectionShortTitle = u"Morvek";
inline constexpr QStringView StatusText = u"Καλή διασκέδαση!";

} // namespace Settings
