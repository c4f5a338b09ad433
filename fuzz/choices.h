#pragma once

#include <cstdint>

namespace fuzz {

// Where a generator takes its decisions from: the fuzzer's bytes or a seeded
// random sequence, so that both explore the same space of projects.
class Choices {
public:
    virtual ~Choices() = default;
    // A number from 0 to n - 1; n is at least 1.
    virtual std::uint32_t below(std::uint32_t n) = 0;

    bool percent(std::uint32_t chance) { return below(100) < chance; }
};

}  // namespace fuzz
