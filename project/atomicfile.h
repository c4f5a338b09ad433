#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace project {

// Writes `bytes` to `path` so that no failure loses what was there: a
// temporary file of this save's own in the folder of the file, then a rename
// over the old file, keeping its owner, group, permissions, ACL and extended
// attributes. The path is walked part by part: a symbolic link is followed
// only where the system lets this user follow it, and in a sticky folder
// that others than its owner may write (group or world) only when it
// belongs to this user or to the folder's owner. On failure the old file is
// untouched and SaveError names the file.
//
// The attempt decides how: where the folder refuses the new file, where the
// new file cannot take the old one's owner and group, or where the file has
// more names than one, the same file is written in place instead, so that
// every name keeps one content and the owner keeps the file. An in-place
// write first reserves the space of the new content, and keeps a copy of the
// old content beside the file (see backupPathFor) where the folder lets this
// user make one; the copy goes once the new content is on the disk.
//
// Both ways hold the old file's lock (flock) while they write, so saves of
// one file follow each other, and both check at the end that the name still
// leads to what they wrote.
// what() is "Cannot create file \"PATH\". REASON".
class SaveError : public std::runtime_error {
public:
    SaveError(const std::string& path, std::string reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The content a save makes of the file it replaces: `old` is the old file's
// whole content, read through the very descriptor the save then writes, or
// nothing for a new file. It may throw SaveError to refuse the save.
using ContentFrom = std::function<std::string(const std::optional<std::string>& old)>;

// As writeFileAtomically, with the content made from the old file's under
// the save's lock. An old file that this user cannot read, or one larger
// than kProjectFileLimit, refuses the save: a merge must not lose what it
// could not read.
void mergeIntoFile(const std::string& path, const ContentFrom& contentFrom);

// The temporary file of a save of `target`: ".NAME.UNIQUE.kalmeno-save"
// beside it, NAME shortened where the whole would pass the longest file
// name. UNIQUE is six letters and digits of the save's own.
std::string temporaryNameFor(const std::string& target, std::string_view unique);

// The copy of the old content that an in-place save keeps beside the file:
// ".NAME.kalmeno-backup", NAME shortened as for the temporary file.
std::string backupPathFor(const std::string& target);

// The copy left by an in-place save of `path` that did not end (killed, or
// a failed write), where there is one: beside the file the path leads to, a
// regular file held by no running save, of this user or of a user who may
// write the file (its owner, its group where the group may write it).
std::optional<std::string> interruptedSaveOf(const std::string& path);

// Writes all of `bytes` to `fd`, resuming after a partial or interrupted
// write. False, with errno set (EIO for a write of nothing), on failure.
bool writeAll(int fd, std::string_view bytes);

}  // namespace project
