// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DriveTable.h"

#include "platform/MountedVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

#include <dirent.h>

using namespace Qt::Literals::StringLiterals;

namespace platform {
constinit Seam<DriveTable> drives{"drive table"};

namespace {

// The entry of dir whose name equals name without regard to case; the exact name wins.
QString matchEntry(const QString& dir, const QString& name) {
    QString exact = dir + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(dir.isEmpty() ? u"/"_s : dir)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + u'/' + entry;
    }
    return exact;
}
} // namespace

SystemDriveTable::SystemDriveTable(QStringList pinFolders) : m_pinFolders(std::move(pinFolders)) {}

SystemDriveTable::SystemDriveTable(QStringList pinFolders, QStringList volumes)
    : m_pinFolders(std::move(pinFolders)), m_volumes(std::move(volumes)) {}

namespace {

// Names in folder, read without looking at what they stand for: an entry that links to a share
// that hangs is listed without waiting on the share.
QStringList namesIn(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        names << QFile::decodeName(entry->d_name);
    ::closedir(dir);
    return names;
}

} // namespace

QString SystemDriveTable::driveRoot(QChar letter) const {
    const char16_t upper = letter.toUpper().unicode();
    if (upper < u'A' || upper > u'Z')
        return {};
    // Entries of drives/ by letter; within a folder one named in lower case wins over one in upper
    // case; the first folder that has the letter wins. Only the names are read here: of all the
    // entries, only the one for the letter asked for is looked at (it may lead to a share that does
    // not answer, which must hold up no other letter).
    std::array<std::optional<QString>, 26> pinned;
    for (const QString& folder : m_pinFolders) {
        std::array<std::optional<QString>, 26> here;
        const QString table = folder + u"/drives"_s;
        for (const QString& entry : namesIn(table)) {
            const char16_t c = entry.size() == 1 ? entry.at(0).toUpper().unicode() : u'\0';
            if (c < u'A' || c > u'Z')
                continue;
            if (here[c - u'A'] && !entry.at(0).isLower())
                continue;
            here[c - u'A'] = QFileInfo(table + u'/' + entry).absoluteFilePath();
        }
        for (size_t i = 0; i < pinned.size(); ++i)
            if (!pinned[i])
                pinned[i] = here[i];
    }
    // An entry that is no folder (a dangling link: the pinned folder is missing) still keeps its
    // letter from the volumes.
    if (const std::optional<QString>& entry = pinned[upper - u'A'])
        return QFileInfo(*entry).isDir() ? *entry : QString();
    if (upper < u'D')
        return {};
    // Read once, by whichever thread asks first: the disc search asks for every letter at once.
    std::call_once(m_volumesRead, [this] {
        if (!m_volumes)
            m_volumes = mountedVolumes();
    });
    qsizetype next = 0;
    for (char16_t c = u'D'; c <= upper; ++c) {
        if (pinned[c - u'A'])
            continue;
        if (next >= m_volumes->size())
            return {};
        if (c == upper)
            return m_volumes->at(next);
        ++next;
    }
    return {};
}

QString localPath(const QString& path) {
    QString rest = path;
    QString base;
    if (rest.size() >= 2 && rest.at(1) == u':' && rest.at(0).isLetter() && rest.at(0).unicode() < 128) {
        base = drives().driveRoot(rest.at(0));
        if (base.isEmpty())
            return {};
        rest = rest.mid(2);
    }
    rest.replace(u'\\', u'/');
    if (base.isEmpty() && rest.startsWith(u'/'))
        base = u"/"_s;
    else if (base.isEmpty())
        base = QDir::currentPath();
    QString current = base == u"/"_s ? QString() : base;
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u"."_s)
            continue;
        if (part == u".."_s) {
            current = QFileInfo(current.isEmpty() ? u"/"_s : current).path();
            if (current == u"/"_s)
                current.clear();
            continue;
        }
        current = matchEntry(current.isEmpty() ? u""_s : current, part);
    }
    return current.isEmpty() ? u"/"_s : current;
}

} // namespace platform
