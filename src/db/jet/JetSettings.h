// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>
#include <QtGlobal>

// The named settings of the Jet file import, in one place.
namespace db::jet {

// Jet 3 text is stored in an 8-bit code page. A header that names none, or names the neutral 1252
// that Access wrote on most Greek machines, is read in this one.
inline constexpr int kFallbackCodePage = 1253;

// Bound values are this large, so that no memo is cut short (libmdb's default cuts at 16 KiB).
inline constexpr qsizetype kBindSize = 1024 * 1024;

// The import runs in a child process held to these limits: libmdb hangs or grows without bound on
// some damaged files. What is limited is the processor time the child uses, so a busy machine does
// not make a genuine file fail; it grows with the file's pages, and so with its tables (each table
// takes at least its definition page), so that a large genuine file still imports. A child that
// uses no processor time for kIdleLimitMs is stuck, not working.
inline constexpr int kTimeLimitBaseMs = 5000;
inline constexpr double kTimeLimitMsPerPage = 1.0;
inline constexpr int kTimeLimitMaxMs = 600'000;
inline constexpr int kIdleLimitMs = 15'000;
inline constexpr qint64 kMemoryLimitBytes = qint64(2) * 1024 * 1024 * 1024;

// The processor time the import of a file of that many pages may use.
int timeLimitMs(qint64 pages);

// A build with AddressSanitizer: its child reserves terabytes of address space for shadow memory (so
// an address-space limit would stop it at once) and runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The program that runs the import in a child process: `velmora-admin` beside the running program,
// unless another was set (a program whose executable lives elsewhere points it at the tool).
QString importerProgram();
void setImporterProgram(const QString& path);

// Where imported copies are kept between openings.
QString cacheDir();

// Told, again and again while an import runs, how long it has run so far, and once when it has
// ended, so that a desktop can show that the reader is busy. Nothing is told while none is installed.
class ImportWaiting {
public:
    virtual ~ImportWaiting() = default;
    virtual void waiting(const QString& source, int elapsedMs) = 0;
    virtual void ended() = 0;
};
extern platform::Seam<ImportWaiting> importWaiting;

} // namespace db::jet
