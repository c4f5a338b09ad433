#include "project/inifile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace project {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\v\f";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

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

std::string folded(std::string_view name) {
    std::string result(trimmed(name));
    std::transform(result.begin(), result.end(), result.begin(), foldedChar);
    return result;
}

bool equalsFolded(std::string_view name, std::string_view foldedName) {
    return name.size() == foldedName.size() &&
           std::equal(name.begin(), name.end(), foldedName.begin(),
                      [](char a, char b) { return foldedChar(a) == b; });
}

// FNV-1a over the folded name.
std::uint64_t foldedHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(foldedChar(c));
        hash *= 1099511628211ULL;
    }
    return hash;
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
    std::string text = onOneLine(value);
    const bool losesBlanks = !text.empty() && trimmed(text).size() != text.size();
    if (losesBlanks || isQuotedPair(text)) {
        return '"' + text + '"';
    }
    return text;
}

std::string_view valueOfLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    return unquoted(trimmed(line.substr(equals + 1)));
}

std::optional<int> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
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

// Length of the UTF-8 sequence at the start of `bytes`, or 0 when it is not
// a well-formed one (overlong forms, surrogates and values beyond U+10FFFF
// are not).
std::size_t utf8SequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string decoded(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1251ToUtf8(bytes);
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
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
            appendUtf8(out, kCp1251High[byte - 0x80]);
        } else {
            appendUtf8(out, 0x0410 + (byte - 0xC0));
        }
    }
    return out;
}

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile file;
    if (bytes.starts_with(kByteOrderMark)) {
        file.byteOrderMark_ = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    file.text_ = decoded(bytes);
    file.parse();
    return file;
}

// One pass over the text: every line break is CRLF, LF or a lone CR; the
// first one found is the file's own and is used for the lines we add.
void IniFile::parse() {
    bool lineBreakSeen = false;
    std::ptrdiff_t current = -1;
    std::size_t begin = 0;
    const std::size_t size = text_.size();
    while (begin < size) {
        std::size_t end = begin;
        while (end < size && text_[end] != '\r' && text_[end] != '\n') {
            ++end;
        }
        indexLine(begin, end, current);
        std::size_t next = end;
        if (next < size) {
            next += (text_[next] == '\r' && next + 1 < size && text_[next + 1] == '\n') ? 2 : 1;
            if (!lineBreakSeen) {
                eol_ = text_.substr(end, next - end);
                lineBreakSeen = true;
            }
        }
        begin = next;
    }
    for (Section& section : sections_) {
        std::stable_sort(section.index.begin(), section.index.end(),
                         [](const IndexedKey& a, const IndexedKey& b) { return a.hash < b.hash; });
    }
}

// `current` is the section whose keys the following lines give, or -1 after
// a repeated section header (only a section's first occurrence is read).
void IniFile::indexLine(std::size_t begin, std::size_t end, std::ptrdiff_t& current) {
    const std::string_view line(text_.data() + begin, end - begin);
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == ';') {
        return;
    }
    const auto closing = content.rfind(']');
    if (content.front() == '[' && closing != std::string_view::npos) {
        const std::string name = folded(content.substr(1, closing - 1));
        const auto [it, isNew] = sectionIndex_.try_emplace(name, sections_.size());
        current = isNew ? static_cast<std::ptrdiff_t>(sections_.size()) : -1;
        if (isNew) {
            sections_.emplace_back();
            sections_.back().insertAt = end;
        }
        return;
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos || current < 0) {
        return;
    }
    const std::string_view name = trimmed(content.substr(0, equals));
    Section& section = sections_[static_cast<std::size_t>(current)];
    const auto nameBegin = static_cast<std::size_t>(name.data() - text_.data());
    section.index.push_back({foldedHash(name), nameBegin, name.size(), begin, end});
    section.insertAt = end;
}

const IniFile::Section* IniFile::findSection(std::string_view section) const {
    const auto it = sectionIndex_.find(folded(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniFile::IndexedKey* IniFile::findIndexed(const Section& section,
                                                std::string_view foldedKey) const {
    const std::uint64_t hash = foldedHash(foldedKey);
    auto it = std::lower_bound(section.index.begin(), section.index.end(), hash,
                               [](const IndexedKey& key, std::uint64_t h) { return key.hash < h; });
    for (; it != section.index.end() && it->hash == hash; ++it) {
        if (equalsFolded(std::string_view(text_).substr(it->nameBegin, it->nameLength),
                         foldedKey)) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::string_view> IniFile::findLine(std::string_view section,
                                                  std::string_view key) const {
    const Section* found = findSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const std::string foldedKey = folded(key);
    if (const IndexedKey* indexed = findIndexed(*found, foldedKey)) {
        const auto replacement = replaced_.find(indexed->lineBegin);
        if (replacement != replaced_.end()) {
            return replacement->second.second;
        }
        return std::string_view(text_).substr(indexed->lineBegin,
                                              indexed->lineEnd - indexed->lineBegin);
    }
    const auto added = found->addedKeys.find(foldedKey);
    if (added == found->addedKeys.end()) {
        return std::nullopt;
    }
    return found->addedLines[added->second];
}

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

IniFile::Section& IniFile::sectionForWrite(std::string_view section) {
    const auto [it, isNew] = sectionIndex_.try_emplace(folded(section), sections_.size());
    if (isNew) {
        sections_.emplace_back();
        sections_.back().name = section;
        sections_.back().added = true;
    }
    return sections_[it->second];
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Section& target = sectionForWrite(section);
    const std::string foldedKey = folded(key);
    const std::string encoded = '=' + encodedValue(value);
    // A key that is there keeps its own spelling.
    if (const IndexedKey* indexed = findIndexed(target, foldedKey)) {
        const std::string name = text_.substr(indexed->nameBegin, indexed->nameLength);
        replaced_[indexed->lineBegin] = {indexed->lineEnd, name + encoded};
        return;
    }
    const auto [it, isNew] = target.addedKeys.try_emplace(foldedKey, target.addedLines.size());
    if (isNew) {
        target.addedLines.push_back(std::string(trimmed(key)) + encoded);
        return;
    }
    std::string& line = target.addedLines[it->second];
    line = line.substr(0, line.find('=')) + encoded;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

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
    for (const Section& section : sections_) {
        if (!section.added && !section.addedLines.empty()) {
            edits.push_back({section.insertAt, section.insertAt, nullptr, &section.addedLines});
        }
    }
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    out.reserve(out.size() + text_.size());
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        out.append(text_, copied, edit.begin - copied);
        if (edit.replacement != nullptr) {
            out += *edit.replacement;
        } else {
            for (const std::string& line : *edit.insertion) {
                out += eol_;
                out += line;
            }
        }
        copied = edit.end;
    }
    out.append(text_, copied);
}

void IniFile::appendAddedSections(std::string& out) const {
    for (const Section& section : sections_) {
        if (!section.added) {
            continue;
        }
        const bool atLineStart = out.size() == (byteOrderMark_ ? kByteOrderMark.size() : 0) ||
                                 out.back() == '\n' || out.back() == '\r';
        if (!atLineStart) {
            out += eol_;
        }
        out += '[' + section.name + ']' + eol_;
        for (const std::string& line : section.addedLines) {
            out += line + eol_;
        }
    }
}

}  // namespace project
