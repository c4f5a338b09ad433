// Reading a project file whole and replacing it atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "project/inifile.h"
#include "project/projectreader.h"

namespace project {

namespace {

[[noreturn]] void refuse(const std::string& path, int error) {
    throw SaveError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports the error a late write may only show here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has taken it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::string path_;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link stays a link: the file it points to gets the new content.
std::string resolvedTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return path;
    }
    std::string result(real);
    std::free(real);
    return result;
}

// Created with O_EXCL under a random name and mode 0666, so that a new
// project file gets the permissions the umask allows, as any new file does.
int createTemporary(const std::string& folder, std::string& name) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.kalmeno-save-" + std::to_string(random() % 1000000000000ULL);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The copy takes the old file's permission bits and, where allowed, its
// owner and group.
bool copyPermissions(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void syncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

std::optional<std::string> readExistingFile(const std::string& path) {
    try {
        return readProjectFile(path);
    } catch (const ReadError& error) {
        if (error.missing()) {
            return std::nullopt;
        }
        throw SaveError("Cannot create file \"" + path + "\". " + error.reason());
    }
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        refuse(path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    }
    // The rename would replace a read-only file in a writable folder.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        refuse(path, errno);
    }
    const std::string folder = folderOf(target);
    std::string temporaryName;
    FileDescriptor fd(createTemporary(folder, temporaryName));
    if (fd.get() < 0) {
        refuse(path, errno);
    }
    TemporaryFile temporary(temporaryName);
    if (!writeAll(fd.get(), bytes) || (exists && !copyPermissions(fd.get(), old)) ||
        ::fsync(fd.get()) != 0 || fd.close() != 0) {
        refuse(path, errno);
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        refuse(path, errno);
    }
    temporary.release();
    syncFolder(folder);
}

}  // namespace project
