// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/SlowReads.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace slowReads {
namespace {

std::atomic<long long> g_delayUs{0};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_slow;
// The base layer's methods for a database file, with the read slowed down.
sqlite3_io_methods g_methods;
const sqlite3_io_methods* g_baseMethods = nullptr;
std::mutex g_lock;

int slowRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (const long long us = g_delayUs.load())
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    return g_baseMethods->xRead(file, buffer, amount, offset);
}

int slowOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_base->xOpen(g_base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_DB) || !file->pMethods)
        return rc;
    const std::lock_guard<std::mutex> hold(g_lock);
    if (!g_baseMethods) {
        g_baseMethods = file->pMethods;
        g_methods = *file->pMethods;
        g_methods.xRead = slowRead;
    }
    // Only files of the one kind whose methods were copied are slowed down.
    if (file->pMethods == g_baseMethods)
        file->pMethods = &g_methods;
    return rc;
}

} // namespace

void install() {
    if (g_base)
        return;
    g_base = sqlite3_vfs_find(nullptr);
    g_slow = *g_base;
    g_slow.zName = "velmora-slow-reads";
    g_slow.xOpen = slowOpen;
    sqlite3_vfs_register(&g_slow, 1);
}

void setDelay(std::chrono::microseconds delay) {
    g_delayUs = delay.count();
}

} // namespace slowReads
