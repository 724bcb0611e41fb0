// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The configuration reader: the input is the whole file. The four values read from it, written back
// and read again, are the same values; line 3 comes back as a verifier of the value it held.
#include "FuzzInput.h"
#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/genRoutines.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_iniFile;

struct Values {
    QString dbPath, user, password, dbType;
    bool operator==(const Values&) const = default;
};

// Values that no line can hold, so a line that is missing shows.
void setSentinels() {
    auto& s = app::appState();
    s.gDBPath = u"\n1"_s;
    s.gIniUser = u"\n2"_s;
    s.gIniPassword = u"\n3"_s;
    s.gDBType = u"\n4"_s;
}

Values current() {
    const auto& s = app::appState();
    return {s.gDBPath, s.gIniUser, s.gIniPassword, s.gDBType};
}

void writeFile(const QByteArray& bytes) {
    QFile file(g_iniFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_iniFile = dir.filePath(u"velmora.ini"_s);
    app::appState().gIniPath = g_iniFile;
    // The form of the verifiers is what is checked here, not their cost: every input makes one.
    PasswordVerifier::setCheapestCost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    writeFile(fuzzinput::bytes(data, size));
    setSentinels();
    if (genRoutines::CountIniLines(g_iniFile) == 0)
        std::abort(); // a file that exists always counts
    const QString last = genRoutines::ReadIniFile();
    const Values read = current();
    for (const QString* value : {&read.dbPath, &read.user, &read.password, &read.dbType})
        if (*value != genRoutines::TrimBlanks(*value))
            std::abort(); // values are read trimmed
    if (!last.isEmpty() && read.dbPath.startsWith(u'\n'))
        std::abort(); // a line was read, so line 1 was

    // Every complete input makes the round trip, with the cheapest verifier.
    const bool complete = !read.dbType.startsWith(u'\n');
    if (!complete)
        return 0;
    genRoutines::WriteIniFile(read.dbPath, read.user, read.password, read.dbType);
    setSentinels();
    genRoutines::ReadIniFile();
    const Values again = current();
    if (again.dbPath != read.dbPath || again.user != read.user || again.dbType != read.dbType)
        std::abort();
    if (!PasswordVerifier::isVerifier(again.password) ||
        !PasswordVerifier::matches(again.password, read.password))
        std::abort();
    return 0;
}
