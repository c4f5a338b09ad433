/*
 * Tests the number layer: rounding, the check of typed characters, conversion between long double
 * and text in both directions, and the turning of floating point faults into exceptions. Most
 * tests run over tables whose rows give an input and the exact result, so a difference in the last
 * bit fails. The limits written out in the tables assume the 80-bit extended long double, whose
 * smallest subnormal value is 2 to the power of -16445. Text conversions get their decimal
 * separator as an argument, so these tests do not depend on the locale of the machine. The fault
 * tests share the processor's floating point flags, which must be cleared before each computation
 * and checked after it.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numbers/errors.h"
#include "numbers/floatfaults.h"
#include "numbers/numbers.h"
#include "tests/rowprint.h"

namespace {

using numbers::PlatformError;

struct Round5Case {
    long double input;
    // Written as a whole number times 1e-5L, not as a decimal literal. The comparison is exact,
    // and a literal such as 1.33333L could differ from that product in the last bit.
    long double expected;
};

void PrintTo(const Round5Case& c, std::ostream* os) {
    *os << rowprint::number(c.input) << " -> " << rowprint::number(c.expected);
}

class Round5Test : public ::testing::TestWithParam<Round5Case> {};

// The tie is decided on the value scaled by 100000: 4/3 becomes 133333.33 and then 133333, while
// -0.000035 becomes -3.5 and goes to the even -4. Rounding halves away from zero would turn
// 0.000025 into 3 units instead of 2.
TEST_P(Round5Test, RoundsToFiveDecimalsWithTiesToEven) {
    const auto& c = GetParam();
    EXPECT_EQ(numbers::round5(c.input), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, Round5Test, ::testing::Values(
    Round5Case{4.0L / 3.0L,           133333.0L * 1e-5L},
    Round5Case{1.0L / 3.0L,           33333.0L * 1e-5L},
    Round5Case{2.0L / 3.0L,           66667.0L * 1e-5L},
    Round5Case{0.000005L,             0.0L},             // 0.5 after scaling: to even 0
    Round5Case{0.000015L,             2.0L * 1e-5L},     // 1.5: to even 2
    Round5Case{0.000025L,             2.0L * 1e-5L},     // 2.5: to even 2
    Round5Case{-0.000035L,            -4.0L * 1e-5L},
    Round5Case{1000.0L,               100000000.0L * 1e-5L},
    Round5Case{0.5L,                  50000.0L * 1e-5L}));
// clang-format on

struct CheckStringCase {
    const char* text;
    bool accepted;
};

void PrintTo(const CheckStringCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.text) << (c.accepted ? " accepted" : " refused");
}

class CheckStringTest : public ::testing::TestWithParam<CheckStringCase> {};

// Only the set of characters is checked, plus that there is at least one. So "," and "1,2,3" pass
// here and fail later in textToNumber, while "-10" and "1e5" are refused here although
// textToNumber reads signs and exponents. Neither check can replace the other.
TEST_P(CheckStringTest, AcceptsOnlyDigitsSeparatorsAndSemicolons) {
    EXPECT_EQ(numbers::CheckString(GetParam().text), GetParam().accepted) << GetParam().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, CheckStringTest, ::testing::Values(
    CheckStringCase{"0,5",     true},
    CheckStringCase{"0.5",     true},
    CheckStringCase{"12",      true},
    CheckStringCase{"0,6;0,9", true},
    CheckStringCase{",",       true},    // arrangement is left to the conversion
    CheckStringCase{"1,2,3",   true},
    CheckStringCase{"",        false},
    CheckStringCase{" 5",      false},
    CheckStringCase{"5 ",      false},
    CheckStringCase{"-10",     false},
    CheckStringCase{"+1",      false},
    CheckStringCase{"1e5",     false},
    CheckStringCase{"1E5",     false},
    CheckStringCase{"1 000",   false}));
// clang-format on

struct FormatCase {
    long double value;
    const char* comma;
    const char* point;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << rowprint::number(c.value) << " -> " << rowprint::quoted(c.comma) << " / "
        << rowprint::quoted(c.point);
}

class NumberToTextTest : public ::testing::TestWithParam<FormatCase> {};

// Fixed notation holds from 0.00001 up to fifteen digits before the separator; outside that an
// exponent is used, so 999999999999999 is printed in full and 1e15 as "1E15". The choice is made
// after rounding to fifteen digits, which is why a value just below 0.00001 still prints as
// "0,00001". Trailing zeros are dropped and negative zero prints without its sign.
TEST_P(NumberToTextTest, UsesGeneralFormatWithFifteenDigits) {
    const auto& c = GetParam();
    EXPECT_EQ(numbers::numberToText(c.value, ','), c.comma);
    EXPECT_EQ(numbers::numberToText(c.value, '.'), c.point);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, NumberToTextTest, ::testing::Values(
    FormatCase{133333.0L * 1e-5L,         "1,33333",             "1.33333"},
    FormatCase{0.36L,                     "0,36",                "0.36"},
    FormatCase{277778.0L * 1e-5L,         "2,77778",             "2.77778"},
    FormatCase{5400.0L,                   "5400",                "5400"},
    FormatCase{0.00001L,                  "0,00001",             "0.00001"},
    FormatCase{0.000001L,                 "1E-6",                "1E-6"},
    FormatCase{1.5e-6L,                   "1,5E-6",              "1.5E-6"},
    FormatCase{1e20L,                     "1E20",                "1E20"},
    FormatCase{123456789012345678.0L,     "1,23456789012346E17", "1.23456789012346E17"},
    FormatCase{-0.0L,                     "0",                   "0"},
    FormatCase{0.0L,                      "0",                   "0"},
    FormatCase{-2.5L,                     "-2,5",                "-2.5"},
    FormatCase{999999999999999.0L,        "999999999999999",     "999999999999999"},
    FormatCase{1e15L,                     "1E15",                "1E15"},
    FormatCase{0.0000099999999999999999L, "0,00001",             "0.00001"},  // rounds up into fixed
    FormatCase{1.0L / 3.0L,               "0,333333333333333",   "0.333333333333333"},
    FormatCase{291.0L,                    "291",                 "291"}));
// clang-format on

struct ParseCase {
    const char* text;
    char separator;
    long double expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.text) << " with '" << c.separator << "' -> "
        << rowprint::number(c.expected);
}

class TextToNumberTest : public ::testing::TestWithParam<ParseCase> {};

// The comparison is exact, so the nearest long double is required, not just a close one. Near the
// bottom of the range, half of the smallest subnormal is about 1.82e-4951: "2e-4951" therefore
// rounds up to that smallest value and "1,8e-4951" down to zero.
TEST_P(TextToNumberTest, ConvertsWithTheLocaleSeparator) {
    const auto& c = GetParam();
    EXPECT_EQ(numbers::textToNumber(c.text, c.separator), c.expected) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, TextToNumberTest, ::testing::Values(
    ParseCase{"1,5",    ',', 1.5L},
    ParseCase{",5",     ',', 0.5L},
    ParseCase{"5,",     ',', 5.0L},
    ParseCase{"0100",   ',', 100.0L},
    ParseCase{" -2,5 ", ',', -2.5L},
    ParseCase{"1,5E3",  ',', 1500.0L},
    ParseCase{"2e-2",   ',', 0.02L},
    ParseCase{"0,1",    ',', 0.1L},             // correctly rounded to long double
    ParseCase{"1.5",    '.', 1.5L},
    ParseCase{".5",     '.', 0.5L},
    ParseCase{"5.",     '.', 5.0L}));
// clang-format on

// Below the normal range a text still reads, correctly rounded: to a
// subnormal value, or to zero of its sign below half the smallest one.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Subnormal, TextToNumberTest, ::testing::Values(
    ParseCase{"3,36210314311209E-4932", ',', 0x7fffffffffffda6dp-16445L},
    ParseCase{"3.36210314311209E-4932", '.', 0x7fffffffffffda6dp-16445L},
    ParseCase{"1e-4940",                ',', 0x663278e62p-16445L},
    ParseCase{"3,64519953188247E-4951", ',', std::numeric_limits<long double>::denorm_min()},
    ParseCase{"2e-4951",                ',', std::numeric_limits<long double>::denorm_min()},
    ParseCase{"1,8e-4951",              ',', 0.0L},
    ParseCase{"1e-5000",                ',', 0.0L},
    ParseCase{"-1e-99999",              ',', -0.0L}));
// clang-format on

TEST(TextToNumber, ZeroFromBelowTheSubnormalsKeepsItsSign) {
    // The table test cannot see the sign, because -0.0 compares equal to 0.0. The sign bit has to
    // be looked at directly.
    EXPECT_FALSE(std::signbit(numbers::textToNumber("1e-5000", ',')));
    EXPECT_TRUE(std::signbit(numbers::textToNumber("-1e-5000", ',')));
}

// A number cut from a longer text (a part of "0,3;0,9", a cell's prefix)
// ends where its view ends: no character outside it is read, even when it
// is a separator, an exponent, a sign or a blank.
TEST(TextToNumber, ReadsNothingOutsideItsView) {
    struct Cut {
        std::string_view whole;
        // How many leading characters of the whole text belong to the number. The characters after
        // them stay in memory, so reading too far would change the result.
        std::size_t length;
        std::optional<long double> expected;  // none: no number
    };
    // clang-format off
    const Cut cuts[] = {
        {"1,5",  1, 1.0L},
        {"2e5",  1, 2.0L},
        {"3e+5", 2, std::nullopt},
        {"4,5e", 3, 4.5L},
        {"-6",   0, std::nullopt},
        {{},     0, std::nullopt},  // no text at all, not even a buffer
    };
    // clang-format on
    for (const Cut& cut : cuts) {
        // The view has no terminator at its end. For "2e5" cut to one character the result must be
        // 2; a parser that runs on to the end of the string would return 200000. In "3e+5" cut to
        // two characters the exponent has no digits, and the hidden "+5" must not rescue it.
        const std::string_view view = cut.whole.substr(0, cut.length);
        SCOPED_TRACE(std::string(view) + " cut from " + std::string(cut.whole));
        if (cut.expected) {
            EXPECT_EQ(numbers::textToNumber(view, ','), *cut.expected);
        } else {
            EXPECT_THROW(numbers::textToNumber(view, ','), numbers::PlatformError);
        }
    }
}

// Every text the program prints reads back to a value printed as the same
// text, over the whole range: subnormal values, the smallest and largest
// normal ones and both separators; values of few bits read back exactly.
TEST(NumberRoundTrip, PrintedTextReadsBackOverTheWholeRange) {
    using Limits = std::numeric_limits<long double>;
    // One exact power of two and three values that fill the whole mantissa, so that printing has
    // to round.
    const long double mantissas[] = {1.0L, 1.0L / 3.0L, 0.999999999999999999L,
                                     0.7071067811865475244L};
    // The ends of the range, where rounding could slip into zero or overflow: smallest subnormal,
    // smallest normal, largest, largest subnormal and most negative value.
    std::vector<long double> values = {Limits::denorm_min(), Limits::min(), Limits::max(),
                                       Limits::min() - Limits::denorm_min(), Limits::lowest()};
    // Every exponent of the subnormal range, then steps through the rest.
    const int lowest = Limits::min_exponent - Limits::digits;
    // The step is one through the subnormal range, where precision shrinks with each exponent, and
    // 23 above it, which keeps the number of values moderate.
    for (int exponent = lowest; exponent <= Limits::max_exponent;
         exponent += exponent < Limits::min_exponent ? 1 : 23) {
        for (const long double mantissa : mantissas) {
            values.push_back(std::ldexp(mantissa, exponent));
        }
    }
    for (const char separator : {',', '.'}) {
        for (const long double value : values) {
            // Scaling can underflow: a third of 2 to the power of -16445 rounds to zero, which
            // leaves nothing to test.
            if (value == 0 || !std::isfinite(value)) {
                continue;
            }
            for (const long double signedValue : {value, -value}) {
                const std::string text = numbers::numberToText(signedValue, separator);
                long double back = 0;
                ASSERT_NO_THROW(back = numbers::textToNumber(text, separator)) << text;
                // Texts are compared, not values. Fifteen digits cannot hold all 64 bits of the
                // mantissa, so the number read back may differ slightly from the original, but it
                // must print the same again.
                ASSERT_EQ(numbers::numberToText(back, separator), text);
            }
        }
    }
    // Powers of three times the smallest subnormal, up to 3 to the 25th, need at most 40 bits.
    // Neighbouring values here are one smallest subnormal apart, and fifteen digits are enough to
    // tell them apart, so the value itself must come back.
    for (long double multiple = 1; multiple < 0x1p40L; multiple *= 3) {
        const long double value = multiple * Limits::denorm_min();
        EXPECT_EQ(numbers::textToNumber(numbers::numberToText(value, ','), ','), value);
    }
}

// Printed texts of decimal powers across the range, subnormal ones included.
TEST(NumberRoundTrip, DecimalExponentsReadAcrossTheRange) {
    // Both ends are chosen to stay representable: 1,5E-4950 is about four times the smallest
    // subnormal and 1,5E4931 lies below the largest value.
    for (int exponent = -4950; exponent <= 4931; ++exponent) {
        const std::string text = "1,5E" + std::to_string(exponent);
        long double value = 0;
        ASSERT_NO_THROW(value = numbers::textToNumber(text, ',')) << text;
        // A subnormal text that was flushed to zero would still pass the round trip below, so it
        // is caught here.
        ASSERT_GT(value, 0) << text;
        // The value read with a comma is printed and read again with a point, so both separators
        // must lead to the same number.
        ASSERT_EQ(numbers::textToNumber(numbers::numberToText(value, '.'), '.'), value) << text;
    }
}

struct BadParseCase {
    const char* text;
    char separator;
};

void PrintTo(const BadParseCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.text) << " with '" << c.separator << "'";
}

class TextToNumberErrorTest : public ::testing::TestWithParam<BadParseCase> {};

// The wrong separator is refused and not skipped, so "1.5" never turns into 15 under a comma. A
// number above the range such as "1e5000" is an error, whereas one too small to represent reads as
// zero.
TEST_P(TextToNumberErrorTest, FailsWithTheConversionMessage) {
    const auto& c = GetParam();
    try {
        numbers::textToNumber(c.text, c.separator);
        // Reached only when no exception came. FAIL records the failure and returns from the test;
        // it does not throw, so the handler below does not see it.
        FAIL() << "accepted '" << c.text << "'";
    } catch (const PlatformError& e) {
        // The message quotes the text exactly as given, so an empty input gives two quotes with
        // nothing between them.
        EXPECT_EQ(std::string(e.what()),
                  std::string("'") + c.text + "' is not a valid floating point value");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, TextToNumberErrorTest, ::testing::Values(
    BadParseCase{"1.5",     ','},
    BadParseCase{"",        ','},
    BadParseCase{",",       ','},
    BadParseCase{"1,2,3",   ','},
    BadParseCase{"0,6;0,9", ','},
    BadParseCase{"1 000",   ','},
    BadParseCase{"1E",      ','},
    BadParseCase{"1e5000",  ','},
    BadParseCase{"1,5",     '.'},
    BadParseCase{"",        '.'}));
// clang-format on

TEST(RoundToInt32, RoundsTiesToEven) {
    // Both halves go to the even neighbour: 12.5 down to 12 and 13.5 up to 14. Rounding halves
    // upwards would give 13 for the first.
    EXPECT_EQ(numbers::roundToInt32(12.5L), 12);
    EXPECT_EQ(numbers::roundToInt32(13.5L), 14);
    EXPECT_EQ(numbers::roundToInt32(-12.5L), -12);
    EXPECT_EQ(numbers::roundToInt32(291.454L), 291);
    EXPECT_EQ(numbers::roundToInt32(2147483647.0L), 2147483647);
    // The smallest int is written as a difference because the literal 2147483648 does not fit an
    // int before the minus sign is applied.
    EXPECT_EQ(numbers::roundToInt32(-2147483648.0L), -2147483647 - 1);
}

TEST(RoundToInt32, OutOfRangeIsAnInvalidOperation) {
    // The range applies to the rounded result: 2147483647.5 is a tie that goes to the even
    // 2147483648, one above the largest int32. NaN has no integer value and must fail in the same
    // way.
    for (const long double v :
         {2147483647.5L, 1e12L, -2147483649.0L, std::numeric_limits<long double>::quiet_NaN()}) {
        // The inner handler checks the message and then throws the exception on, because
        // EXPECT_THROW has to see it leave the block to check its type.
        EXPECT_THROW(
            {
                try {
                    numbers::roundToInt32(v);
                } catch (const PlatformError& e) {
                    EXPECT_STREQ(e.what(), "Invalid floating point operation");
                    throw;
                }
            },
            PlatformError);
    }
}

// Values come through volatile so the compiler cannot fold the faults away.
volatile long double zero = 0.0L;
volatile long double minusOne = -1.0L;
// Fits a long double, but its square does not, and neither does its conversion to double, whose
// limit is near 1.8e308. One constant thus serves both overflow cases.
volatile long double huge = 1e4000L;

// Returns the message of the fault raised by a computation, or an empty string if there was none.
// The flags stay set until something clears them, so they are cleared first; otherwise a fault
// from earlier code would be blamed on this computation.
std::string faultOf(long double (*compute)()) {
    numbers::FloatFaults::clear();
    // Storing into a volatile keeps the computation from being dropped as unused before the flags
    // are checked.
    const volatile long double result = compute();
    (void)result;
    try {
        numbers::FloatFaults::check();
    } catch (const PlatformError& e) {
        return e.what();
    }
    return "";
}

// Zero divided by zero counts as an invalid operation and not as a division by zero, which needs a
// nonzero dividend. The last row overflows just by narrowing to double, without arithmetic. The
// lambdas capture nothing, so they convert to the plain function pointer faultOf takes.
TEST(FloatFaults, RaiseThePlatformText) {
    EXPECT_EQ(faultOf([] { return 1.0L / zero; }), "Floating point division by zero");
    EXPECT_EQ(faultOf([] { return std::log(minusOne); }), "Invalid floating point operation");
    EXPECT_EQ(faultOf([] { return zero / zero; }), "Invalid floating point operation");
    EXPECT_EQ(faultOf([] { return std::sqrt(minusOne); }), "Invalid floating point operation");
    EXPECT_EQ(faultOf([] { return huge * huge; }), "Floating point overflow");
    EXPECT_EQ(faultOf([] { return static_cast<long double>(static_cast<double>(huge)); }),
              "Floating point overflow");
}

TEST(FloatFaults, CleanComputationAfterAFaultIsNotFaulty) {
    // This line has to come first: it raises a fault whose flag must not leak into the two
    // computations after it.
    EXPECT_NE(faultOf([] { return 1.0L / zero; }), "");
    // A third has no exact binary form, so this result is rounded. Inexact results are ordinary
    // and must not be reported as a fault.
    EXPECT_EQ(faultOf([] { return 1.0L / 3.0L + minusOne; }), "");
    EXPECT_EQ(faultOf([] { return numbers::round5(4.0L / 3.0L); }), "");
}

}  // namespace
