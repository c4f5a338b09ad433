/*
 * Reads a whole project file into memory and turns each failure into a ReadError. The file is
 * opened first and then checked through its descriptor, so the type and size checked belong to the
 * very file that is read. The size from fstat only sets the first buffer; the read loop goes on to
 * the real end of the file.
 */
#include "project/projectreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "project/filedescriptor.h"

namespace project {

namespace {

// Pass errno straight away, before another call can change it. Only ENOENT and ENOTDIR mark the
// file as missing.
[[noreturn]] void refuse(const std::string& path, int error) {
    throw ReadError(path, std::strerror(error), error == ENOENT || error == ENOTDIR);
}

[[noreturn]] void refuseTooLarge(const std::string& path) {
    throw ReadError(path,
                    std::string(std::strerror(EFBIG)) + " (a project file holds at most " +
                        kProjectFileLimitText + ")",
                    false);
}

void checkRegularFile(const std::string& path, const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        refuse(path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        throw ReadError(path, "Not a regular file", false);
    }
    if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > kProjectFileLimit) {
        refuseTooLarge(path);
    }
}

}  // namespace

// The base class is initialised before the members, so the message is composed while path and
// reason still hold their text.
ReadError::ReadError(std::string path, std::string reason, bool missing)
    : std::runtime_error("Cannot open file \"" + path + "\". " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)),
      missing_(missing) {}

std::string readProjectFile(const std::string& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        refuse(path, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        refuse(path, errno);
    }
    checkRegularFile(path, status);
    // One byte beyond the limit tells a file that grew past it.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes would look like
        // the end of the file. A 100-byte file starts with 101 bytes; if it has grown to fill
        // them, the buffer becomes 4298. The size is capped at the limit plus one, so filling that
        // proves the file too large.
        if (filled == bytes.size()) {
            if (bytes.size() > kProjectFileLimit) {
                refuseTooLarge(path);
            }
            bytes.resize(std::min(bytes.size() * 2 + 4096, kProjectFileLimit + 1));
        }
        const ssize_t count = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            refuse(path, errno);
        }
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(count);
    }
}

}  // namespace project
