// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into third-party serial programs that a test runs against the virtual phone.
// A pseudo-terminal has no modem lines, so the ioctls that read or set DTR, RTS and the
// like fail there with ENOTTY, and a program that toggles DTR before it talks (the
// gsm-utils tools) gives up. On a pty slave this shim answers them as a serial port
// whose lines are all up would; every other call goes to the C library unchanged.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using IoctlFn = int (*)(int, unsigned long, ...);

// Unix 98 pty slaves have majors 136-143.
bool IsPtySlave(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
           major(st.st_rdev) <= 143;
}

bool IsModemLineRequest(unsigned long request) {
    return request == TIOCMGET || request == TIOCMSET || request == TIOCMBIC ||
           request == TIOCMBIS;
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (IsModemLineRequest(request) && IsPtySlave(fd)) {
        if (request == TIOCMGET && arg)
            *static_cast<int*>(arg) =
                TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR | TIOCM_CD;
        return 0;
    }
    static const auto next = reinterpret_cast<IoctlFn>(::dlsym(RTLD_NEXT, "ioctl"));
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, request, arg);
}
