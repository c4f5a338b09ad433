/*
 * Converts between text and long double, whatever the process locale says: the decimal separator
 * is a parameter. Reading goes through normalise, which alone decides what counts as a number, and
 * then std::from_chars, with underflowValue for results too small for it. Writing goes through
 * toDecimal, which rounds once to decimal digits, and then one of two layouts that only place
 * those digits. Failures leave as PlatformError, except in numberIn, which turns them into an
 * empty result.
 */
#include "numbers/numbers.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "numbers/errors.h"

namespace numbers {

namespace {

constexpr int kSignificantDigits = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The message quotes the text as it was given, blanks included. separatorHint takes it apart again
// by its exact wording, so the two must change together.
[[noreturn]] void throwNotANumber(std::string_view text) {
    throw PlatformError("'" + std::string(text) + "' is not a valid floating point value");
}

// Scans digits from `pos`; returns how many were read.
std::size_t skipDigits(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && isDigit(s[pos])) {
        ++pos;
    }
    return pos - start;
}

// Checks the grammar and returns the number rewritten for std::from_chars:
// '.' as separator and no '+' sign. Empty when the text is no number.
std::string normalise(std::string_view text, char separator) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    const std::string_view s = text.substr(begin, end - begin);
    std::string out;
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        if (s[pos] == '-') {
            out += '-';
        }
        // A plus sign is skipped but not copied, because std::from_chars accepts one only in the
        // exponent.
        ++pos;
    }
    const std::size_t intStart = pos;
    std::size_t digits = skipDigits(s, pos);
    out.append(s.substr(intStart, pos - intStart));
    if (pos < s.size() && s[pos] == separator) {
        ++pos;
        const std::size_t fracStart = pos;
        digits += skipDigits(s, pos);
        out += '.';
        out.append(s.substr(fracStart, pos - fracStart));
    }
    // Digits on both sides of the separator count together, so ",5" and "5," pass while a lone ","
    // or "-" fails.
    if (digits == 0) {
        return {};
    }
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        out += 'e';
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            out += s[pos];
            ++pos;
        }
        const std::size_t expStart = pos;
        if (skipDigits(s, pos) == 0) {
            return {};
        }
        out.append(s.substr(expStart, pos - expStart));
    }
    // Anything left over rejects the whole text: "1.5" under a decimal comma stops at the '.', and
    // "1 2" at the inner blank.
    return pos == s.size() ? out : std::string{};
}

struct Decimal {
    bool negative = false;
    std::string digits;  // 1..15 significant digits, no trailing zeros
    int exponent = 0;    // value = 0.d1d2... * 10^(exponent + 1)
};

// The value rounded to 15 significant digits, correctly, by the C library.
Decimal toDecimal(long double value) {
    char buffer[64];
    // The precision counts digits after the first one, so 14 gives 15 significant digits.
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, value);
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // Taking digits alone skips the separator, which the C library writes by the current locale.
    // The loop relies on finding an 'e', so NaN and infinity must be handled before this call.
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            d.digits += *p;
        }
    }
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

std::string fixedNotation(const Decimal& d, char separator) {
    std::string out;
    // With digits "15" and exponent -3, two zeros follow the separator: 0.0015.
    if (d.exponent < 0) {
        out = "0";
        out += separator;
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        return out + d.digits;
    }
    const auto intDigits = static_cast<std::size_t>(d.exponent) + 1;
    // All digits lie before the separator, so zeros stripped by toDecimal are put back: "12" with
    // exponent 3 gives 1200, while "12345" goes on to be split as 1234.5.
    if (d.digits.size() <= intDigits) {
        return d.digits + std::string(intDigits - d.digits.size(), '0');
    }
    return d.digits.substr(0, intDigits) + separator + d.digits.substr(intDigits);
}

std::string scientificNotation(const Decimal& d, char separator) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out += separator;
        out += d.digits.substr(1);
    }
    out += 'E';
    if (d.exponent < 0) {
        out += '-';
    }
    return out + std::to_string(std::abs(d.exponent));
}

// A text below the smallest normal long double: std::from_chars calls that
// out of range and gives no value, but it is a number like any other and
// rounds correctly to a subnormal or, below half the smallest one, to zero of
// its sign. The C library's conversion under the "C" locale gives exactly that.
// Empty for an overflow, which stays an error.
std::optional<long double> underflowValue(const std::string& normalised) {
    // Created once and kept for the life of the process. The normalised text uses '.', which
    // strtold under a decimal-comma locale would not read as the separator.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (cLocale == locale_t{}) {
        return std::nullopt;
    }
    const long double value = ::strtold_l(normalised.c_str(), nullptr, cLocale);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// For example, 1.234567 becomes 123456.7, then 123457, then 1.23457.
long double round5(long double x) {
    return std::nearbyint(x * 100000.0L) * 1e-5L;
}

// Looks at characters only, not at their order: "1,,2" and ";" pass here, and textToNumber still
// refuses them.
bool CheckString(std::string_view str) {
    if (str.empty()) {
        return false;
    }
    for (const char c : str) {
        if (!isDigit(c) && c != ',' && c != '.' && c != ';') {
            return false;
        }
    }
    return true;
}

long double textToNumber(std::string_view text, char decimalSeparator) {
    const std::string normalised = normalise(text, decimalSeparator);
    if (normalised.empty()) {
        throwNotANumber(text);
    }
    long double value = 0;
    const char* first = normalised.data();
    const char* last = first + normalised.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // This error code covers both overflow and underflow; underflowValue tells them apart, and an
    // overflow falls through to the throw below.
    if (ec == std::errc::result_out_of_range && ptr == last) {
        if (const auto tiny = underflowValue(normalised)) {
            return *tiny;
        }
    }
    if (ec != std::errc{} || ptr != last) {
        throwNotANumber(text);
    }
    return value;
}

std::optional<long double> numberIn(std::string_view text, char decimalSeparator) {
    try {
        return textToNumber(text, decimalSeparator);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

std::string numberToText(long double value, char decimalSeparator) {
    if (value == 0) {
        return "0";
    }
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    const Decimal d = toDecimal(value);
    // The exponent is the one after rounding: 999999999999999.9 rounds up to 1 with exponent 15,
    // so it is written 1E15 and not with 16 integer digits.
    const bool fixed = d.exponent >= -5 && d.exponent < kSignificantDigits;
    const std::string body =
        fixed ? fixedNotation(d, decimalSeparator) : scientificNotation(d, decimalSeparator);
    return d.negative ? "-" + body : body;
}

std::int32_t roundToInt32(long double value) {
    const long double rounded = std::rint(value);
    // The rounded value is tested, so 2147483647.4 still fits but 2147483647.5 goes to the even
    // 2147483648 and is refused. The negated form also catches NaN, for which every comparison is
    // false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw PlatformError("Invalid floating point operation");
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace numbers
