#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // Whether the file has a section of that name, with keys or without.
    bool SectionExists(std::string_view section) const;
    // Whether a key of the section, as a read finds it, has a name that
    // `matches` (the name as spelled in the file). Stops at the first.
    bool AnyKeyName(std::string_view section,
                    const std::function<bool(std::string_view name)>& matches) const;

    // Updates the key in place, or appends it to the end of its section, or
    // appends a new section to the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // UTF-8, with the byte order mark when the file had one (a UTF-16 file's
    // mark included).
    std::string toBytes() const;

private:
    // Offsets into the text; only the first 4 GiB of a text are indexed,
    // far beyond the size of any project file that is read.
    using Offset = std::uint32_t;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // A key line of the text as read, without its line break. Offsets keep
    // the entry small: a file of many short lines takes a small multiple of
    // its size.
    struct IndexedKey {
        std::uint32_t hash;  // of the folded name
        std::uint32_t section;
        Offset lineBegin;
        Offset lineEnd;
        Offset nameBegin;
        Offset nameLength;
    };
    // A section header of the text as read.
    struct Section {
        Offset nameBegin;
        Offset nameLength;
        Offset insertAt;             // end of the header or of its last key line
        std::uint32_t firstKey = 0;  // its keys in keys_
        std::uint32_t keyCount = 0;
    };
    struct SectionName {
        std::uint32_t hash;  // of the folded name
        std::uint32_t section;
    };
    // Key lines that writes add to a section.
    struct Appended {
        std::vector<std::string> lines;
        std::unordered_map<std::string, std::size_t> keys;  // folded name -> line
    };

    void parse();
    void indexSections();
    void indexKeys();
    std::string_view sectionName(const Section& section) const;
    std::string_view keyName(const IndexedKey& key) const;
    std::uint32_t findSection(std::string_view foldedSection) const;
    const IndexedKey* findIndexed(std::uint32_t section, std::string_view foldedKey) const;
    std::optional<std::string_view> findLine(std::string_view section, std::string_view key) const;
    std::uint32_t sectionForWrite(std::string_view section);
    void appendEdits(std::string& out) const;
    void appendAddedSections(std::string& out) const;

    std::string text_;  // decoded to UTF-8, without the byte order mark
    bool byteOrderMark_ = false;
    std::string eol_ = "\r\n";  // the file's first line break; new files: CRLF
    // Every header as read; a repeated one is read from its first occurrence
    // only and has no keys.
    std::vector<Section> sections_;
    // First occurrences, sorted by hash, then folded name.
    std::vector<SectionName> sectionNames_;
    // By section, then hash and folded name; the first occurrence of a key in
    // its section only.
    std::vector<IndexedKey> keys_;
    // Sections that writes add, numbered on from sections_.
    std::vector<std::string> addedSections_;
    std::unordered_map<std::string, std::uint32_t> addedSectionIndex_;     // by folded name
    std::map<std::uint32_t, Appended> appended_;                           // by section number
    std::map<std::size_t, std::pair<std::size_t, std::string>> replaced_;  // begin -> end, line
};

// Text decoding of INI files: UTF-16 after its byte order mark, else UTF-8
// when the bytes are valid UTF-8, code page 1251 otherwise.
bool isValidUtf8(std::string_view bytes);
std::string cp1251ToUtf8(std::string_view bytes);
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace project
