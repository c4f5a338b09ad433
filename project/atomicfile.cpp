// Reading a project file whole and replacing a file atomically.
//
// How a save finds the file it replaces, so that no one else can redirect it:
// the folder is opened as the path names it, by the system, which applies its
// rules (permissions, protected_symlinks) to every part of that path as for
// any other program of this user; a link as the folder's last part included.
// The file is then opened for writing relative to that folder, so the system
// alone decides whether a link as the last part may be followed and whether
// this user may write the file. Where it was a link, the folders it leads to
// are opened relative to the one before, and the save checks that the name it
// arrived at still names the very file it opened. From there on every step
// (the temporary file, its rename over the file) goes through the held
// folder, never through the path again, so flipping a link or a folder after
// the check changes nothing.
//
// A file that the new one cannot replace whole (a second name of it, or an
// owner and group that the new file could not take) is written in place.
#include "project/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "project/filedescriptor.h"
#include "project/projectreader.h"

namespace project {

namespace {

constexpr std::string_view kTemporarySuffix = ".kalmeno-save";
constexpr std::size_t kUniqueLength = 6;
constexpr std::string_view kUniqueLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* kAccessAcl = "system.posix_acl_access";

[[noreturn]] void refuseBecause(const std::string& path, const std::string& reason) {
    throw SaveError(path, reason);
}

[[noreturn]] void refuse(const std::string& path, int error) {
    refuseBecause(path, std::strerror(error));
}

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

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` is the file open as `fd`.
bool namesFile(int folder, const std::string& name, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && sameFile(named, opened);
}

// The file a save replaces: its folder, held open, and its name there; the
// old file itself, open for writing, when there is one.
struct Destination {
    FileDescriptor folder;
    std::string name;
    FileDescriptor old;
    struct stat oldStatus {};
    bool createdHere = false;  // an empty file made where a dangling link points
};

FileDescriptor openFolder(int base, const std::string& folder, const std::string& path) {
    FileDescriptor fd(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        refuse(path, errno);
    }
    return fd;
}

bool isLinkAt(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(status.st_mode);
}

// Special files are refused before they are opened: opening a device or a
// FIFO for writing may itself do something.
void refuseSpecialFile(int folder, const std::string& name, const std::string& path) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, 0) == 0 && !S_ISREG(status.st_mode)) {
        refuse(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
}

// A path that ends in a slash, "." or ".." names a folder.
void refuseFolderName(const std::string& name, const std::string& path) {
    if (name.empty() || name == "." || name == "..") {
        refuse(path, EISDIR);
    }
}

std::string linkTarget(int folder, const std::string& name, const std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        refuse(path, length < 0 ? errno : ENAMETOOLONG);
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Where the link that the system followed leads: link after link, the folder
// of each target opened relative to the folder of its link.
void followLinks(Destination& destination, const std::string& path) {
    constexpr int kMostLinks = 40;  // as many as the system follows
    for (int hop = 0; isLinkAt(destination.folder.get(), destination.name); ++hop) {
        if (hop == kMostLinks) {
            refuse(path, ELOOP);
        }
        const std::string target = linkTarget(destination.folder.get(), destination.name, path);
        destination.folder = openFolder(destination.folder.get(), folderOf(target), path);
        destination.name = nameOf(target);
        refuseFolderName(destination.name, path);
    }
}

Destination openDestination(const std::string& path) {
    constexpr int kForWriting = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Destination destination;
    destination.folder = openFolder(AT_FDCWD, folderOf(path), path);
    destination.name = nameOf(path);
    refuseFolderName(destination.name, path);
    const int folder = destination.folder.get();
    const char* name = destination.name.c_str();
    refuseSpecialFile(folder, destination.name, path);
    destination.old = FileDescriptor(::openat(folder, name, kForWriting));
    if (destination.old.get() < 0 && errno == ENOENT) {
        // A name that names no file yet: the new file goes into this folder.
        // Whatever appears under the name before the rename is replaced,
        // never followed.
        if (!isLinkAt(folder, destination.name)) {
            return destination;
        }
        // A dangling link: only creating its target tells whether the system
        // lets this user write through it.
        destination.old = FileDescriptor(::openat(folder, name, kForWriting | O_CREAT, 0666));
        destination.createdHere = destination.old.get() >= 0;
    }
    if (destination.old.get() < 0) {
        refuse(path, errno);
    }
    if (::fstat(destination.old.get(), &destination.oldStatus) != 0) {
        refuse(path, errno);
    }
    if (!S_ISREG(destination.oldStatus.st_mode)) {
        refuse(path, EINVAL);
    }
    followLinks(destination, path);
    return destination;
}

bool stillNamesTheFileOpened(const Destination& destination) {
    return destination.old.get() < 0 ||
           namesFile(destination.folder.get(), destination.name, destination.old.get());
}

// A name replaced between the open and the check is most often another save
// of the same file that has just finished: this save then replaces that
// file, as it would have a moment later.
Destination destinationOf(const std::string& path) {
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        Destination destination = openDestination(path);
        if (stillNamesTheFileOpened(destination)) {
            return destination;
        }
        if (attempt == kAttempts || destination.createdHere) {
            refuseBecause(path, "The file was moved or replaced during the save");
        }
    }
}

std::string uniqueText() {
    std::array<unsigned char, kUniqueLength> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
        for (unsigned char& byte : random) {
            byte = static_cast<unsigned char>(std::rand());
        }
    }
    std::string text;
    for (const unsigned char byte : random) {
        text += kUniqueLetters[byte % kUniqueLetters.size()];
    }
    return text;
}

std::string temporaryName(const std::string& name, std::string_view unique) {
    std::string base = name;
    const std::size_t room = NAME_MAX - kTemporarySuffix.size() - unique.size() - 2;
    if (base.size() > room) {
        base.resize(room);  // a long name still saves; the start identifies it
    }
    return "." + base + "." + std::string(unique) + std::string(kTemporarySuffix);
}

// Whether `entry` is a temporary file of a save of `name`.
bool isTemporaryOf(const std::string& name, const std::string& entry) {
    const std::string pattern = temporaryName(name, std::string(kUniqueLength, 'x'));
    const std::size_t uniqueAt = pattern.size() - kTemporarySuffix.size() - kUniqueLength;
    if (entry.size() != pattern.size() || entry.compare(0, uniqueAt, pattern, 0, uniqueAt) != 0 ||
        !entry.ends_with(kTemporarySuffix)) {
        return false;
    }
    const std::string_view unique = std::string_view(entry).substr(uniqueAt, kUniqueLength);
    return unique.find_first_not_of(kUniqueLetters) == std::string_view::npos;
}

// The temporary file of this save, named, locked and still under its name.
// A save holds the lock until it ends (a crash lets it go), which tells the
// cleaner of leftovers that the file is in use. The cleaner takes the lock
// before it removes a file, so a file that a cleaner removed between this
// save's create and lock is no longer under its name, or still locked by the
// cleaner: the save takes another name.
struct Temporary {
    FileDescriptor fd;
    std::string name;
};

Temporary createTemporary(const Destination& destination, const std::string& path) {
    constexpr int kAttempts = 100;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // A file that replaces another starts private and takes the old file's
    // permissions before any content; a new file gets what the umask allows.
    const bool replaces = destination.old.get() >= 0 && !destination.createdHere;
    const mode_t mode = replaces ? 0600 : 0666;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Temporary temporary;
        temporary.name = temporaryName(destination.name, uniqueText());
        temporary.fd = FileDescriptor(
            ::openat(destination.folder.get(), temporary.name.c_str(), kFlags, mode));
        if (temporary.fd.get() < 0 && errno == EEXIST) {
            continue;
        }
        if (temporary.fd.get() < 0) {
            refuse(path, errno);
        }
        const bool locked = ::flock(temporary.fd.get(), LOCK_EX | LOCK_NB) == 0;
        const bool named = namesFile(destination.folder.get(), temporary.name, temporary.fd.get());
        if (locked && named) {
            return temporary;
        }
        // A cleaner is removing it, or someone else holds it open and locked
        // (a new file may be readable by others): never wait for them.
        if (named) {
            ::unlinkat(destination.folder.get(), temporary.name.c_str(), 0);
        }
    }
    refuse(path, EEXIST);
}

// Removes the temporary file unless the rename has taken it.
class TemporaryRemover {
public:
    TemporaryRemover(int folder, const Temporary& temporary)
        : folder_(folder), temporary_(&temporary) {}
    TemporaryRemover(const TemporaryRemover&) = delete;
    TemporaryRemover& operator=(const TemporaryRemover&) = delete;
    ~TemporaryRemover() {
        if (temporary_ != nullptr && namesFile(folder_, temporary_->name, temporary_->fd.get())) {
            ::unlinkat(folder_, temporary_->name.c_str(), 0);
        }
    }
    void release() { temporary_ = nullptr; }

private:
    int folder_;
    const Temporary* temporary_;
};

std::optional<std::string> attribute(int fd, const char* name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The names of the file's extended attributes that this user can see.
std::vector<std::string> attributeNames(int fd) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) {
            return {};
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        std::vector<std::string> names;
        for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
            names.emplace_back(list.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
    return {};
}

// The access ACL and the user's attributes decide who may do what with the
// file and what it holds for other programs: a save that cannot keep them is
// refused. Others (a security label the system gives, trusted attributes) are
// kept where the system allows it.
bool mustKeep(const std::string& name) {
    return name == kAccessAcl || name.starts_with("user.");
}

// Whether the system lets this user give a file the owner and group of
// `old`: only a privileged user gives a file away; its owner may give it a
// group that the owner belongs to.
bool mayGiveOwnerAndGroup(const struct stat& old) {
    if (::geteuid() == 0) {
        return true;
    }
    if (old.st_uid != ::geteuid()) {
        return false;
    }
    if (old.st_gid == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, old.st_gid) != groups.begin() + got;
}

bool hasOwnerAndGroup(int fd, const struct stat& old) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_uid == old.st_uid && status.st_gid == old.st_gid;
}

// Owner and group together where allowed, else the group alone, then the
// owner; whether the file now has both.
bool giveOwnerAndGroup(int fd, const struct stat& old) {
    if (!hasOwnerAndGroup(fd, old) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, static_cast<gid_t>(-1));
    }
    return hasOwnerAndGroup(fd, old);
}

// The new file takes the old one's permission bits, and then its ACL and
// extended attributes; an ACL that the new file got from its folder's
// default, where the old file had none, goes. Setting the ACL also sets the
// group bits to its mask, as they were.
void copyAttributes(const Destination& destination, int fd, const std::string& path) {
    const struct stat& old = destination.oldStatus;
    const std::vector<std::string> names = attributeNames(destination.old.get());
    if (std::find(names.begin(), names.end(), kAccessAcl) == names.end()) {
        ::fremovexattr(fd, kAccessAcl);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        refuse(path, errno);
    }
    for (const std::string& name : names) {
        const auto value = attribute(destination.old.get(), name.c_str());
        if (!value) {
            continue;  // gone meanwhile, or not readable by this user
        }
        if (::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0 && mustKeep(name)) {
            refuseBecause(path, "Cannot keep the attribute " + name + ": " + std::strerror(errno));
        }
    }
}

void syncFolder(int folder) {
    const FileDescriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

// A leftover whose lock can be taken belongs to no running save: its save
// crashed. It is removed only while locked and still under its name.
void removeIfStale(int folder, const std::string& entry) {
    const FileDescriptor fd(
        ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    if (namesFile(folder, entry, fd.get())) {
        ::unlinkat(folder, entry.c_str(), 0);
    }
}

// Leftovers of interrupted saves of the same file.
void removeLeftovers(int folder, const std::string& name) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(entries)) {
        if (isTemporaryOf(name, entry->d_name)) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(entries);
    for (const std::string& entry : stale) {
        removeIfStale(folder, entry);
    }
}

// An empty file made for a dangling link goes again when the save fails.
class CreatedFileRemover {
public:
    explicit CreatedFileRemover(const Destination& destination) : destination_(&destination) {}
    CreatedFileRemover(const CreatedFileRemover&) = delete;
    CreatedFileRemover& operator=(const CreatedFileRemover&) = delete;
    ~CreatedFileRemover() {
        if (destination_ != nullptr && destination_->createdHere &&
            namesFile(destination_->folder.get(), destination_->name, destination_->old.get())) {
            ::unlinkat(destination_->folder.get(), destination_->name.c_str(), 0);
        }
    }
    void release() { destination_ = nullptr; }

private:
    const Destination* destination_;
};

// Whether the save replaces a file that was there before it.
bool replacesAFile(const Destination& destination) {
    return destination.old.get() >= 0 && !destination.createdHere;
}

// A new file would leave another name of the file with the old content, or
// would belong to this user instead of the file's owner.
bool mustWriteInPlace(const Destination& destination) {
    return replacesAFile(destination) &&
           (destination.oldStatus.st_nlink > 1 || !mayGiveOwnerAndGroup(destination.oldStatus));
}

// Saves in place of one file wait for each other, so that two of them never
// mix their contents; a lock held for long is no save.
void lockForWriting(int fd, const std::string& path) {
    constexpr int kAttempts = 100;
    constexpr useconds_t kPause = 20000;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;  // a file system without locks: write without
        }
        ::usleep(kPause);
    }
    refuseBecause(path, "Another program keeps the file locked");
}

// Space for the new content is taken before the old content goes, so that a
// full disk or quota leaves the old file whole. File systems that cannot
// reserve space are written all the same.
void reserveSpace(int fd, std::size_t size, const std::string& path) {
    if (size == 0) {
        return;
    }
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        refuse(path, errno);
    }
}

// The same file, through the descriptor the save opened: it keeps its owner,
// group, permissions, ACL, attributes and every other name. Only a write that
// fails after it began loses the old content, and the error says so.
void writeInPlace(const Destination& destination, const std::string& path, std::string_view bytes) {
    const int fd = destination.old.get();
    lockForWriting(fd, path);
    reserveSpace(fd, bytes.size(), path);
    if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0) {
        const int error = errno;
        refuseBecause(path,
                      std::string("The file was being written in place, and the write failed, so "
                                  "it may be incomplete: ") +
                          std::strerror(error));
    }
}

}  // namespace

SaveError::SaveError(const std::string& path, std::string reason)
    : std::runtime_error("Cannot create file \"" + path + "\". " + reason),
      reason_(std::move(reason)) {}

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

std::string temporaryNameFor(const std::string& target, std::string_view unique) {
    return folderOf(target) + "/" + temporaryName(nameOf(target), unique);
}

std::optional<std::string> readExistingFile(const std::string& path) {
    try {
        return readProjectFile(path);
    } catch (const ReadError& error) {
        if (error.missing()) {
            return std::nullopt;
        }
        throw SaveError(path, error.reason());
    }
}

// The content goes in last, when the file already has the old one's owner,
// permissions and ACL, so it is never readable by more users than the old
// file is. False, with nothing changed, where the new file cannot take the
// old one's owner and group.
bool replaceWithNewFile(const Destination& destination, const std::string& path,
                        std::string_view bytes) {
    CreatedFileRemover createdFile(destination);
    const int folder = destination.folder.get();
    Temporary temporary = createTemporary(destination, path);
    TemporaryRemover remover(folder, temporary);
    if (replacesAFile(destination)) {
        if (!giveOwnerAndGroup(temporary.fd.get(), destination.oldStatus)) {
            return false;
        }
        copyAttributes(destination, temporary.fd.get(), path);
    }
    if (!writeAll(temporary.fd.get(), bytes) || ::fsync(temporary.fd.get()) != 0) {
        refuse(path, errno);
    }
    if (::renameat(folder, temporary.name.c_str(), folder, destination.name.c_str()) != 0) {
        refuse(path, errno);
    }
    remover.release();
    createdFile.release();
    // The lock goes with the descriptor only after the rename, so a cleaner
    // never finds this save's file unlocked under a temporary name; the
    // content is on the disk already (fsync), so a late close has nothing to
    // report.
    temporary.fd = FileDescriptor();
    syncFolder(folder);
    removeLeftovers(folder, destination.name);
    return true;
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    const Destination destination = destinationOf(path);
    if (mustWriteInPlace(destination) || !replaceWithNewFile(destination, path, bytes)) {
        writeInPlace(destination, path, bytes);
    }
}

}  // namespace project
