#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A share that misbehaves, as a FUSE file system over a folder (read only).

    hostile_share.py MODE SOURCE MOUNTPOINT [SECONDS]

MODE is one of
  hang  every look-up below the root waits for ever (a network share whose server went away)
  fail  reads past the first 16 KiB of any file fail with EIO (a medium or a network that fails)
  slow  every look-up and read waits 300 ms first (a share over a slow link)
The process ends by itself after SECONDS (default 120), whatever its callers do, so that a test
that dies never leaves a share hanging; the kernel then answers every request with ENOTCONN.
"""

import errno
import os
import sys
import threading
import time

try:
    from fusepy import FUSE, FuseOSError, Operations  # Debian's python3-fusepy
except ImportError:
    from fuse import FUSE, FuseOSError, Operations

FAIL_AFTER = 16 * 1024
SLOW_SECONDS = 0.3


class HostileShare(Operations):
    def __init__(self, mode, source):
        self.mode = mode
        self.source = source
        self.never = threading.Event()

    def _path(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def _misbehave(self, path):
        if self.mode == "hang" and path != "/":
            self.never.wait()
        if self.mode == "slow":
            time.sleep(SLOW_SECONDS)

    def getattr(self, path, fh=None):
        self._misbehave(path)
        try:
            st = os.lstat(self._path(path))
        except OSError as e:
            raise FuseOSError(e.errno)
        keys = ("st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")
        return {k: getattr(st, k) for k in keys}

    def readdir(self, path, fh):
        self._misbehave(path)
        return [".", ".."] + os.listdir(self._path(path))

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        self._misbehave(path)
        return os.open(self._path(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        self._misbehave(path)
        if self.mode == "fail":
            if offset >= FAIL_AFTER:
                raise FuseOSError(errno.EIO)
            size = min(size, FAIL_AFTER - offset)
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0

    def access(self, path, amode):
        self._misbehave(path)
        if amode & os.W_OK:
            raise FuseOSError(errno.EROFS)
        return 0

    def statfs(self, path):
        return {"f_bsize": 4096, "f_frsize": 4096, "f_blocks": 1, "f_bfree": 0, "f_bavail": 0, "f_namemax": 255}


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("hang", "fail", "slow"):
        sys.exit(__doc__)
    mode, source, mountpoint = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 120.0
    threading.Timer(seconds, os._exit, [0]).start()
    # direct_io: every read reaches this process, none is answered from the page cache.
    FUSE(HostileShare(mode, source), mountpoint, foreground=True, ro=True, direct_io=True,
         fsname="hostile", nothreads=False)


if __name__ == "__main__":
    main()
