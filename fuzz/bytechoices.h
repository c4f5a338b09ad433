#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/choices.h"

namespace fuzz {

// Decisions read from the fuzzer's bytes, one byte for a small choice and
// more for a larger one. Once the bytes run out every choice is 0, which the
// generators make the plain, valid one.
class ByteChoices : public Choices {
public:
    explicit ByteChoices(std::string_view bytes) : bytes_(bytes) {}

    std::uint32_t below(std::uint32_t n) override {
        std::uint32_t value = 0;
        for (std::uint32_t range = 1; range < n && pos_ < bytes_.size(); range <<= 8) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[pos_++]);
            if (range > (UINT32_MAX >> 8)) {
                break;
            }
        }
        return value % n;
    }

    bool exhausted() const { return pos_ >= bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
