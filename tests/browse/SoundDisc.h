// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/Files.h"
#include "support/TestSeams.h"

#include <QStringList>
#include <QTemporaryDir>

// A sound disc folder pinned as drive E: the marker file and one WAV file per recording name. The
// recording player double never reads the files, so they only need to be there.
class SoundDisc {
public:
    SoundDisc(TestSeams& seams, const QStringList& names) {
        writeBytes(m_dir.filePath(QStringLiteral("xZOLTx.xyz")), "xZOLTx\r\n");
        writeBytes(m_dir.filePath(QStringLiteral("wav/intro.wav")), "RIFF");
        for (const QString& name : names)
            writeBytes(wav(name), "RIFF");
        seams.drives.roots[u'E'] = m_dir.path();
    }

    QString root() const { return m_dir.path(); }
    // The file system path the player is given for a recording name.
    QString wav(const QString& name) const {
        return m_dir.path() + QStringLiteral("/wav/") + name + QStringLiteral(".wav");
    }

private:
    QTemporaryDir m_dir;
};
