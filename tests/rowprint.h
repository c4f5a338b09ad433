#pragma once

// How a row of a table of cases shows in the test list and in a failure
// message: texts quoted with control characters and stray bytes escaped,
// numbers in the shortest form that reads back to the same value, and test
// names made from the row's name.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace rowprint {

// Characters a terminal shows as nothing, as a blank or as a box: C1
// controls, the no-break space, zero-width ones, the byte order mark, private
// use and noncharacters.
inline bool invisible(char32_t cp) {
    return cp < 0xA1 || (cp >= 0x200B && cp <= 0x200F) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0xFEFF || (cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000 ||
           (cp & 0xFFFE) == 0xFFFE;
}

inline std::string codePoint(char32_t cp) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
    return escape;
}

// One byte below 0x80, or a byte outside any UTF-8 sequence.
inline std::string byteShown(unsigned char byte) {
    static const std::pair<char, const char*> named[] = {
        {'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}};
    for (const auto& [c, escape] : named) {
        if (byte == static_cast<unsigned char>(c)) {
            return escape;
        }
    }
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string(1, static_cast<char>(byte));
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    return escape;
}

// Well-formed UTF-8 stays readable; everything else shows as an escape.
inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto cp = text::decodeUtf8(text, pos);
        if (cp && *cp >= 0x80) {
            out += invisible(*cp) ? codePoint(*cp) : std::string(text.substr(start, pos - start));
        } else {
            out += byteShown(static_cast<unsigned char>(text[start]));
            pos = start + 1;
        }
    }
    return out + "\"";
}

// A missing text (a null pointer) reads as such rather than as "".
inline std::string quotedOrNone(const char* text) {
    return text ? quoted(text) : std::string("(none)");
}

// Two values that differ never print alike.
inline std::string number(long double value) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return {digits, end};
}

// Items in braces, each shown by `show`.
template <class Items, class Show>
std::string listOf(const Items& items, Show show) {
    std::string out = "{";
    for (const auto& item : items) {
        out += (out.size() > 1 ? ", " : "") + show(item);
    }
    return out + "}";
}

// GoogleTest takes only letters, digits and '_' in a name: every run of other
// characters becomes one '_', none at either end.
inline std::string testName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name += gap && !name.empty() ? "_" : "";
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// Names each test after its row's `name`.
inline constexpr auto byName = [](const auto& info) { return testName(info.param.name); };

// Names each test after its row's example `file`.
inline constexpr auto byFile = [](const auto& info) { return testName(info.param.file); };

}  // namespace rowprint
