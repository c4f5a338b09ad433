// Replacing a file, or writing it in place, without losing what was there.
//
// How a save finds the file it writes, so that no one else can redirect it:
// the path is walked part by part from the current (or the root) folder,
// each part opened without following a link and held open. A link is
// followed by reading it through the descriptor of that very link, and only
// where the system would follow it for this user: in a sticky folder that
// others than its owner may write, only a link of this user or of the
// folder's owner. The system applies this rule to world-writable sticky
// folders (protected_symlinks); a group's sticky folder raises the same
// question of trust, so the save applies it there too. From the folder of
// the file on, every step (the temporary file, its rename, the copy of the
// old content) goes through the held folder, never through the path again.
//
// The attempt decides how the file is written: a new file replaces the old
// one where the folder lets this user make and rename it and the new file can
// take the old one's owner and group; else, and for a file with more names
// than one, the old file is written in place. Both ways hold the old file's
// lock, so saves of one file follow each other, and both check at the end
// that the name still leads to what they wrote.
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
#include <memory>
#include <string>
#include <vector>

#include "project/filedescriptor.h"
#include "project/projectreader.h"

namespace project {

namespace {

constexpr std::string_view kTemporarySuffix = ".kalmeno-save";
constexpr std::string_view kBackupSuffix = ".kalmeno-backup";
constexpr std::size_t kUniqueLength = 6;
constexpr std::string_view kUniqueLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr int kMostLinks = 40;  // as many as the system follows
constexpr const char* kReplacedMeanwhile =
    "Another program replaced the file during the save, so the new content is not under its "
    "name";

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

// The path of a held folder, for messages.
std::string pathOfFolder(int folder) {
    std::array<char, PATH_MAX> buffer{};
    const std::string self = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(self.c_str(), buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : ".";
}

// --- Walking the path -------------------------------------------------------

FileDescriptor openPlace(int base, const char* name, const std::string& path) {
    FileDescriptor fd(::openat(base, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        refuse(path, errno);
    }
    return fd;
}

// A link in a sticky folder that others than its owner may write is
// followed only for its owner, or where it belongs to the folder's owner.
bool mayFollow(int folder, const struct stat& link) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        return false;
    }
    const bool sharedSticky =
        (status.st_mode & S_ISVTX) != 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !sharedSticky || link.st_uid == status.st_uid || link.st_uid == ::geteuid();
}

// Where the link open as `link` (in `folder`) leads, read through that very
// link, so that a link swapped meanwhile is never read instead.
std::string targetOfLink(int folder, int link, int& hops, const std::string& path) {
    struct stat status {};
    if (::fstat(link, &status) != 0) {
        refuse(path, errno);
    }
    if (++hops > kMostLinks) {
        refuse(path, ELOOP);
    }
    if (!mayFollow(folder, status)) {
        refuse(path, EACCES);
    }
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlinkat(link, "", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        refuse(path, length < 0 ? errno : ENAMETOOLONG);
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool isLink(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISLNK(status.st_mode);
}

FileDescriptor walkFolders(FileDescriptor from, const std::string& folders, int& hops,
                           const std::string& path);

// The folder `name` in `folder`, a link to one followed as above.
FileDescriptor stepInto(FileDescriptor folder, const std::string& name, int& hops,
                        const std::string& path) {
    FileDescriptor part = openPlace(folder.get(), name.c_str(), path);
    if (isLink(part.get())) {
        const std::string target = targetOfLink(folder.get(), part.get(), hops, path);
        return walkFolders(std::move(folder), target, hops, path);
    }
    struct stat status {};
    if (::fstat(part.get(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        refuse(path, ENOTDIR);
    }
    return part;
}

FileDescriptor walkFolders(FileDescriptor from, const std::string& folders, int& hops,
                           const std::string& path) {
    FileDescriptor at = folders.starts_with('/') ? openPlace(AT_FDCWD, "/", path) : std::move(from);
    std::size_t begin = 0;
    while (begin <= folders.size()) {
        const std::size_t end = std::min(folders.find('/', begin), folders.size());
        const std::string part = folders.substr(begin, end - begin);
        if (!part.empty() && part != ".") {
            at = stepInto(std::move(at), part, hops, path);
        }
        begin = end + 1;
    }
    return at;
}

// A path that ends in a slash, "." or ".." names a folder.
void refuseFolderName(const std::string& name, const std::string& path) {
    if (name.empty() || name == "." || name == "..") {
        refuse(path, EISDIR);
    }
}

// The folder of the file that the path leads to, held open, and the file's
// name there, which is no link (or was none when it was looked at).
struct Place {
    FileDescriptor folder;
    std::string name;
};

Place placeOf(const std::string& path) {
    int hops = 0;
    Place place{walkFolders(openPlace(AT_FDCWD, ".", path), folderOf(path), hops, path),
                nameOf(path)};
    for (;;) {
        refuseFolderName(place.name, path);
        const FileDescriptor part(
            ::openat(place.folder.get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (part.get() < 0 && errno == ENOENT) {
            return place;
        }
        if (part.get() < 0) {
            refuse(path, errno);
        }
        if (!isLink(part.get())) {
            return place;
        }
        const std::string target = targetOfLink(place.folder.get(), part.get(), hops, path);
        place.folder = walkFolders(std::move(place.folder), folderOf(target), hops, path);
        place.name = nameOf(target);
    }
}

// --- The file a save writes -------------------------------------------------

// The file a save writes: its folder, held open, and its name there; the old
// file itself, open for writing (and for reading where allowed), when there
// is one.
struct Destination {
    FileDescriptor folder;
    std::string name;
    FileDescriptor old;
    struct stat oldStatus {};
    bool readable = false;
    bool changed = false;  // the name became a link after it was looked at
};

// Special files are refused before they are opened: opening a device or a
// FIFO for writing may itself do something.
void refuseSpecialFile(int folder, const std::string& name, const std::string& path) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            refuse(path, EISDIR);
        }
        refuseBecause(path, "Not a regular file");
    }
}

Destination openDestination(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Place place = placeOf(path);
    Destination destination;
    destination.folder = std::move(place.folder);
    destination.name = std::move(place.name);
    const int folder = destination.folder.get();
    const char* name = destination.name.c_str();
    refuseSpecialFile(folder, destination.name, path);
    destination.old = FileDescriptor(::openat(folder, name, O_RDWR | kFlags));
    destination.readable = destination.old.get() >= 0;
    if (destination.old.get() < 0 && errno == EACCES) {
        destination.old = FileDescriptor(::openat(folder, name, O_WRONLY | kFlags));
    }
    if (destination.old.get() < 0) {
        if (errno == ELOOP) {
            destination.changed = true;
        } else if (errno != ENOENT) {
            refuse(path, errno);
        }
        return destination;
    }
    if (::fstat(destination.old.get(), &destination.oldStatus) != 0) {
        refuse(path, errno);
    }
    if (!S_ISREG(destination.oldStatus.st_mode)) {
        refuseBecause(path, "Not a regular file");
    }
    return destination;
}

// Saves of one file wait for each other, so that two of them never mix
// their contents and none writes a file that another has just replaced; a
// lock held for long is no save.
void lockForWriting(int fd, const std::string& path) {
    constexpr int kAttempts = 250;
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

// The file, locked, and still under its name once the lock is held. A name
// replaced meanwhile is most often another save of the same file that has
// just finished: this save then writes that file, as it would have a moment
// later.
Destination lockedDestinationOf(const std::string& path) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Destination destination = openDestination(path);
        if (destination.changed) {
            continue;
        }
        if (destination.old.get() < 0) {
            return destination;
        }
        lockForWriting(destination.old.get(), path);
        if (namesFile(destination.folder.get(), destination.name, destination.old.get())) {
            return destination;
        }
    }
    refuseBecause(path, "The file was moved or replaced during the save");
}

// The old file's whole content, read through its descriptor.
std::string oldContentOf(const Destination& destination, const std::string& path) {
    if (!destination.readable) {
        refuse(path, EACCES);
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::pread(destination.old.get(), buffer.data(), buffer.size(),
                                      static_cast<off_t>(bytes.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            refuse(path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
        if (bytes.size() > kProjectFileLimit) {
            refuseBecause(path, std::string(std::strerror(EFBIG)) +
                                    " (a project file holds at most " + kProjectFileLimitText +
                                    ")");
        }
    }
}

// --- Temporary files --------------------------------------------------------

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

// "." NAME MIDDLE SUFFIX, NAME shortened so that the whole is a file name.
std::string hiddenName(const std::string& name, std::string_view middle, std::string_view suffix) {
    std::string base = name;
    const std::size_t room = NAME_MAX - suffix.size() - middle.size() - 1;
    if (base.size() > room) {
        base.resize(room);  // a long name still saves; the start identifies it
    }
    return "." + base + std::string(middle) + std::string(suffix);
}

std::string temporaryName(const std::string& name, std::string_view unique) {
    return hiddenName(name, "." + std::string(unique), kTemporarySuffix);
}

std::string backupName(const std::string& name) {
    return hiddenName(name, "", kBackupSuffix);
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
// cleaner: the save takes another name. Nothing, with errno set, where the
// folder refuses a new file.
struct Temporary {
    FileDescriptor fd;
    std::string name;
};

std::optional<Temporary> createTemporary(int folder, mode_t mode, const std::string& path) {
    constexpr int kAttempts = 100;
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Temporary temporary;
        temporary.name = temporaryName(nameOf(path), uniqueText());
        temporary.fd = FileDescriptor(::openat(folder, temporary.name.c_str(), kFlags, mode));
        if (temporary.fd.get() < 0 && errno == EEXIST) {
            continue;
        }
        if (temporary.fd.get() < 0) {
            return std::nullopt;
        }
        const bool locked = ::flock(temporary.fd.get(), LOCK_EX | LOCK_NB) == 0;
        const bool named = namesFile(folder, temporary.name, temporary.fd.get());
        if (locked && named) {
            return temporary;
        }
        // A cleaner is removing it, or someone else holds it open and locked
        // (a new file may be readable by others): never wait for them.
        if (named) {
            ::unlinkat(folder, temporary.name.c_str(), 0);
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

// Where the folder refuses this user a new file or a rename, writing in
// place is the way left.
bool folderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Removes a file of this save's own unless it was kept.
class Remover {
public:
    Remover(int folder, const Temporary& temporary) : folder_(folder), temporary_(&temporary) {}
    Remover(const Remover&) = delete;
    Remover& operator=(const Remover&) = delete;
    ~Remover() {
        if (temporary_ != nullptr && namesFile(folder_, temporary_->name, temporary_->fd.get())) {
            ::unlinkat(folder_, temporary_->name.c_str(), 0);
        }
    }
    void release() { temporary_ = nullptr; }

private:
    int folder_;
    const Temporary* temporary_;
};

// --- Owner, mode and attributes ---------------------------------------------

// The value of one attribute; nothing where it is gone or this user may not
// read it.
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

// The names of the file's extended attributes that this user can see. A
// list that cannot be read refuses the save: the ACL is never dropped
// without a word. A file system without attributes has none to keep.
std::vector<std::string> attributeNames(int fd, const std::string& path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) {
            return {};
        }
        if (size <= 0) {
            if (size == 0) {
                return {};
            }
            break;
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) {
            continue;
        }
        if (got < 0) {
            break;
        }
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            names.emplace_back(list.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
    refuseBecause(path, std::string("Cannot list the attributes of the file: ") +
                            std::strerror(errno == ERANGE ? EAGAIN : errno));
}

// The access ACL and the user's attributes decide who may do what with the
// file and what it holds for other programs: a save that cannot keep them is
// refused. Others (a security label the system gives, trusted attributes) are
// kept where the system allows it.
bool mustKeep(const std::string& name) {
    return name == kAccessAcl || name.starts_with("user.");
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
    const std::vector<std::string> names = attributeNames(destination.old.get(), path);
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

// Makes the folder's new entries last. A folder this user may not open for
// reading, or a file system that does not sync folders, is left as it is.
int syncFolder(int folder) {
    const FileDescriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS) {
        return 0;
    }
    return errno;
}

void syncFolderOrSay(int folder, const std::string& path) {
    if (const int error = syncFolder(folder); error != 0) {
        refuseBecause(path, std::string("The file was written, but its folder could not be "
                                        "synced, so the change may not survive a crash: ") +
                                std::strerror(error));
    }
}

// --- Leftovers --------------------------------------------------------------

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

// Leftovers of interrupted saves of the same file. The copy of an earlier
// interrupted in-place save goes too: the file is whole again, and the copy
// would only tell the next open that it is not.
void removeLeftovers(int folder, const std::string& name) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0) {
            ::close(listed);
        }
        removeIfStale(folder, backupName(name));
        return;
    }
    std::vector<std::string> stale{backupName(name)};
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

// --- Replacing --------------------------------------------------------------

// Whether the save replaces a file that was there before it.
bool replacesAFile(const Destination& destination) {
    return destination.old.get() >= 0;
}

enum class Replaced { Done, RefusedHere, NameTaken };

// A file that did not exist is put under its name only while the name is
// still free; a file made meanwhile is then saved over as any old file.
int renameIntoPlace(const Destination& destination, const Temporary& temporary) {
    const int folder = destination.folder.get();
    if (replacesAFile(destination)) {
        return ::renameat(folder, temporary.name.c_str(), folder, destination.name.c_str());
    }
    const int renamed = ::renameat2(folder, temporary.name.c_str(), folder,
                                    destination.name.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
        return ::renameat(folder, temporary.name.c_str(), folder, destination.name.c_str());
    }
    return renamed;
}

// The content goes in last, when the file already has the old one's owner,
// permissions and ACL, so it is never readable by more users than the old
// file is. RefusedHere, with nothing changed, where the folder refuses this
// user the new file or the rename, or where the new file cannot take the old
// one's owner and group.
Replaced replaceWithNewFile(const Destination& destination, const std::string& path,
                            std::string_view bytes) {
    const int folder = destination.folder.get();
    // A file that replaces another starts private and takes the old file's
    // permissions before any content; a new file gets what the umask allows.
    std::optional<Temporary> temporary =
        createTemporary(folder, replacesAFile(destination) ? 0600 : 0666, path);
    if (!temporary) {
        if (replacesAFile(destination) && folderRefuses(errno)) {
            return Replaced::RefusedHere;
        }
        refuse(path, errno);
    }
    Remover remover(folder, *temporary);
    const int fd = temporary->fd.get();
    if (replacesAFile(destination)) {
        if (!giveOwnerAndGroup(fd, destination.oldStatus)) {
            return Replaced::RefusedHere;
        }
        copyAttributes(destination, fd, path);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        refuse(path, errno);
    }
    if (renameIntoPlace(destination, *temporary) != 0) {
        if (errno == EEXIST) {
            return Replaced::NameTaken;
        }
        if (replacesAFile(destination) && folderRefuses(errno)) {
            return Replaced::RefusedHere;
        }
        refuse(path, errno);
    }
    remover.release();
    if (!namesFile(folder, destination.name, fd)) {
        refuseBecause(path, kReplacedMeanwhile);
    }
    // The lock goes with the descriptor only after the rename, so a cleaner
    // never finds this save's file unlocked under a temporary name, and a
    // save that opens the new file waits for this one to end.
    removeLeftovers(folder, destination.name);
    syncFolderOrSay(folder, path);
    return Replaced::Done;
}

// --- Writing in place -------------------------------------------------------

// Every byte through `write` (::write or ::pwrite at the running offset),
// again after an interruption; a write of nothing is an I/O error.
template <typename Write>
bool writeEvery(std::string_view bytes, Write write) {
    off_t done = 0;
    while (!bytes.empty()) {
        const ssize_t written = write(bytes, done);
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
        done += written;
    }
    return true;
}

bool writeAllAt(int fd, std::string_view bytes, off_t offset) {
    return writeEvery(bytes, [fd, offset](std::string_view rest, off_t done) {
        return ::pwrite(fd, rest.data(), rest.size(), offset + done);
    });
}

// Copies the old file's content into `to`.
bool copyContent(int from, int to) {
    std::array<char, 65536> buffer{};
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(from, buffer.data(), buffer.size(), offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0;
        }
        if (!writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
            return false;
        }
        offset += count;
    }
}

// The copy of the old content that an in-place save keeps beside the file
// until the new content is on the disk: the file's mode and group (where the
// group cannot be given, only the owner's bits). It stays locked while the
// save runs, so an open tells a running save from an interrupted one.
class Backup {
public:
    Backup(int folder, Temporary temporary, std::string name)
        : folder_(folder), temporary_(std::move(temporary)), name_(std::move(name)) {}
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    ~Backup() {
        if (!kept_) {
            remove();
        }
    }
    // Left for the next open, where the write failed.
    void keep() { kept_ = true; }
    void remove() {
        kept_ = true;
        if (namesFile(folder_, name_, temporary_.fd.get())) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    std::string path() const { return pathOfFolder(folder_) + "/" + name_; }

private:
    int folder_;
    Temporary temporary_;
    std::string name_;
    bool kept_ = false;
};

mode_t backupMode(int fd, const struct stat& old) {
    struct stat status {};
    const bool hasGroup = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 ||
                          (::fstat(fd, &status) == 0 && status.st_gid == old.st_gid);
    [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, static_cast<gid_t>(-1));
    return hasGroup ? old.st_mode & 0777 : old.st_mode & 0700;
}

// Nothing where the folder does not let this user make the copy, or the
// user may not read the old content.
std::unique_ptr<Backup> keepBackup(const Destination& destination, const std::string& path) {
    if (!destination.readable) {
        return nullptr;
    }
    const int folder = destination.folder.get();
    std::optional<Temporary> temporary = createTemporary(folder, 0600, path);
    if (!temporary) {
        if (folderRefuses(errno)) {
            return nullptr;
        }
        refuse(path, errno);
    }
    Remover remover(folder, *temporary);
    const int fd = temporary->fd.get();
    const std::string name = backupName(destination.name);
    const auto failed = [&](const std::string& what) {
        refuseBecause(path, "Cannot keep a copy of the old content in \"" + pathOfFolder(folder) +
                                "/" + name + "\"" + what + ": " + std::strerror(errno));
    };
    if (::fchmod(fd, backupMode(fd, destination.oldStatus)) != 0 ||
        !copyContent(destination.old.get(), fd) || ::fsync(fd) != 0) {
        failed("");
    }
    if (::renameat(folder, temporary->name.c_str(), folder, name.c_str()) != 0) {
        failed(errno == EPERM || errno == EACCES ? " (another user's copy is there)" : "");
    }
    remover.release();
    auto backup = std::make_unique<Backup>(folder, std::move(*temporary), name);
    if (syncFolder(folder) != 0) {
        failed("");
    }
    return backup;
}

// Space for the new content is taken before the old content is touched, so
// that a full disk or quota leaves the old file whole. Where the file system
// cannot reserve space, the room beyond the old content is written instead,
// with line ends that a reader of the old content skips as blank lines.
void reserveSpace(int fd, off_t oldSize, std::size_t size, const std::string& path) {
    if (size == 0) {
        return;
    }
    const off_t newSize = static_cast<off_t>(size);
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) == 0) {
        return;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        refuse(path, errno);
    }
    if (newSize <= oldSize) {
        return;
    }
    const std::string room(static_cast<std::size_t>(newSize - oldSize), '\n');
    if (!writeAllAt(fd, room, oldSize) || ::fsync(fd) != 0) {
        const int error = errno;
        [[maybe_unused]] const int back = ::ftruncate(fd, oldSize);
        refuse(path, error);
    }
}

// The same file, through the descriptor the save opened: it keeps its owner,
// group, permissions, ACL, attributes and every other name.
void writeInPlace(const Destination& destination, const std::string& path, std::string_view bytes) {
    const int fd = destination.old.get();
    const std::unique_ptr<Backup> backup = keepBackup(destination, path);
    reserveSpace(fd, destination.oldStatus.st_size, bytes.size(), path);
    if (!writeAllAt(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd) != 0) {
        const int error = errno;
        std::string kept;
        if (backup) {
            backup->keep();
            kept = "; its previous content is kept in \"" + backup->path() + "\"";
        }
        refuseBecause(path,
                      "The file was being written in place, and the write failed, so it may be "
                      "incomplete" +
                          kept + ": " + std::strerror(error));
    }
    if (!namesFile(destination.folder.get(), destination.name, fd)) {
        refuseBecause(path, kReplacedMeanwhile);
    }
    if (backup) {
        backup->remove();
        removeLeftovers(destination.folder.get(), destination.name);
        syncFolderOrSay(destination.folder.get(), path);
    }
}

// One attempt: Again where a file appeared under a name that was free.
enum class Attempt { Done, Again };

Attempt saveOnce(const std::string& path, const ContentFrom& contentFrom, bool readsOld) {
    const Destination destination = lockedDestinationOf(path);
    const std::optional<std::string> old =
        readsOld && replacesAFile(destination)
            ? std::optional<std::string>(oldContentOf(destination, path))
            : std::nullopt;
    const std::string bytes = contentFrom(old);
    if (replacesAFile(destination) && destination.oldStatus.st_nlink > 1) {
        writeInPlace(destination, path, bytes);
        return Attempt::Done;
    }
    switch (replaceWithNewFile(destination, path, bytes)) {
        case Replaced::Done:
            return Attempt::Done;
        case Replaced::NameTaken:
            return Attempt::Again;
        case Replaced::RefusedHere:
            break;
    }
    writeInPlace(destination, path, bytes);
    return Attempt::Done;
}

void save(const std::string& path, const ContentFrom& contentFrom, bool readsOld) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (saveOnce(path, contentFrom, readsOld) == Attempt::Done) {
            return;
        }
    }
    refuseBecause(path, "The file was moved or replaced during the save");
}

// Whether the owner of the copy is one who may write the file: its owner, a
// member of its group where the group may write it, or anyone where all
// may. A copy that anyone else left is not offered.
bool mayHaveWritten(const struct stat& copy, const struct stat& file) {
    return copy.st_uid == file.st_uid ||
           (copy.st_gid == file.st_gid && (file.st_mode & S_IWGRP) != 0) ||
           (file.st_mode & S_IWOTH) != 0;
}

}  // namespace

SaveError::SaveError(const std::string& path, std::string reason)
    : std::runtime_error("Cannot create file \"" + path + "\". " + reason),
      reason_(std::move(reason)) {}

bool writeAll(int fd, std::string_view bytes) {
    return writeEvery(bytes, [fd](std::string_view rest, off_t) {
        return ::write(fd, rest.data(), rest.size());
    });
}

std::string temporaryNameFor(const std::string& target, std::string_view unique) {
    return folderOf(target) + "/" + temporaryName(nameOf(target), unique);
}

std::string backupPathFor(const std::string& target) {
    return folderOf(target) + "/" + backupName(nameOf(target));
}

std::optional<std::string> interruptedSaveOf(const std::string& path) {
    std::array<char, PATH_MAX> resolved{};
    const std::string file =
        ::realpath(path.c_str(), resolved.data()) != nullptr ? std::string(resolved.data()) : path;
    const std::string backup = backupPathFor(file);
    const FileDescriptor fd(
        ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat copy {};
    struct stat original {};
    if (fd.get() < 0 || ::fstat(fd.get(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
        ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) {
        return std::nullopt;
    }
    return copy.st_uid == ::geteuid() ||
                   (::stat(file.c_str(), &original) == 0 && mayHaveWritten(copy, original))
               ? std::optional<std::string>(backup)
               : std::nullopt;
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    save(
        path, [bytes](const std::optional<std::string>&) { return std::string(bytes); }, false);
}

void mergeIntoFile(const std::string& path, const ContentFrom& contentFrom) {
    save(path, contentFrom, true);
}

}  // namespace project
