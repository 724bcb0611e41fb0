// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/NormalUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace normalUser {
namespace {

const QString kAccount = u"velmora-tester"_s;

bool chownTree(const QString& path, uid_t uid, gid_t gid) {
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return false;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Real folders are recursed into. Files and symlinks use lchown, so a link is given away
        // itself and its target, even a folder, is neither followed nor changed. The first failure
        // ends the walk with false.
        if (entry.isDir() && !entry.isSymLink()
                ? !chownTree(entry.filePath(), uid, gid)
                : ::lchown(QFile::encodeName(entry.filePath()).constData(), uid, gid) != 0)
            return false;
    }
    return true;
}

} // namespace

// Only a failure writes to why, so why must point somewhere whenever the account may be missing.
QString account(QString* why) {
    if (::getpwnam(kAccount.toLocal8Bit().constData()))
        return kAccount;
    const QString useradd = QStandardPaths::findExecutable(u"useradd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
    if (useradd.isEmpty()) {
        *why = u"no user "_s + kAccount + u" and no useradd to make one"_s;
        return {};
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A system account with its own group, no home and no login shell.
    p.start(useradd, {u"--system"_s, u"--user-group"_s, u"--no-create-home"_s, u"--home-dir"_s,
                      u"/nonexistent"_s, u"--shell"_s, u"/usr/sbin/nologin"_s, kAccount});
    // Another test may have made it meanwhile: the account is all that counts.
    p.waitForFinished(30000);
    // Only this second lookup decides success. useradd's merged output goes into why just when the
    // account still does not exist.
    if (!::getpwnam(kAccount.toLocal8Bit().constData())) {
        *why = u"useradd could not make "_s + kAccount + u": "_s + QString::fromLocal8Bit(p.readAll());
        return {};
    }
    return kAccount;
}

Rerun rerunCurrentTest() {
    // The result starts as Impossible, so each early return below means the rerun could not be
    // attempted. Only awaitChild gives Passed, Failed or Skipped.
    Rerun result;
    const QString name = account(&result.output);
    if (name.isEmpty())
        return result;
    const QString runuser = QStandardPaths::findExecutable(u"runuser"_s, {u"/usr/sbin"_s, u"/sbin"_s});
    if (runuser.isEmpty()) {
        result.output = u"no runuser"_s;
        return result;
    }
    const passwd* user = ::getpwnam(name.toLocal8Bit().constData());
    // The scratch tree and the copied executable are removed when scratch goes out of scope, which
    // happens after awaitChild has waited for the child.
    QTemporaryDir scratch;
    const QString root = scratch.path();
    for (const QString& sub : {u"bin"_s, u"tmp"_s, u"home"_s, u"run"_s, u"config"_s})
        QDir(root).mkdir(sub);
    // A copy of the test executable, since the build tree may lie where the user cannot reach
    // (under /root, say); it links the project's libraries statically.
    const QString executable =
        root + u"/bin/"_s + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QFile::copy(QCoreApplication::applicationFilePath(), executable)) {
        result.output = u"the test executable cannot be copied for "_s + name;
        return result;
    }
    ::chmod(QFile::encodeName(root).constData(), 0700);
    ::chmod(QFile::encodeName(root + u"/run"_s).constData(), 0700);
    // The tree is given away after the copy, so the executable belongs to the user too. Both a
    // failed lookup and a failed chown end up here.
    if (!user || !chownTree(root, user->pw_uid, user->pw_gid)) {
        result.output = u"the scratch folder cannot be given to "_s + name;
        return result;
    }

    QString function = QString::fromLatin1(QTest::currentTestFunction());
    // QTest takes "function:tag" as an argument to run just that data row.
    if (const char* tag = QTest::currentDataTag())
        function += u':' + QString::fromUtf8(tag);
    QStringList arguments{u"-u"_s, name, u"--"_s, u"env"_s};
    // Only these variables are passed on explicitly through env, and each one unset here is left
    // out.
    for (const char* variable :
         {"QT_QPA_PLATFORM", "LANG", "LC_ALL", "QTEST_FUNCTION_TIMEOUT", "ASAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(variable))
            arguments << QString::fromLatin1(variable) + u'=' + qEnvironmentVariable(variable);
    }
    // The temporary, home, runtime and config folders all point into the scratch tree the user
    // owns.
    arguments << u"TMPDIR="_s + root + u"/tmp"_s << u"HOME="_s + root + u"/home"_s
              << u"XDG_RUNTIME_DIR="_s + root + u"/run"_s << u"XDG_CONFIG_HOME="_s + root + u"/config"_s
              << executable << function;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(runuser, arguments);
    return childRerun::awaitChild(child, u"the run as "_s + name);
}

} // namespace normalUser
