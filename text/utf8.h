#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Appends the UTF-8 form of the code point `cp` to `out`.
void appendUtf8(std::string& out, char32_t cp);

// Decodes the UTF-8 sequence at `pos` and moves past it. Nothing, with `pos`
// unchanged, when the bytes there are no well-formed sequence: a stray or
// missing continuation byte, an overlong form, a surrogate or a value beyond
// U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& pos);

}  // namespace text
