#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace project {

// Writes `bytes` to `path` atomically: a temporary file of this save's own in
// the folder of the file, then a rename over the old file, keeping its owner,
// group, permissions, ACL and extended attributes. Every part of the path is
// followed only where the system lets this user follow it, and a symbolic
// link as the last part is written through only where the system lets this
// user open it for writing. On failure the old file is untouched and
// SaveError names the file.
//
// A file with more than one name (hard links), or one whose owner and group
// a new file of this user cannot take (another user's file in a shared
// folder), is written in place instead: the same file, truncated and written
// through, so that every name keeps one content and the owner keeps the file.
// Only a write that fails after it began leaves it incomplete, and the
// SaveError says so.
// what() is "Cannot create file \"PATH\". REASON".
class SaveError : public std::runtime_error {
public:
    SaveError(const std::string& path, std::string reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The temporary file of a save of `target`: ".NAME.UNIQUE.kalmeno-save"
// beside it, NAME shortened where the whole would pass the longest file
// name. UNIQUE is six letters and digits of the save's own.
std::string temporaryNameFor(const std::string& target, std::string_view unique);

// The whole content of a regular file; nothing when it does not exist.
// Throws SaveError naming the file when it exists but cannot be read (a save
// must not merge into what it could not read).
std::optional<std::string> readExistingFile(const std::string& path);

// Writes all of `bytes` to `fd`, resuming after a partial or interrupted
// write. False, with errno set (EIO for a write of nothing), on failure.
bool writeAll(int fd, std::string_view bytes);

}  // namespace project
