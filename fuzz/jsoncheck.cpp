/*
 * Validates JSON in one forward pass by recursive descent, building no values. The methods share
 * one position: each starts at the current character and moves past what it accepts. A failed rule
 * does not move back, since its false goes straight up to the caller and ends the check. Blanks
 * are skipped by the containers and the outermost call, not by the scalar rules.
 */
#include "fuzz/jsoncheck.h"

#include <cctype>
#include <cstddef>

namespace fuzz {

namespace {

// Deeper nesting than any of our documents has is refused rather than
// followed into a stack overflow.
constexpr int kDeepest = 64;

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool wholeValue() {
        skipBlanks();
        if (!value(0)) {
            return false;
        }
        skipBlanks();
        // Anything left after the value fails the text: "1 2" stops at position 2 of 3.
        return pos_ == text_.size();
    }

private:
    bool value(int depth) {
        // The outermost value has depth 0 and each container adds 1, so a value inside 64 arrays
        // is still read and one inside 65 is refused.
        if (depth > kDeepest || atEnd()) {
            return false;
        }
        switch (text_[pos_]) {
            case '{':
                return object(depth + 1);
            case '[':
                return array(depth + 1);
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                // Any other character must start a number, so "NaN", or the bracket after a
                // trailing comma, fails here for want of a digit.
                return number();
        }
    }

    bool object(int depth) {
        ++pos_;
        skipBlanks();
        if (take('}')) {
            return true;
        }
        do {
            skipBlanks();
            // `string()` steps over its first character unseen, so the quote must be tested before
            // the call.
            if (atEnd() || text_[pos_] != '"' || !string()) {
                return false;
            }
            skipBlanks();
            if (!take(':')) {
                return false;
            }
            skipBlanks();
            if (!value(depth)) {
                return false;
            }
            skipBlanks();
        } while (take(','));
        return take('}');
    }

    bool array(int depth) {
        ++pos_;
        skipBlanks();
        if (take(']')) {
            return true;
        }
        // A comma always leads to another value, which is why "[1,]" fails while "[]" has returned
        // above.
        do {
            skipBlanks();
            if (!value(depth)) {
                return false;
            }
            skipBlanks();
        } while (take(','));
        return take(']');
    }

    bool string() {
        ++pos_;
        while (!atEnd()) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused below as control characters.
            const auto c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            // The escape consumes the character after the backslash, so an escaped quote does not
            // end the string.
            if (c == '\\' && !escape()) {
                return false;
            }
        }
        return false;
    }

    bool escape() {
        if (atEnd()) {
            return false;
        }
        const char c = text_[pos_++];
        if (c != 'u') {
            return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
        }
        for (int k = 0; k < 4; ++k) {
            if (atEnd() || std::isxdigit(static_cast<unsigned char>(text_[pos_++])) == 0) {
                return false;
            }
        }
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        take('-');
        // A leading 0 stands alone: "012" is accepted as 0 here, and the "12" left over then fails
        // in the caller, which expects a comma, a closing bracket or the end.
        if (!take('0') && digits() == 0) {
            return false;
        }
        if (take('.') && digits() == 0) {
            return false;
        }
        if (take('e') || take('E')) {
            // At most one sign is taken, so "1e+-2" finds no digit after the plus and fails.
            if (!take('+')) {
                take('-');
            }
            return digits() > 0;
        }
        return true;
    }

    std::size_t digits() {
        const std::size_t start = pos_;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) {
            ++pos_;
        }
        return pos_ - start;
    }

    bool word(std::string_view expected) {
        // Near the end `substr` gives a shorter piece, which cannot match, so "tru" is refused
        // without reading past the text.
        if (text_.substr(pos_, expected.size()) != expected) {
            return false;
        }
        pos_ += expected.size();
        return true;
    }

    // A mismatch leaves the position alone, so callers can use this to try optional characters.
    bool take(char c) {
        if (atEnd() || text_[pos_] != c) {
            return false;
        }
        ++pos_;
        return true;
    }

    void skipBlanks() {
        while (!atEnd() &&
               std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
            ++pos_;
        }
    }

    bool atEnd() const { return pos_ >= text_.size(); }

    // Only a view is held, so the caller's text must outlive the reader.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

bool isValidJson(std::string_view text) {
    return JsonReader(text).wholeValue();
}

}  // namespace fuzz
