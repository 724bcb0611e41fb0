#include "platform/DriveTable.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {
DriveTable* g_drives = nullptr;

// The entry of dir whose name equals name without regard to case; the exact name wins.
QString matchEntry(const QString& dir, const QString& name) {
    const QString exact = dir + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(dir.isEmpty() ? u"/"_s : dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + u'/' + entry;
    }
    return exact;
}
} // namespace

SystemDriveTable::SystemDriveTable(QString programDir) : m_programDir(std::move(programDir)) {}

QString SystemDriveTable::driveRoot(QChar letter) const {
    const QString pinned = matchEntry(m_programDir + u"/drives"_s, QString(letter.toLower()));
    if (QFileInfo(pinned).isDir())
        return QFileInfo(pinned).absoluteFilePath();
    return {};
}

DriveTable& drives() {
    static SystemDriveTable fallback(QDir::currentPath());
    return g_drives ? *g_drives : fallback;
}

void setDrives(DriveTable* table) { g_drives = table; }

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
