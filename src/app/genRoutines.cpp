// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/genRoutines.h"

#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/Settings.h"
#include "platform/DriveTable.h"
#include "platform/RegularFile.h"
#include "platform/ScreenInfo.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace genRoutines {
namespace {

// The file has four lines, each a path, a name, a verifier or a word: only that much of it is read,
// whatever follows or however long a line runs, so a huge file costs no time and no memory.
constexpr qint64 kIniLines = 4;
constexpr qint64 kIniLineBytes = 16 * 1024;
constexpr qint64 kIniReadBytes = kIniLines * (kIniLineBytes + 2);

// Walks the file's first lines; a line ends at CR LF, a lone CR or a lone LF, and the terminator is
// not part of it. A last line without terminator counts; an empty file has no lines. Only the first
// kIniReadBytes of the file are read and a line keeps its first kIniLineBytes; the rest is ignored
// (and left in the file). onLine answers false to stop early. False when the file could not be
// opened or a read failed.
bool forEachLine(const QString& path, const std::function<bool(const QByteArray&)>& onLine) {
    // Anything but a regular file (a FIFO would block for ever) reads as a file that cannot be opened.
    QFile file;
    if (!platform::openRegularFile(file, platform::localPath(path)))
        return false;
    QByteArray line;
    bool afterCR = false;
    QByteArray chunk(kIniReadBytes, '\0');
    qint64 left = kIniReadBytes;
    const auto keep = [&line](const char* from, qint64 count) {
        line.append(from, std::min(count, std::max<qint64>(kIniLineBytes - line.size(), 0)));
    };
    while (left > 0) {
        const qint64 n = file.read(chunk.data(), left);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        left -= n;
        const char* data = chunk.constData();
        qint64 start = 0;
        for (qint64 i = 0; i < n; ++i) {
            const char c = data[i];
            if (c != '\r' && c != '\n')
                continue;
            if (afterCR && c == '\n' && i == start && line.isEmpty()) {
                // LF of a CR LF whose CR ended the line already.
                afterCR = false;
                start = i + 1;
                continue;
            }
            keep(data + start, i - start);
            if (!onLine(line))
                return true;
            line.clear();
            afterCR = c == '\r';
            start = i + 1;
        }
        if (start < n) {
            afterCR = false;
            keep(data + start, n - start);
        }
    }
    if (!line.isEmpty())
        onLine(line);
    return true;
}

} // namespace

IniFileError::IniFileError(QString description)
    : m_description(std::move(description)), m_what(m_description.toStdString()) {}

QString DecodeIniLine(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder greek("windows-1253", QStringConverter::Flag::Stateless);
    return greek.decode(bytes);
}

qint16 CountIniLines(const QString& path) {
    // The count is not kept: a file too long for any counter still counts as present, and only its
    // first lines are read.
    return forEachLine(path, [](const QByteArray&) { return true; }) ? True16 : False16;
}

bool iniFilePresent(const QString& path) {
    const QString local = platform::localPath(path);
    if (local.isEmpty())
        return false;
    struct stat info = {};
    if (::lstat(QFile::encodeName(local).constData(), &info) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

QString ReadIniFile() {
    auto& s = app::appState();
    QString* const targets[] = {&s.gDBPath, &s.gIniUser, &s.gIniPassword, &s.gDBType};
    qint64 lineNumber = 1;
    QByteArray lastLine;
    forEachLine(s.gIniPath, [&](const QByteArray& line) {
        *targets[lineNumber - 1] = TrimBlanks(DecodeIniLine(line));
        lastLine = line;
        return ++lineNumber <= kIniLines;
    });
    return DecodeIniLine(lastLine);
}

void WriteIniFile(const QString& dbPath, const QString& user, const QString& password,
                  const QString& dbType) {
    const QString path = platform::localPath(app::appState().gIniPath);
    const QString verifier = PasswordVerifier::make(password);
    if (verifier.isEmpty())
        throw IniFileError(u"Out of memory"_s);
    const QString text = dbPath + u"\r\n"_s + user + u"\r\n"_s + verifier + u"\r\n"_s + dbType + u"\r\n"_s;
    QString error;
    if (!platform::replaceFileAtomically(path, text.toUtf8(), error))
        throw IniFileError(error);
}

void RenewRememberedPassword(const QString& password) {
    const auto& s = app::appState();
    if (PasswordVerifier::isCurrent(s.gIniPassword))
        return;
    try {
        WriteIniFile(s.gDBPath, s.gIniUser, password, s.gDBType);
    } catch (const IniFileError& e) {
        qWarning("velmora: the remembered password keeps its older form: %s", e.what());
    }
}

void WriteDefaultIniFile() {
    WriteIniFile(app::appState().gDBPath, Settings::DefaultUser.toString(),
                 Settings::DefaultPassword.toString(), Settings::DefaultDBType.toString());
}

qint16 CheckScreenSize(qint16 minWidth, qint16 minHeight) {
    const QSize size = platform::screen().pixelSize();
    const bool wideEnough = size.width() >= minWidth;
    const bool tallEnough = size.height() >= minHeight;
    return wideEnough && tallEnough ? True16 : False16;
}

} // namespace genRoutines
