#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace project {

// An INI text with Windows-profile semantics: section and key names match
// case-insensitively, the first occurrence wins, comments, blank lines and
// every other line are kept, the file's own line endings are kept.
//
// The text is kept as read; an index built once per load points at the key
// lines, and writes are recorded as edits that toBytes splices in. So a read
// or a write costs an indexed lookup whatever the size of the file, and lines the
// program never writes come out byte for byte as they went in (after the
// decoding to UTF-8).
class IniFile {
public:
    IniFile() = default;
    // Never fails: bytes that are no INI text give a file without keys.
    static IniFile fromBytes(std::string_view bytes);

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // An optional sign and decimal digits within the 32-bit range; anything
    // else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Any integer other than 0 is true, 0 is false; anything else gives the
    // default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Updates the key in place, or appends it to the end of its section, or
    // appends a new section to the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // UTF-8, with the byte order mark when the file had one.
    std::string toBytes() const;

private:
    // A key line of the text as read: the hash of its folded name, where the
    // name stands and where the line stands (without its line break).
    struct IndexedKey {
        std::uint64_t hash = 0;
        std::size_t nameBegin = 0;
        std::size_t nameLength = 0;
        std::size_t lineBegin = 0;
        std::size_t lineEnd = 0;
    };
    struct Section {
        std::string name;          // as written, for a section added by a write
        bool added = false;        // added by a write: goes to the end of the file
        std::size_t insertAt = 0;  // end of the header or of its last key line
        // Sorted by hash, equal hashes in file order, so that the first
        // occurrence of a key is found first. A flat vector keeps a file of
        // many keys quick to index.
        std::vector<IndexedKey> index;
        std::vector<std::string> addedLines;
        std::unordered_map<std::string, std::size_t> addedKeys;  // folded name -> line
    };

    void parse();
    void indexLine(std::size_t begin, std::size_t end, std::ptrdiff_t& current);
    const Section* findSection(std::string_view section) const;
    const IndexedKey* findIndexed(const Section& section, std::string_view foldedKey) const;
    std::optional<std::string_view> findLine(std::string_view section, std::string_view key) const;
    Section& sectionForWrite(std::string_view section);
    void appendEdits(std::string& out) const;
    void appendAddedSections(std::string& out) const;

    std::string text_;  // decoded to UTF-8, without the byte order mark
    bool byteOrderMark_ = false;
    std::string eol_ = "\r\n";  // the file's first line break; new files: CRLF
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;            // by folded name
    std::map<std::size_t, std::pair<std::size_t, std::string>> replaced_;  // begin -> end, line
};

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

// Text decoding of INI files: UTF-8 when the bytes are valid UTF-8, code page
// 1251 otherwise.
bool isValidUtf8(std::string_view bytes);
std::string cp1251ToUtf8(std::string_view bytes);

}  // namespace project
