#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace project {

// Writes `bytes` to `path` atomically: a temporary file in the same folder,
// then a rename over the old file, keeping its permissions. On failure the
// old file is untouched and SaveError names the file.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The temporary file a save of `target` writes first: ".NAME.kalmeno-save"
// beside it, one per project file, so that the next save replaces a leftover.
std::string temporaryNameFor(const std::string& target);

// The whole content of a regular file; nothing when it does not exist.
// Throws SaveError naming the file when it exists but cannot be read (a save
// must not merge into what it could not read).
std::optional<std::string> readExistingFile(const std::string& path);

// Writes all of `bytes` to `fd`, resuming after a partial or interrupted
// write. False, with errno set (EIO for a write of nothing), on failure.
bool writeAll(int fd, std::string_view bytes);

}  // namespace project
