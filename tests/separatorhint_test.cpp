/*
 * Feeds error messages and a decimal separator to numbers::separatorHint and checks when it
 * answers with advice. One test body serves all the rows: a row with a hint demands exactly that
 * text, a row without one demands an empty optional. With '.', the error for '0,62' earns a hint,
 * while '1,2,3' and '0,6;0,9' earn none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "numbers/separatorhint.h"

namespace {

struct HintCase {
    const char* name;
    // The whole message, not just the number: some rows vary the quotes or cut the tail short.
    const char* error;
    char separator;
    const char* hint;  // null: no hint
};

// Failure messages then show the row's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const HintCase& c) {
    return out << c.name;
}

class SeparatorHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(SeparatorHint, NamesBothSeparatorsOnlyWhenTheOtherReadsTheText) {
    const HintCase& c = GetParam();
    const std::optional<std::string> hint = numbers::separatorHint(c.error, c.separator);
    if (c.hint == nullptr) {
        // The dereference is safe here, since the streamed part runs only when a hint exists.
        EXPECT_FALSE(hint.has_value()) << *hint;
    } else {
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(*hint, c.hint);
    }
}

// Named after the project's separator, not the system's: this one goes with '.'.
constexpr const char* kCommaProject =
    "Десятичный разделитель этой системы — точка, а проект записан с запятой. Такой проект "
    "читает kalmeno-calc --decimal-separator ,";
constexpr const char* kPointProject =
    "Десятичный разделитель этой системы — запятая, а проект записан с точкой. Такой проект "
    "читает kalmeno-calc --decimal-separator .";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Errors, SeparatorHint, ::testing::Values(
    HintCase{"CommaInPointLocale",   "'0,62' is not a valid floating point value",    '.', kCommaProject},
    HintCase{"PointInCommaLocale",   "'1.5' is not a valid floating point value",     ',', kPointProject},
    HintCase{"ExponentWithComma",    "'1,5E-3' is not a valid floating point value",  '.', kCommaProject},
    HintCase{"TwoCommas",            "'1,2,3' is not a valid floating point value",   '.', nullptr},
    HintCase{"WholeNumberFailsNot",  "'abc' is not a valid floating point value",     '.', nullptr},
    HintCase{"OwnSeparatorOnly",     "'1.2.3' is not a valid floating point value",   '.', nullptr},
    HintCase{"FillFactorPair",       "'0,6;0,9' is not a valid floating point value", '.', nullptr},
    HintCase{"OtherError",           "Floating point overflow",                       '.', nullptr},
    HintCase{"QuoteInside",          "''1,5' is not a valid floating point value",    '.', nullptr},
    HintCase{"ShorterThanTheTail",   "' is not a valid floating point valu",          '.', nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
