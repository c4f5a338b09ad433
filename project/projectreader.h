#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace project {

// The largest project file that is read. A project of 50 products and 20 of
// each series takes a few kilobytes; anything near the limit is no project,
// and reading it whole would only exhaust the memory.
constexpr std::size_t kProjectFileLimit = std::size_t{16} * 1024 * 1024;
constexpr const char* kProjectFileLimitText = "16 MiB";

// A project file that cannot be read: what() is "Cannot open file \"PATH\".
// REASON", the reason as the system gives it.
class ReadError : public std::runtime_error {
public:
    ReadError(std::string path, std::string reason, bool missing);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    // No file of that name (or no such folder): a save may create it.
    bool missing() const { return missing_; }

private:
    std::string path_;
    std::string reason_;
    bool missing_;
};

// The whole content of the regular file at `path`, at most kProjectFileLimit
// bytes. Opens without blocking, so a FIFO or a device under a project name
// cannot make the program wait, and stops reading at the limit, so a file
// that grows or claims a huge size cannot exhaust the memory. Throws
// ReadError for a missing file, a folder, a special file, a file that cannot
// be read or one larger than the limit.
std::string readProjectFile(const std::string& path);

}  // namespace project
