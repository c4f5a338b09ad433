#pragma once

#include <cstdint>
#include <random>

#include "fuzz/choices.h"

namespace fuzz {

// Decisions from a seeded generator: the same seed gives the same sequence on
// every machine (std::mt19937_64 is fully specified; the reduction is ours).
class SeededChoices : public Choices {
public:
    explicit SeededChoices(std::uint64_t seed) : engine_(seed) {}

    std::uint32_t below(std::uint32_t n) override {
        return static_cast<std::uint32_t>(engine_() % n);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace fuzz
