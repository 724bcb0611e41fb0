// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What a screen reader says of a listing, in Greek.
namespace app {

// How many jokes a search found: "Βρέθηκαν 3 ανέκδοτα", "Βρέθηκε 1 ανέκδοτο",
// "Δεν βρέθηκε κανένα ανέκδοτο".
QString jokesFound(int count);

// A joke's title as its row is read: the row's number first ("3. Ο γάτος"); the title alone where
// the row has no number.
QString numberedTitle(const QString& number, const QString& title);

} // namespace app
