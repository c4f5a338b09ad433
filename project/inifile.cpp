/*
 * Turns the bytes of an INI file into UTF-8 text, answers lookups from an index over that text and
 * writes changes back without reformatting the lines it leaves alone. Loading decodes the bytes,
 * then parse records headers and key lines as offsets, and indexSections and indexKeys sort them
 * for binary search and drop repeats. The text stays unchanged after that, so the offsets keep
 * their meaning. Writes are recorded beside it, keyed by line start or section number, and reads
 * look at these records too. toBytes merges text and records in one forward pass, then adds the
 * new sections at the end.
 */
#include "project/inifile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "project/atomicfile.h"
#include "text/utf8.h"

namespace project {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr char32_t kReplacementCharacter = 0xFFFD;
// Carriage return and line feed are left out because forEachLine has already cut the lines at them
// and onOneLine turns them into spaces.
constexpr std::string_view kBlanks = " \t\v\f";

// Returns a view into the same buffer and copies nothing. parse relies on this when it subtracts
// data pointers to get the offset of a name, even for an empty name as in "[ ]" or "=5".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return text.substr(0, 0);  // empty, but still pointing into the text
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// The minimum of two characters keeps a lone quote from being taken as both the opening and the
// closing one. The two ends must be the same character, so "a' is no pair.
bool isQuotedPair(std::string_view text) {
    return text.size() >= 2 && isQuote(text.front()) && text.front() == text.back();
}

std::string_view unquoted(std::string_view text) {
    return isQuotedPair(text) ? text.substr(1, text.size() - 2) : text;
}

// Names match case-insensitively. Our names are ASCII, so folding ASCII
// letters is enough and keeps every byte offset as it was.
char foldedChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form in which names are looked up: blanks around the name go, then ASCII letters are
// lowered, so " Key " and "KEY" both give "key".
std::string folded(std::string_view name) {
    std::string result(trimmed(name));
    std::transform(result.begin(), result.end(), result.begin(), foldedChar);
    return result;
}

// FNV-1a over the folded name.
std::uint32_t foldedHash(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        // The cast matters for bytes from 0x80 up: where char is signed they would be
        // sign-extended and change the upper bits of the hash too. Folding here gives a name as
        // spelled in the file the same hash as its folded form from a lookup.
        hash ^= static_cast<unsigned char>(foldedChar(c));
        // Unsigned arithmetic wraps modulo 2^32, which the hash depends on.
        hash *= 16777619U;
    }
    return hash;
}

// Orders names as their folded forms order.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Bytes are compared as unsigned, so the order does not depend on whether char is signed.
        // The sorts and the binary searches share this function and must agree on it.
        const auto x = static_cast<unsigned char>(foldedChar(a[i]));
        const auto y = static_cast<unsigned char>(foldedChar(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one name begins the other, the shorter comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The name of a key line: what stands before the first "=", trimmed.
std::string_view nameOfKeyLine(std::string_view line) {
    const std::string_view content = trimmed(line);
    return trimmed(content.substr(0, content.find('=')));
}

// What a line of the text is, for the index.
struct LineKind {
    enum { Other, Header, Key } kind = Other;
    std::string_view name;  // a header's name, trimmed
};

LineKind classified(std::string_view line) {
    const std::string_view content = trimmed(line);
    // Only a semicolon starts a comment. A line such as "#a=1" goes on to the checks below and
    // counts as a key named "#a".
    if (content.empty() || content.front() == ';') {
        return {};
    }
    // The last bracket closes the header, so "[a]b]" is named "a]b" and text after that bracket,
    // as in "[a] note", is ignored. A line that opens with a bracket but has no closing one may
    // still be a key line: "[a=1" has the key "[a".
    const auto closing = content.rfind(']');
    if (content.front() == '[' && closing != std::string_view::npos) {
        return {LineKind::Header, trimmed(content.substr(1, closing - 1))};
    }
    if (content.find('=') == std::string_view::npos) {
        return {};
    }
    // The name is left empty here. parse gets it from nameOfKeyLine in its second pass, so the
    // counting pass does not spend time on it.
    return {LineKind::Key, {}};
}

// Calls visit(begin, end) for every line of the text (without its line
// break; CRLF, LF or a lone CR) and returns the first line break, if any.
template <typename Visit>
std::string_view forEachLine(std::string_view text, Visit&& visit) {
    // For "a\r\nb" the visits are (0, 1) and (3, 4) and the result is "\r\n". A text that ends in
    // a line break gets no visit for an empty line after it, and an empty text gets none at all.
    std::string_view firstBreak;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        visit(begin, end);
        std::size_t next = end;
        if (next < text.size()) {
            // CRLF has to be taken as one break of two characters; stepping over the carriage
            // return alone would report an extra empty line between the two.
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
            if (firstBreak.empty()) {
                firstBreak = text.substr(end, next - end);
            }
        }
        begin = next;
    }
    return firstBreak;
}

// A line break may not reach the file: it would end the line and turn the
// rest of the value into lines of their own.
std::string onOneLine(std::string_view value) {
    std::string result(value);
    std::replace(result.begin(), result.end(), '\r', ' ');
    std::replace(result.begin(), result.end(), '\n', ' ');
    return result;
}

// Reading trims blanks and strips a matching pair of quotes, so a value that
// would lose either is written inside a pair of double quotes.
std::string encodedValue(std::string_view value) {
    // Line breaks are replaced before the blanks are checked, because a break at either end
    // becomes a space that reading would trim. "x\n" turns into "x " and is therefore written in
    // quotes.
    std::string text = onOneLine(value);
    const bool losesBlanks = !text.empty() && trimmed(text).size() != text.size();
    // A value already in quotes gets a second pair, since unquoted removes just one: 'a' is
    // written as "'a'" and reads back as 'a' with its own quotes.
    if (losesBlanks || isQuotedPair(text)) {
        return '"' + text + '"';
    }
    return text;
}

// Splits at the first equals sign, so "a=b=c" has the value "b=c". Trimming comes before
// unquoting, which keeps the blanks inside the quotes.
std::string_view valueOfLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return unquoted(trimmed(line.substr(equals + 1)));
}

std::optional<int> parseInteger(std::string_view text) {
    // from_chars takes a minus sign but no plus, so the plus is removed by hand. The check after
    // it refuses "+-5", which would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused. A number outside the
    // range of int is reported through error, and an empty text, also what is left of a lone "+",
    // gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Code page 1251, bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
// The one unassigned byte, 0x98, becomes U+0098 as Windows reads it.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

// The choice is made once for the whole text: a single invalid UTF-8 sequence makes all of the
// bytes be read as code page 1251.
std::string decoded(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1251ToUtf8(bytes);
}

// Reads two bytes, so the caller must make sure that at + 1 is inside the text. The bytes 0x41
// 0x04 give 0x0441 in little-endian order and 0x4104 in big-endian order.
char16_t unitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// A lone surrogate or a last odd byte becomes U+FFFD, as a text editor
// shows it.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // A two-byte unit needs at most three bytes in UTF-8, and a surrogate pair takes four bytes in
    // both encodings.
    out.reserve(bytes.size() * 3 / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = unitAt(bytes, at, bigEndian);
        // The bound on at + 3 must be tested first, because unitAt does not check its range. A
        // high surrogate at the end of the text then falls through to the lone surrogate case.
        if (isHighSurrogate(unit) && at + 3 < bytes.size() &&
            isLowSurrogate(unitAt(bytes, at + 2, bigEndian))) {
            const char16_t low = unitAt(bytes, at + 2, bigEndian);
            // Each half carries ten bits. For 0xD83D 0xDE00 the high half gives 0x3D << 10 =
            // 0xF400 and the low half 0x200, and with 0x10000 added the result is 0x1F600.
            text::appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low half, on top of the step the loop itself makes; without it the low
            // half would come out again as a replacement character.
            at += 2;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            text::appendUtf8(out, kReplacementCharacter);
        } else {
            text::appendUtf8(out, unit);
        }
    }
    // The loop stops with one byte left when the length is odd: with five bytes it ends at 4.
    if (at < bytes.size()) {
        text::appendUtf8(out, kReplacementCharacter);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // The loop has no step of its own and relies on decodeUtf8 to move pos past each sequence it
    // accepts. An empty text counts as valid.
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (!text::decodeUtf8(bytes, pos)) {
            return false;
        }
    }
    return true;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xC0) {
            text::appendUtf8(out, kCp1251High[byte - 0x80]);
        } else {
            // This range maps in a straight line, so no table is needed: 0xE0 gives 0x0410 + 0x20
            // = 0x0430.
            text::appendUtf8(out, 0x0410 + (byte - 0xC0));
        }
    }
    return out;
}

// A file with a UTF-16 byte order mark is read as UTF-16, as the Windows
// profile functions read it, and written back as UTF-8 with its mark.
IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile file;
    const bool littleEndian = bytes.starts_with(kUtf16LittleEndianMark);
    if (littleEndian || bytes.starts_with(kUtf16BigEndianMark)) {
        file.byteOrderMark_ = true;
        // Both UTF-16 marks are two bytes long, so the size of one serves for either.
        file.text_ = utf16ToUtf8(bytes.substr(kUtf16LittleEndianMark.size()), !littleEndian);
        file.parse();
        return file;
    }
    if (bytes.starts_with(kByteOrderMark)) {
        file.byteOrderMark_ = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // A UTF-8 mark does not settle the encoding: the bytes after it are still checked and may be
    // read as code page 1251.
    file.text_ = decoded(bytes);
    // text_ must be complete before this call, since the index consists of offsets into it.
    // Offsets rather than views also keep the index valid when the IniFile is copied or moved.
    file.parse();
    return file;
}

// Two passes over the text: one counts the headers and key lines, so that
// the index takes exactly the memory it needs, one fills it.
void IniFile::parse() {
    // The limit keeps offsets and counts below kNone, which is reserved for "not found". Text
    // beyond it is not indexed, but appendEdits still writes it out.
    const std::string_view text =
        std::string_view(text_).substr(0, std::min<std::size_t>(text_.size(), kNone - 1));
    std::size_t headers = 0;
    std::size_t keys = 0;
    forEachLine(text, [&](std::size_t begin, std::size_t end) {
        const LineKind line = classified(text.substr(begin, end - begin));
        headers += line.kind == LineKind::Header ? 1 : 0;
        // Key lines before the first header belong to no section, so they are neither counted nor
        // indexed. The second pass applies the same rule through sections_.empty(), and the two
        // must stay alike for the reserved sizes to fit.
        keys += line.kind == LineKind::Key && headers > 0 ? 1 : 0;
    });
    sections_.reserve(headers);
    keys_.reserve(keys);
    const std::string_view lineBreak = forEachLine(text, [&](std::size_t begin, std::size_t end) {
        const LineKind line = classified(text.substr(begin, end - begin));
        if (line.kind == LineKind::Header) {
            const auto nameBegin = static_cast<Offset>(line.name.data() - text.data());
            sections_.push_back(
                {nameBegin, static_cast<Offset>(line.name.size()), static_cast<Offset>(end)});
        } else if (line.kind == LineKind::Key && !sections_.empty()) {
            const auto section = static_cast<std::uint32_t>(sections_.size() - 1);
            const std::string_view name = nameOfKeyLine(text.substr(begin, end - begin));
            keys_.push_back(
                {foldedHash(name), section, static_cast<Offset>(begin), static_cast<Offset>(end),
                 static_cast<Offset>(name.data() - text.data()), static_cast<Offset>(name.size())});
            // Moves on with each key line, also one whose name is a repeat and is dropped from the
            // index later. New keys thus go after the last key line, and comments or blank lines
            // that follow it stay behind them.
            sections_.back().insertAt = static_cast<Offset>(end);
        }
    });
    // A text without a line break keeps the default of eol_. In a text with mixed breaks the first
    // one is used for the lines that are added.
    if (!lineBreak.empty()) {
        eol_ = lineBreak;
    }
    // The sections go first: indexKeys counts the keys of each section and must no longer see
    // those of repeated ones.
    indexSections();
    indexKeys();
}

// Only the first occurrence of a section is read: the keys of a repeated
// one are dropped.
void IniFile::indexSections() {
    sectionNames_.reserve(sections_.size());
    for (std::uint32_t i = 0; i < sections_.size(); ++i) {
        sectionNames_.push_back({foldedHash(sectionName(sections_[i])), i});
    }
    const auto order = [this](const SectionName& a, const SectionName& b) {
        if (a.hash != b.hash) {
            return a.hash < b.hash;
        }
        const int names =
            compareFolded(sectionName(sections_[a.section]), sectionName(sections_[b.section]));
        // Equal names fall back to the section number, so the first occurrence leads its group and
        // is the one std::unique keeps.
        return names != 0 ? names < 0 : a.section < b.section;
    };
    std::sort(sectionNames_.begin(), sectionNames_.end(), order);
    std::vector<bool> repeated(sections_.size(), false);
    const auto sameName = [this](const SectionName& a, const SectionName& b) {
        return a.hash == b.hash && compareFolded(sectionName(sections_[a.section]),
                                                 sectionName(sections_[b.section])) == 0;
    };
    // Has to run before the duplicates are erased below, while equal names still stand side by
    // side. With three equal names the second and the third are marked.
    for (std::size_t i = 1; i < sectionNames_.size(); ++i) {
        if (sameName(sectionNames_[i - 1], sectionNames_[i])) {
            repeated[sectionNames_[i].section] = true;
        }
    }
    sectionNames_.erase(std::unique(sectionNames_.begin(), sectionNames_.end(), sameName),
                        sectionNames_.end());
    // Only the keys go. The entries in sections_ stay, because keys and names refer to sections by
    // their position there.
    std::erase_if(keys_, [&](const IndexedKey& key) { return repeated[key.section]; });
}

// Keys are sorted by section, hash and name, equal names in file order, and
// only the first of equal names stays: that is the one a read finds.
void IniFile::indexKeys() {
    const auto order = [this](const IndexedKey& a, const IndexedKey& b) {
        if (a.section != b.section) {
            return a.section < b.section;
        }
        if (a.hash != b.hash) {
            return a.hash < b.hash;
        }
        const int names = compareFolded(keyName(a), keyName(b));
        return names != 0 ? names < 0 : a.lineBegin < b.lineBegin;
    };
    std::sort(keys_.begin(), keys_.end(), order);
    const auto sameName = [this](const IndexedKey& a, const IndexedKey& b) {
        return a.section == b.section && a.hash == b.hash &&
               compareFolded(keyName(a), keyName(b)) == 0;
    };
    keys_.erase(std::unique(keys_.begin(), keys_.end(), sameName), keys_.end());
    keys_.shrink_to_fit();
    // The ranges are set only now, since sorting and erasing move the entries. The sort put the
    // keys of a section next to each other, so a start and a count describe them; a section
    // without keys keeps a count of 0.
    for (std::uint32_t i = 0; i < keys_.size(); ++i) {
        Section& section = sections_[keys_[i].section];
        if (section.keyCount == 0) {
            section.firstKey = i;
        }
        ++section.keyCount;
    }
}

std::string_view IniFile::sectionName(const Section& section) const {
    return std::string_view(text_).substr(section.nameBegin, section.nameLength);
}

std::string_view IniFile::keyName(const IndexedKey& key) const {
    return std::string_view(text_).substr(key.nameBegin, key.nameLength);
}

// The number of the section, read or added by a write; kNone when there is
// none of that name.
std::uint32_t IniFile::findSection(std::string_view foldedSection) const {
    const std::uint32_t hash = foldedHash(foldedSection);
    const auto it =
        std::lower_bound(sectionNames_.begin(), sectionNames_.end(), foldedSection,
                         [&](const SectionName& entry, std::string_view name) {
                             if (entry.hash != hash) {
                                 return entry.hash < hash;
                             }
                             return compareFolded(sectionName(sections_[entry.section]), name) < 0;
                         });
    if (it != sectionNames_.end() && it->hash == hash &&
        compareFolded(sectionName(sections_[it->section]), foldedSection) == 0) {
        return it->section;
    }
    const auto added = addedSectionIndex_.find(std::string(foldedSection));
    return added == addedSectionIndex_.end() ? kNone : added->second;
}

const IniFile::IndexedKey* IniFile::findIndexed(std::uint32_t section,
                                                std::string_view foldedKey) const {
    // Added sections have numbers from sections_.size() on and no indexed keys; their keys are
    // found only through appended_.
    if (section >= sections_.size()) {
        return nullptr;
    }
    const Section& read = sections_[section];
    const auto first = keys_.begin() + read.firstKey;
    const auto last = first + read.keyCount;
    const std::uint32_t hash = foldedHash(foldedKey);
    const auto it =
        std::lower_bound(first, last, foldedKey, [&](const IndexedKey& key, std::string_view name) {
            if (key.hash != hash) {
                return key.hash < hash;
            }
            return compareFolded(keyName(key), name) < 0;
        });
    if (it != last && it->hash == hash && compareFolded(keyName(*it), foldedKey) == 0) {
        return &*it;
    }
    return nullptr;
}

// Looks for the key among the lines read, where a recorded replacement takes precedence over the
// text, and then among the lines added by writes. The view points into text_ or into a stored
// string, so a later write may invalidate it; the readers use it up at once.
std::optional<std::string_view> IniFile::findLine(std::string_view section,
                                                  std::string_view key) const {
    const std::uint32_t found = findSection(folded(section));
    if (found == kNone) {
        return std::nullopt;
    }
    const std::string foldedKey = folded(key);
    if (const IndexedKey* indexed = findIndexed(found, foldedKey)) {
        const auto replacement = replaced_.find(indexed->lineBegin);
        if (replacement != replaced_.end()) {
            return replacement->second.second;
        }
        return std::string_view(text_).substr(indexed->lineBegin,
                                              indexed->lineEnd - indexed->lineBegin);
    }
    const auto appended = appended_.find(found);
    if (appended == appended_.end()) {
        return std::nullopt;
    }
    const auto added = appended->second.keys.find(foldedKey);
    if (added == appended->second.keys.end()) {
        return std::nullopt;
    }
    return appended->second.lines[added->second];
}

// The default stands in for a missing key only. A key that is there with nothing after its equals
// sign gives an empty string.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
    const auto line = findLine(section, key);
    return line ? std::string(valueOfLine(*line)) : defaultValue;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto line = findLine(section, key);
    if (!line) {
        return defaultValue;
    }
    return parseInteger(valueOfLine(*line)).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const auto line = findLine(section, key);
    if (!line) {
        return defaultValue;
    }
    const auto value = parseInteger(valueOfLine(*line));
    return value ? *value != 0 : defaultValue;
}

bool IniFile::SectionExists(std::string_view section) const {
    return findSection(folded(section)) != kNone;
}

bool IniFile::AnyKeyName(std::string_view section,
                         const std::function<bool(std::string_view name)>& matches) const {
    const std::uint32_t found = findSection(folded(section));
    if (found == kNone) {
        return false;
    }
    // Names come from the index even for replaced lines, because WriteString keeps the spelling of
    // a key it replaces. They are visited in hash order, not in file order.
    if (found < sections_.size()) {
        const Section& read = sections_[found];
        const auto first = keys_.begin() + read.firstKey;
        if (std::any_of(first, first + read.keyCount,
                        [&](const IndexedKey& key) { return matches(keyName(key)); })) {
            return true;
        }
    }
    const auto appended = appended_.find(found);
    return appended != appended_.end() &&
           std::any_of(appended->second.lines.begin(), appended->second.lines.end(),
                       [&](const std::string& line) {
                           return matches(std::string_view(line).substr(0, line.find('=')));
                       });
}

std::uint32_t IniFile::sectionForWrite(std::string_view section) {
    const std::string foldedSection = folded(section);
    const std::uint32_t found = findSection(foldedSection);
    if (found != kNone) {
        return found;
    }
    // Numbers run on from the sections read: with three read and one added, the next is 4.
    // sections_ does not grow after loading, so a number below its size means a section of the
    // text and a larger one an added section.
    const auto number = static_cast<std::uint32_t>(sections_.size() + addedSections_.size());
    addedSections_.emplace_back(section);
    addedSectionIndex_.emplace(foldedSection, number);
    return number;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::uint32_t target = sectionForWrite(section);
    const std::string foldedKey = folded(key);
    const std::string encoded = '=' + encodedValue(value);
    // A key that is there keeps its own spelling.
    if (const IndexedKey* indexed = findIndexed(target, foldedKey)) {
        // Keyed by the start of the line, so a second write to the key overwrites the first. The
        // new line is built from name and value alone: " Key = 1" set to 2 becomes "Key=2",
        // without the blanks.
        replaced_[indexed->lineBegin] = {indexed->lineEnd,
                                         std::string(keyName(*indexed)) + encoded};
        return;
    }
    Appended& appended = appended_[target];
    // The size before the push is the position the new line will get. If the key was added
    // earlier, try_emplace leaves its position alone and the line there gets the new value.
    const auto [it, isNew] = appended.keys.try_emplace(foldedKey, appended.lines.size());
    if (isNew) {
        appended.lines.push_back(std::string(trimmed(key)) + encoded);
        return;
    }
    std::string& line = appended.lines[it->second];
    line = line.substr(0, line.find('=')) + encoded;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// Changes nothing in the object, so it can be called again after further writes. The edits must
// come first, because appendAddedSections looks at the end of the output to decide whether a line
// break is needed.
std::string IniFile::toBytes() const {
    std::string out;
    if (byteOrderMark_) {
        out += kByteOrderMark;
    }
    appendEdits(out);
    appendAddedSections(out);
    return out;
}

// The text as read with the replaced key lines swapped in and the keys added
// to a section inserted after its last key line (or its header).
void IniFile::appendEdits(std::string& out) const {
    // One of the two pointers is set in each edit. A replacement covers a whole line without its
    // break, while an insertion has begin equal to end and removes nothing.
    struct Edit {
        std::size_t begin;
        std::size_t end;
        const std::string* replacement;
        const std::vector<std::string>* insertion;
    };
    std::vector<Edit> edits;
    for (const auto& [begin, replacement] : replaced_) {
        edits.push_back({begin, replacement.first, &replacement.second, nullptr});
    }
    for (const auto& [number, appended] : appended_) {
        if (number < sections_.size()) {
            const std::size_t at = sections_[number].insertAt;
            edits.push_back({at, at, nullptr, &appended.lines});
        }
    }
    // The copy below runs forward only, so the edits must be in text order. No two begin at the
    // same place: a replacement starts at a line's start, an insertion sits at the end of a line
    // that is not empty.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    out.reserve(out.size() + text_.size());
    std::size_t copied = 0;
    // Take "[a]\r\nx=1\r\n" with x set to 2 and y=3 added. The edits are 5 to 8 and 8 to 8: the
    // first copies five characters and adds "x=2", the second copies none and adds "\r\ny=3", and
    // the rest of the text supplies the last break.
    for (const Edit& edit : edits) {
        out.append(text_, copied, edit.begin - copied);
        if (edit.replacement != nullptr) {
            out += *edit.replacement;
        } else {
            for (const std::string& line : *edit.insertion) {
                // The break goes before the line because the insertion point lies ahead of the
                // existing break, which then ends the last inserted line.
                out += eol_;
                out += line;
            }
        }
        copied = edit.end;
    }
    out.append(text_, copied);
}

void IniFile::appendAddedSections(std::string& out) const {
    for (std::size_t i = 0; i < addedSections_.size(); ++i) {
        // Output that is empty or holds just the mark counts as a line start, and testing this
        // first keeps back() from being called on an empty string. A text ending in "x=1" without
        // a break gets one, so that the header starts a line of its own.
        const bool atLineStart = out.size() == (byteOrderMark_ ? kByteOrderMark.size() : 0) ||
                                 out.back() == '\n' || out.back() == '\r';
        if (!atLineStart) {
            out += eol_;
        }
        out += '[' + addedSections_[i] + ']' + eol_;
        // Added sections are numbered after those read, so position i here stands for
        // sections_.size() + i in appended_.
        const auto appended = appended_.find(static_cast<std::uint32_t>(sections_.size() + i));
        if (appended == appended_.end()) {
            continue;
        }
        for (const std::string& line : appended->second.lines) {
            out += line + eol_;
        }
    }
}

}  // namespace project
