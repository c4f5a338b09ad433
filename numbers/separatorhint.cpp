/*
 * Works from the error message alone: it cuts the refused text out of the quotes, tries it with
 * the other separator through textToNumber, and builds the hint only if that succeeds.
 */
#include "numbers/separatorhint.h"

#include "numbers/errors.h"
#include "numbers/numbers.h"

namespace numbers {

namespace {

// Must match the end of the message thrown by textToNumber letter for letter, or no hint is ever
// given.
constexpr std::string_view kTail = "' is not a valid floating point value";

// The text the conversion refused, or nothing for another error.
std::optional<std::string_view> refusedText(std::string_view error) {
    // The extra character is the opening quote; without it, the tail's own leading quote could
    // pass for one.
    if (error.size() < kTail.size() + 1 || error.front() != '\'' ||
        error.substr(error.size() - kTail.size()) != kTail) {
        return std::nullopt;
    }
    // The result is a view into the caller's message, valid only as long as that is.
    return error.substr(1, error.size() - kTail.size() - 1);
}

bool readsWith(std::string_view text, char separator) {
    try {
        textToNumber(text, separator);
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

const char* nameOf(char separator) {
    return separator == ',' ? "запятая" : "точка";
}

const char* withName(char separator) {
    return separator == ',' ? "запятой" : "точкой";
}

}  // namespace

std::optional<std::string> separatorHint(std::string_view error, char decimalSeparator) {
    const char other = decimalSeparator == ',' ? '.' : ',';
    const std::optional<std::string_view> text = refusedText(error);
    // Under a decimal point, "0,62" passes both tests, while "1,2,3" has the comma but reads with
    // neither separator.
    if (!text || text->find(other) == std::string_view::npos || !readsWith(*text, other)) {
        return std::nullopt;
    }
    return std::string("Десятичный разделитель этой системы — ") + nameOf(decimalSeparator) +
           ", а проект записан с " + withName(other) +
           ". Такой проект читает kalmeno-calc --decimal-separator " + other;
}

}  // namespace numbers
