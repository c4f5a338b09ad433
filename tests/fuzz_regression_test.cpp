// Every input the fuzzers keep (their seeds and the inputs that once broke a
// promise) replayed through the same checks, in the ordinary build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checks.h"
#include "tests/rowprint.h"

namespace {

namespace fs = std::filesystem;

// The name also picks the input folder, so it must match a directory under fuzz/corpus or
// fuzz/regressions. The check returns an empty text on success.
struct FuzzTarget {
    const char* name;
    std::function<std::string(std::string_view)> check;
};

void PrintTo(const FuzzTarget& c, std::ostream* os) {
    *os << c.name;
}

std::string readBytes(const fs::path& path) {
    // Binary mode keeps line ends as stored. A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> keptInputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(KALMENO_SOURCE_DIR) / "fuzz" / folder / target;
        // Either folder may be absent, for instance when a target has no regressions yet.
        if (!fs::is_directory(dir)) {
            continue;
        }
        // The directory order is unspecified, so nothing may depend on which input comes first.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegression, KeptInputsKeepEveryPromise) {
    const std::vector<fs::path> inputs = keptInputs(GetParam().name);
    // Without inputs the loop would pass having checked nothing.
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& input : inputs) {
        // EXPECT lets the remaining inputs run after a failure, and the path tells which one
        // failed.
        EXPECT_EQ(GetParam().check(readBytes(input)), "") << input;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::Values(
    FuzzTarget{"ini",       fuzz::checkProjectBytes},
    FuzzTarget{"numbers",   fuzz::checkNumberBytes},
    FuzzTarget{"calculate", fuzz::checkCalculateBytes},
    FuzzTarget{"roundtrip", fuzz::checkRoundTripBytes}),
    rowprint::byName);
// clang-format on

}  // namespace
