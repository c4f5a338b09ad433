// Reading a project file whole and replacing it atomically.
#include "project/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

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

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link stays a link: the file it points to gets the new content,
// also when that file does not exist yet (a dangling link). Links to links
// are followed as the system does, up to its own limit.
std::string linkTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) {
            refuse(path, length < 0 ? errno : ENAMETOOLONG);
        }
        std::string next(target, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    refuse(path, ELOOP);
}

// Created exclusively and never through a link, with the old file's
// permission bits from the start (a new file: 0666, which the umask narrows
// as for any new file), so the content is never readable by more users than
// the old file is. A leftover of an interrupted save is removed first.
int createTemporary(const std::string& name, mode_t mode) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(name.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(name.c_str()) == 0) {
        fd = ::open(name.c_str(), flags, mode);
    }
    return fd;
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

// The temporary file of a save of "plant.ini" is ".plant.ini.kalmeno-save"
// beside it: recognisable as ours, and one name per project file, so that a
// save interrupted by a crash leaves one file that the next save replaces.
std::string temporaryNameFor(const std::string& target) {
    constexpr std::string_view kSuffix = ".kalmeno-save";
    std::string name = nameOf(target);
    const std::size_t room = NAME_MAX - kSuffix.size() - 1;
    if (name.size() > room) {
        name.resize(room);  // a long name still saves; the start identifies it
    }
    return folderOf(target) + "/." + name + std::string(kSuffix);
}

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
    const std::string target = linkTarget(path);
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
    const std::string temporaryName = temporaryNameFor(target);
    FileDescriptor fd(createTemporary(temporaryName, exists ? old.st_mode & 0777 : 0666));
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
