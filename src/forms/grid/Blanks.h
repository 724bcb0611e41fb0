#pragma once

#include <QString>

// Leading and trailing blanks removed, other white space kept: the trimming the windows use for
// typed words and loaded fields.
inline QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}
