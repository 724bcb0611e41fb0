// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/SpokenCounts.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

// Zero and negative counts both read as none found. Only exactly 1 takes the singular, and 3 gives
// "Βρέθηκαν 3 ανέκδοτα".
QString jokesFound(int count) {
    if (count <= 0)
        return u"Δεν βρέθηκε κανένα ανέκδοτο"_s;
    if (count == 1)
        return u"Βρέθηκε 1 ανέκδοτο"_s;
    return u"Βρέθηκαν "_s + QString::number(count) + u" ανέκδοτα"_s;
}

QString numberedTitle(const QString& number, const QString& title) {
    // Blanks around the number are dropped, so " 3 " with "Ο γάτος" gives "3. Ο γάτος", and a
    // number of blanks alone gives the title by itself.
    const QString trimmed = number.trimmed();
    return trimmed.isEmpty() ? title : trimmed + u". "_s + title;
}

} // namespace app
