/*
 * Defines functions under the names of system calls, so that calls linked against them arrive here
 * first and a test can step in. Each looks at its hook in the shared globals and otherwise goes on
 * to the next definition of that name. The fsync, fallocate, flistxattr and pwrite hooks replace
 * the call and its result, while those of fchmod and flock only watch a call that is made
 * regardless.
 */
#include "tests/syscallhooks.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace hooks {

std::function<int(int)> onFsync;
std::function<void(int)> onFchmod;
std::function<int(int, int, off_t, off_t)> onFallocate;
std::function<ssize_t(int, char*, size_t)> onFlistxattr;
std::function<ssize_t(int, const void*, size_t, off_t)> onPwrite;
std::function<void(int, int, int)> afterFlock;

namespace {

// RTLD_NEXT searches the objects after this one. A plain lookup could find the wrapper below and
// make it call itself without end.
template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// A hook that wants the real call must use this, since calling fsync would lead back into the
// hook. The static keeps the address after the first lookup.
int realFsync(int fd) {
    static auto* const real = next<int(int)>("fsync");
    return real(fd);
}

int realFallocate(int fd, int mode, off_t offset, off_t length) {
    static auto* const real = next<int(int, int, off_t, off_t)>("fallocate");
    return real(fd, mode, offset, length);
}

ssize_t realPwrite(int fd, const void* bytes, size_t count, off_t offset) {
    static auto* const real = next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, bytes, count, offset);
}

void unsetAll() {
    onFsync = nullptr;
    onFchmod = nullptr;
    onFallocate = nullptr;
    onFlistxattr = nullptr;
    onPwrite = nullptr;
    afterFlock = nullptr;
}

}  // namespace hooks

extern "C" int fsync(int fd) {
    return hooks::onFsync ? hooks::onFsync(fd) : hooks::realFsync(fd);
}

// The hook runs before the mode changes, so it sees the file as it was.
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    static auto* const real = hooks::next<int(int, mode_t)>("fchmod");
    if (hooks::onFchmod) {
        hooks::onFchmod(fd);
    }
    return real(fd, mode);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
    return hooks::onFallocate ? hooks::onFallocate(fd, mode, offset, length)
                              : hooks::realFallocate(fd, mode, offset, length);
}

extern "C" ssize_t flistxattr(int fd, char* list, size_t size) noexcept {
    static auto* const real = hooks::next<ssize_t(int, char*, size_t)>("flistxattr");
    return hooks::onFlistxattr ? hooks::onFlistxattr(fd, list, size) : real(fd, list, size);
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    return hooks::onPwrite ? hooks::onPwrite(fd, bytes, count, offset)
                           : hooks::realPwrite(fd, bytes, count, offset);
}

extern "C" int flock(int fd, int operation) noexcept {
    static auto* const real = hooks::next<int(int, int)>("flock");
    const int result = real(fd, operation);
    if (hooks::afterFlock) {
        // The hook may make calls that change errno, while the caller of a failed flock still has
        // to find the reason there, such as EWOULDBLOCK.
        const int error = errno;
        hooks::afterFlock(fd, operation, result);
        errno = error;
    }
    return result;
}
