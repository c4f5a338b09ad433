#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace project {

// An INI text with Windows-profile semantics: section and key names match
// case-insensitively, the first occurrence wins, comments, blank lines and
// every other line are kept, the file's own line endings are kept.
class IniFile {
public:
    IniFile() = default;
    // Never fails: bytes that are no INI text give a file without keys.
    static IniFile fromBytes(std::string_view bytes);
    // A missing or unreadable file gives an empty IniFile.
    static IniFile load(const std::string& path);

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // An optional sign and decimal digits within the 32-bit range; anything
    // else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Updates the key in place, or appends it to the end of its section, or
    // appends a new section to the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    std::string toBytes() const;

private:
    std::vector<std::string> lines_;
    std::string eol_ = "\r\n";
    // The implementation may add indexes here.
};

// Writes `bytes` to `path` atomically: a temporary file in the same folder,
// then a rename over the old file, keeping its permissions. On failure the
// old file is untouched and SaveError names the file.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace project
