#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "fuzz/checks.h"
#include "numbers/errors.h"
#include "numbers/numbers.h"

namespace fuzz {

namespace {

std::optional<long double> read(std::string_view text, char separator) {
    try {
        return numbers::textToNumber(text, separator);
    } catch (const numbers::PlatformError&) {
        return std::nullopt;
    }
}

// A finite value printed must read back, and print again as the same text.
std::string checkPrinted(long double value, char separator) {
    const std::string printed = numbers::numberToText(value, separator);
    const auto back = read(printed, separator);
    if (!back) {
        return "'" + printed + "' is printed but does not read back";
    }
    if (numbers::numberToText(*back, separator) != printed) {
        return "'" + printed + "' reads back as " + numbers::numberToText(*back, separator);
    }
    // 15 significant digits: a normal value moves by at most half a unit of
    // the 15th digit, which is 5e-15 of it when the leading digit is 1; the
    // value printed and the one read back each add a last-bit rounding.
    const long double bound = std::fabs(value) * (5e-15L + 4 * LDBL_EPSILON);
    if (std::fabs(value) >= LDBL_MIN && std::fabs(*back - value) > bound) {
        return "'" + printed + "' is too far from the value printed";
    }
    return {};
}

// Ten bytes as sign, exponent and 64-bit mantissa of a finite long double;
// only values arithmetic can produce (no unnormal encodings).
long double valueOf(std::string_view bytes) {
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes.data(), sizeof mantissa);
    const auto high = static_cast<unsigned char>(bytes[8]);
    const auto low = static_cast<unsigned char>(bytes[9]);
    const int exponent = ((high & 0x7F) << 8 | low) % 32830 - 16445;
    const long double value = std::ldexp(static_cast<long double>(mantissa), exponent);
    return (high & 0x80) != 0 ? -value : value;
}

}  // namespace

std::string checkNumberBytes(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const char separator = (bytes[0] & 1) != 0 ? '.' : ',';
    const std::string_view text = bytes.substr(1);
    if (const auto value = read(text, separator)) {
        if (!std::isfinite(*value)) {
            return "'" + std::string(text).append("' reads as a value that is not finite");
        }
        if (std::string fault = checkPrinted(*value, separator); !fault.empty()) {
            return fault;
        }
    }
    if (text.size() >= 10) {
        const long double value = valueOf(text);
        if (std::isfinite(value)) {
            return checkPrinted(value, separator);
        }
    }
    return {};
}

}  // namespace fuzz
