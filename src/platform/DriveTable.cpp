// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DriveTable.h"

#include "platform/MountedVolumes.h"

#include <QDir>
#include <QFileInfo>

#include <array>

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

QString SystemDriveTable::driveRoot(QChar letter) const {
    const char16_t upper = letter.toUpper().unicode();
    if (upper < u'A' || upper > u'Z')
        return {};
    // Entries of drives/ by letter; within a folder one named in lower case wins over one in upper
    // case. An entry that is no folder (a dangling link: the pinned folder is missing) still keeps its
    // letter from the volumes.
    std::array<std::optional<QString>, 26> pinned;
    for (const QString& folder : m_pinFolders) {
        std::array<std::optional<QString>, 26> here;
        const QString table = folder + u"/drives"_s;
        const QStringList entries =
            QDir(table).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            const char16_t c = entry.size() == 1 ? entry.at(0).toUpper().unicode() : u'\0';
            if (c < u'A' || c > u'Z')
                continue;
            if (here[c - u'A'] && !entry.at(0).isLower())
                continue;
            const QFileInfo info(table + u'/' + entry);
            here[c - u'A'] = info.isDir() ? info.absoluteFilePath() : QString();
        }
        for (size_t i = 0; i < pinned.size(); ++i)
            if (!pinned[i])
                pinned[i] = here[i];
    }
    if (pinned[upper - u'A'])
        return *pinned[upper - u'A'];
    if (upper < u'D')
        return {};
    if (!m_volumes)
        m_volumes = mountedVolumes();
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
