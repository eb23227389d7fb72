#!/usr/bin/env python3
"""Puts a freshly installed package folder in place of the installed one.

R CMD INSTALL removes the installed package before it writes the new one,
so an R session that loads the package meanwhile finds none. The new
package is installed elsewhere in the same file system instead, and the two
folders are exchanged in one step (renameat2 with RENAME_EXCHANGE), so that
the package's folder is never missing; the old one is then removed. Where
the file system cannot exchange, the old folder is renamed aside and the
new one renamed into place: the package is missing between those two
renames only.

usage: tools/swap_in.py NEW INSTALLED
"""
import ctypes
import errno
import os
import shutil
import sys

AT_FDCWD = -100
RENAME_EXCHANGE = 2


def exchange(new, installed):
    """True if the two folders were exchanged atomically."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        renameat2 = libc.renameat2
    except (OSError, AttributeError):
        return False
    renameat2.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p,
                          ctypes.c_uint]
    if renameat2(AT_FDCWD, os.fsencode(new), AT_FDCWD, os.fsencode(installed),
                 RENAME_EXCHANGE) == 0:
        return True
    code = ctypes.get_errno()
    if code in (errno.EINVAL, errno.ENOSYS, errno.ENOTSUP, errno.EOPNOTSUPP):
        return False
    raise OSError(code, os.strerror(code), installed)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    new, installed = argv[1], argv[2].rstrip("/")
    if not os.path.isdir(new):
        sys.stderr.write("swap_in: %s is not a folder\n" % new)
        return 1
    if not os.path.lexists(installed):
        os.rename(new, installed)
        return 0
    if exchange(new, installed):
        old = new
    else:
        old = installed + ".old"
        shutil.rmtree(old, ignore_errors=True)
        os.rename(installed, old)
        os.rename(new, installed)
    shutil.rmtree(old)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
