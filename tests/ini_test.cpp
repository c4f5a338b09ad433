// The INI text layer: reading with Windows-profile semantics, writing that
// keeps every line it does not change, and the decoding of old files.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "project/inifile.h"
#include "tests/rowprint.h"

using project::IniFile;

namespace {

// The fallback passed to each string lookup below. No test file holds this text as a value, so
// getting it back proves that nothing was found. An empty fallback could not tell a missing key
// from "k=", which has to read as an empty string.
const std::string kDefault = "<default>";

struct ReadCase {
    const char* name;
    // A std::string and not a C string, because the NulBytes row holds a zero byte. It is built
    // with an explicit length of 10; without that the text would end right after the "a". The
    // expected value is built the same way, with length 3.
    std::string bytes;
    const char* section;
    const char* key;
    std::string expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name << ": [" << rowprint::quoted(c.section) << "] " << rowprint::quoted(c.key)
        << " in " << rowprint::quoted(c.bytes) << " -> " << rowprint::quoted(c.expected);
}

class IniReadString : public testing::TestWithParam<ReadCase> {};

// Names match without regard to case and the first match decides. A repeated section is not
// merged: in "[S] a=1 [T] [s] b=2" a lookup of b in S gives the default, since the second S is not
// searched. Blanks around a value go first, then one matching pair of quotes, so k= " a " still
// yields a blank on each side of the a.
TEST_P(IniReadString, FindsTheValueAsWindowsProfilesDo) {
    const ReadCase& c = GetParam();
    // The encoding is settled here, before any lookup: bytes that are not valid UTF-8 are taken as
    // CP1251. That is why the rows Utf8Text and Cp1251Text expect the same word from different
    // bytes.
    const IniFile ini = IniFile::fromBytes(c.bytes);
    EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lookup, IniReadString, testing::Values(
    ReadCase{"Plain",              "[S]\nk=v\n",                    "S",     "k",    "v"},
    ReadCase{"SectionAnyCase",     "[STEP1]\nNumbOfProd=3\n",       "Step1", "NumbOfProd", "3"},
    ReadCase{"KeyAnyCase",         "[Step1]\nNUMBOFPROD=3\n",       "step1", "NumbOfProd", "3"},
    ReadCase{"FirstKeyWins",       "[S]\nk=1\nK=2\n",               "S",     "k",    "1"},
    ReadCase{"RepeatedSectionKeyFromFirst", "[S]\nk=1\n[S]\nk=2\n", "S",     "k",    "1"},
    ReadCase{"RepeatedSectionIgnored", "[S]\na=1\n[T]\n[s]\nb=2\n", "S",     "b",    kDefault},
    ReadCase{"CrLf",               "[S]\r\nk=v\r\nm=w\r\n",         "S",     "m",    "w"},
    ReadCase{"LoneCr",             "[S]\rk=v\rm=w",                 "S",     "m",    "w"},
    ReadCase{"ByteOrderMark",      "\xEF\xBB\xBF[S]\nk=v\n",        "S",     "k",    "v"},
    ReadCase{"NoFinalLineBreak",   "[S]\nk=v",                      "S",     "k",    "v"},
    ReadCase{"BlanksTrimmed",      "  [ S ]\t\n  k \t= v w \t\n",   "S",     "k",    "v w"},
    ReadCase{"DoubleQuotesStripped", "[S]\nk= \" a \" \n",          "S",     "k",    " a "},
    ReadCase{"SingleQuotesStripped", "[S]\nk='a'\n",                "S",     "k",    "a"},
    ReadCase{"UnmatchedQuotesKept", "[S]\nk=\"a'\n",                "S",     "k",    "\"a'"},
    ReadCase{"LoneQuoteKept",      "[S]\nk=\"\n",                   "S",     "k",    "\""},
    ReadCase{"EmptyValue",         "[S]\nk=\n",                     "S",     "k",    ""},
    ReadCase{"ValueWithEquals",    "[S]\nk=a=b\n",                  "S",     "k",    "a=b"},
    ReadCase{"FillFactorPair",     "[S]\n1_1=0,6;0,9\n",            "S",     "1_1",  "0,6;0,9"},
    ReadCase{"CommentSkipped",     "[S]\n;k=1\n",                   "S",     "k",    kDefault},
    ReadCase{"IndentedComment",    "[S]\n  ; k=1\nk=2\n",           "S",     "k",    "2"},
    ReadCase{"LineWithoutEquals",  "[S]\nk\nk=2\n",                 "S",     "k",    "2"},
    ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n",                   "S",     "k",    kDefault},
    ReadCase{"KeyOfOtherSection",  "[S]\n[T]\nk=1\n",               "S",     "k",    kDefault},
    ReadCase{"MissingSection",     "[S]\nk=1\n",                    "T",     "k",    kDefault},
    ReadCase{"UnclosedHeaderIsNoSection", "[S]\nk=1\n[T\nm=2\n",    "S",     "m",    "2"},
    ReadCase{"Utf8Text",           "[S]\nk=Продукт\n",              "S",     "k",    "Продукт"},
    ReadCase{"Cp1251Text",         "[S]\nk=\xCF\xF0\xEE\xE4\xF3\xEA\xF2\n", "S", "k", "Продукт"},
    ReadCase{"EmptyFile",          "",                              "S",     "k",    kDefault},
    ReadCase{"BlankKeyName",       "[S]\n  =v\n",                   "S",     "",     "v"},
    ReadCase{"BlankSectionName",   "[ ]\nk=v\n",                    "",      "k",    "v"},
    ReadCase{"NulBytes",           std::string("[S]\nk=a\0b\n", 10), "S",     "k",    std::string("a\0b", 3)}
), rowprint::byName);
// clang-format on

struct IntegerCase {
    const char* name;
    // The raw text placed after "k=", so it goes through the blank trimming and quote stripping of
    // string values before it is read as a number: "  12  " gives 12 and a quoted 4 gives 4.
    const char* value;
    int expected;  // with the default 77
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.value) << " -> " << c.expected;
}

class IniReadInteger : public testing::TestWithParam<IntegerCase> {};

// A text counts only as a whole: an optional single sign, then decimal digits, within the int32
// range. Anything else gives the default instead of a partial number, so "12abc" is 77 and not 12,
// and "2147483648" is 77 and not a wrapped value. No row contains 77 as its number, so that result
// can only be the default.
TEST_P(IniReadInteger, AcceptsOnlyADecimalInt32) {
    const IntegerCase& c = GetParam();
    const IniFile ini = IniFile::fromBytes(std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 77), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, IniReadInteger, testing::Values(
    IntegerCase{"Plain",          "5",            5},
    IntegerCase{"Plus",           "+7",           7},
    IntegerCase{"Minus",          "-3",          -3},
    IntegerCase{"Blanks",         "  12  ",      12},
    IntegerCase{"Quoted",         "\"4\"",        4},
    IntegerCase{"LeadingZeros",   "007",          7},
    IntegerCase{"Largest",        "2147483647",   2147483647},
    IntegerCase{"Smallest",       "-2147483648",  -2147483647 - 1},
    IntegerCase{"TooLarge",       "2147483648",   77},
    IntegerCase{"TooSmall",       "-2147483649",  77},
    IntegerCase{"HugeDigits",     "99999999999999999999999", 77},
    IntegerCase{"Fraction",       "1,5",          77},
    IntegerCase{"TrailingText",   "12abc",        77},
    IntegerCase{"Hex",            "0x10",         77},
    IntegerCase{"TwoSigns",       "+-1",          77},
    IntegerCase{"SignAlone",      "-",            77},
    IntegerCase{"InnerBlank",     "1 2",          77},
    IntegerCase{"Empty",          "",             77},
    IntegerCase{"Word",           "x",            77}
), rowprint::byName);
// clang-format on

TEST(IniReadInteger, MissingKeyGivesTheDefault) {
    // The section exists but is empty. The negative default shows that the fallback is handed back
    // as given.
    EXPECT_EQ(IniFile::fromBytes("[S]\n").ReadInteger("S", "k", -5), -5);
}

struct BoolCase {
    const char* name;
    const char* line;  // nullptr: no key at all
    // The two results are read as a pair. Equal values mean the file decided, as with "k=0"; false
    // followed by true means the caller's default came through, as with "k=x". One default alone
    // could not tell these apart.
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quotedOrNone(c.line) << " -> " << std::boolalpha
        << c.whenDefaultFalse << " / " << c.whenDefaultTrue << " (default false / true)";
}

class IniReadBool : public testing::TestWithParam<BoolCase> {};

TEST_P(IniReadBool, NonZeroIntegerIsTrueAndAnythingElseKeepsTheDefault) {
    const BoolCase& c = GetParam();
    // A null line leaves just the header and an empty line, so the key is truly absent, unlike the
    // "Empty" row where the key exists without a value.
    const std::string bytes = std::string("[S]\n") + (c.line ? c.line : "") + "\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.ReadBool("S", "k", false), c.whenDefaultFalse);
    EXPECT_EQ(ini.ReadBool("S", "k", true), c.whenDefaultTrue);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, IniReadBool, testing::Values(
    BoolCase{"One",      "k=1",   true,  true},
    BoolCase{"Zero",     "k=0",   false, false},
    BoolCase{"Negative", "k=-1",  true,  true},
    BoolCase{"Two",      "k=2",   true,  true},
    BoolCase{"Word",     "k=x",   false, true},
    BoolCase{"True",     "k=true", false, true},
    BoolCase{"Empty",    "k=",    false, true},
    BoolCase{"Missing",  nullptr, false, true}
), rowprint::byName);
// clang-format on

TEST(IniWrite, NewFileHasCrLfSectionsInWritingOrder) {
    // With no file to copy the style from, lines end in CR LF. A section header appears once, at
    // the first write to that section, and later keys gather under it. An empty string still
    // writes its line "1_2=", which keeps the key distinct from a missing one.
    IniFile ini;
    ini.WriteInteger("Step1", "NumbOfProd", 2);
    ini.WriteString("BatchSize", "1_1", "100");
    ini.WriteString("BatchSize", "1_2", "");
    ini.WriteBool("Heat", "check_0", true);
    ini.WriteBool("Heat", "check_1", false);
    EXPECT_EQ(ini.toBytes(),
              "[Step1]\r\nNumbOfProd=2\r\n[BatchSize]\r\n1_1=100\r\n1_2=\r\n"
              "[Heat]\r\ncheck_0=1\r\ncheck_1=0\r\n");
}

// Only the two written lines may differ. The key line is rebuilt as name, equals sign and value: "
// numbofprod = 3 " becomes "numbofprod=1", keeping the file's spelling of the key but not its
// indentation or blanks. The trailing blanks of the Note line, the comments and the line without
// an equals sign stay.
TEST(IniWrite, UpdatesInPlaceAndKeepsEveryOtherLineByteForByte) {
    const std::string before =
        "; plant of line 2\r\n"
        "\r\n"
        "[Step1]\r\n"
        "  numbofprod = 3 \r\n"
        "Note=kept as it is  \r\n"
        "\r\n"
        "; about the grids\r\n"
        "[BatchSize]\r\n"
        "1_1=100\r\n"
        "garbage line\r\n";
    IniFile ini = IniFile::fromBytes(before);
    ini.WriteInteger("STEP1", "NumbOfProd", 1);
    ini.WriteString("BatchSize", "1_1", "250");
    EXPECT_EQ(ini.toBytes(),
              "; plant of line 2\r\n"
              "\r\n"
              "[Step1]\r\n"
              "numbofprod=1\r\n"
              "Note=kept as it is  \r\n"
              "\r\n"
              "; about the grids\r\n"
              "[BatchSize]\r\n"
              "1_1=250\r\n"
              "garbage line\r\n");
}

TEST(IniWrite, UnchangedFileComesOutAsItWentIn) {
    // Mixes CR LF, a lone CR, LF, an empty line, a repeated section and a last line without a
    // break, behind a byte order mark. Each line has to remember its own break for this to come
    // out equal; joining lines with one common break would fail.
    const std::string bytes = "\xEF\xBB\xBF; c\n[S]\r\nk = v\rx\n\n[S]\nk=2";
    EXPECT_EQ(IniFile::fromBytes(bytes).toBytes(), bytes);
}

// A new key goes after the last key line of its section, not right before the next header. The
// empty line and the comment above [B] therefore stay next to [B]. Keys added one after another
// keep the order of writing, c before d.
TEST(IniWrite, NewKeysFollowTheLastKeyOfTheirSection) {
    IniFile ini = IniFile::fromBytes(
        "[A]\n"
        "a=1\n"
        "\n"
        "; before B\n"
        "[B]\n"
        "b=1\n");
    ini.WriteString("a", "c", "2");
    ini.WriteString("A", "d", "3");
    ini.WriteString("B", "e", "4");
    EXPECT_EQ(ini.toBytes(),
              "[A]\n"
              "a=1\n"
              "c=2\n"
              "d=3\n"
              "\n"
              "; before B\n"
              "[B]\n"
              "b=1\n"
              "e=4\n");
}

// With no key to follow, the insertion point is the header itself, so the new line lands above the
// empty line and not below it.
TEST(IniWrite, NewKeyOfAnEmptySectionFollowsItsHeader) {
    IniFile ini = IniFile::fromBytes("[A]\n\n[B]\n");
    ini.WriteString("A", "k", "v");
    EXPECT_EQ(ini.toBytes(), "[A]\nk=v\n\n[B]\n");
}

// The key b exists, but only in the second [A], which reading ignores. Updating it there would
// lose the value for the next reader, so the write adds b to the first [A] and leaves the other
// line alone. Reading the result again must give 3.
TEST(IniWrite, RepeatedSectionGetsNewKeysInItsFirstOccurrence) {
    IniFile ini = IniFile::fromBytes("[A]\na=1\n[B]\n[A]\nb=2\n");
    ini.WriteString("A", "b", "3");
    EXPECT_EQ(ini.toBytes(), "[A]\na=1\nb=3\n[B]\n[A]\nb=2\n");
    EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).ReadString("A", "b", kDefault), "3");
}

TEST(IniWrite, NewSectionsGoToTheEndWithTheFilesLineBreaks) {
    // The last line has no break, so one must be supplied before anything can follow it; otherwise
    // the output would hold "a=1b=2". The new lines use LF as the file does, and d still joins [A]
    // although [B] was created before it.
    IniFile ini = IniFile::fromBytes("[A]\na=1");
    ini.WriteString("A", "b", "2");
    ini.WriteString("B", "c", "3");
    ini.WriteString("A", "d", "4");
    EXPECT_EQ(ini.toBytes(), "[A]\na=1\nb=2\nd=4\n[B]\nc=3\n");
}

// Covers a key from the file, a key added to an old section and a key in a new section. A second
// write has to find the line left by the first, whatever the case of the name, and the first
// spelling stays: n written as "N" remains "n=5". The lookups at the end show that reading sees
// these changes without going through bytes.
TEST(IniWrite, KeysWrittenTwiceKeepOneLineWithTheLastValue) {
    IniFile ini = IniFile::fromBytes("[A]\r\na=1\r\n");
    ini.WriteString("A", "a", "2");
    ini.WriteString("A", "A", "3");
    ini.WriteString("A", "n", "4");
    ini.WriteString("a", "N", "5");
    ini.WriteString("C", "k", "6");
    ini.WriteString("C", "K", "7");
    EXPECT_EQ(ini.toBytes(), "[A]\r\na=3\r\nn=5\r\n[C]\r\nk=7\r\n");
    EXPECT_EQ(ini.ReadString("A", "n", kDefault), "5");
    EXPECT_EQ(ini.ReadString("c", "k", kDefault), "7");
}

TEST(IniWrite, KeepsTheByteOrderMark) {
    IniFile ini = IniFile::fromBytes("\xEF\xBB\xBF[A]\n");
    ini.WriteString("A", "k", "v");
    EXPECT_EQ(ini.toBytes(), "\xEF\xBB\xBF[A]\nk=v\n");
}

// The bytes C4 E0 are not valid UTF-8, so the file is decoded as CP1251. The output is UTF-8
// throughout, including the line that was not written to; keeping the old bytes beside the new
// text would mix two encodings in one file. No byte order mark is added.
TEST(IniWrite, OldCp1251FileIsWrittenBackAsUtf8) {
    IniFile ini = IniFile::fromBytes("[A]\r\nk=\xC4\xE0\r\n");
    ini.WriteString("A", "m", "Нет");
    EXPECT_EQ(ini.toBytes(), "[A]\r\nk=Да\r\nm=Нет\r\n");
}

class IniValueRoundTrip : public testing::TestWithParam<std::string> {};

// Reading trims outer blanks and strips a matching pair of quotes, so a value such as " both " or
// one that is itself quoted survives only if writing protects it. Texts that resemble a comment or
// a header must stay values, since they follow the equals sign.
TEST_P(IniValueRoundTrip, ReadsBackWhatWasWritten) {
    IniFile ini;
    ini.WriteString("S", "k", GetParam());
    // A neighbour written after the value shows that no text, such as a lone quote, swallows or
    // damages the line below it.
    ini.WriteString("S", "after", "x");
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(again.ReadString("S", "k", kDefault), GetParam());
    EXPECT_EQ(again.ReadString("S", "after", kDefault), "x");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, IniValueRoundTrip, testing::Values(
    "", "0,6;0,9", "12,5", "  leading", "trailing\t", " both ", "\"quoted\"", "'single'",
    "\"", "\"half", "a=b", ";not a comment", "[not a section]", "Самонагревание", "1E-5"
));
// clang-format on

TEST(IniWrite, LineBreaksInAValueCannotAddLines) {
    IniFile ini;
    // Written as it stands, this value would open a [Step1] section with a key of its own. Each CR
    // and each LF becomes one blank instead, so the CR LF after the 1 gives two blanks and the
    // single LF gives one.
    ini.WriteString("S", "k", "1\r\n[Step1]\nNumbOfProd=50");
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(again.ReadString("S", "k", kDefault), "1  [Step1] NumbOfProd=50");
    EXPECT_EQ(again.ReadString("Step1", "NumbOfProd", kDefault), kDefault);
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.bytes) << (c.valid ? " valid" : " invalid");
}

class Utf8Check : public testing::TestWithParam<Utf8Case> {};

// The rows sit on both sides of the limits: F4 8F BF BF is the last code point, U+10FFFF, while F4
// 90 80 80 lies beyond it. Overlong forms and surrogates are refused too. The answer matters for
// reading files, because text that fails as UTF-8 is decoded as CP1251.
TEST_P(Utf8Check, AcceptsOnlyWellFormedSequences) {
    EXPECT_EQ(project::isValidUtf8(GetParam().bytes), GetParam().valid);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Check, testing::Values(
    Utf8Case{"Ascii",            "abc",                true},
    Utf8Case{"Cyrillic",         "Продукт",            true},
    Utf8Case{"Euro",             "\xE2\x82\xAC",       true},
    Utf8Case{"FourBytes",        "\xF0\x9F\x98\x80",   true},
    Utf8Case{"LastCodePoint",    "\xF4\x8F\xBF\xBF",   true},
    Utf8Case{"Overlong",         "\xC0\xAF",           false},
    Utf8Case{"OverlongThree",    "\xE0\x80\xAF",       false},
    Utf8Case{"Surrogate",        "\xED\xA0\x80",       false},
    Utf8Case{"BeyondUnicode",    "\xF4\x90\x80\x80",   false},
    Utf8Case{"Truncated",        "\xE2\x82",           false},
    Utf8Case{"LoneContinuation", "\x80",               false},
    Utf8Case{"Cp1251Word",       "\xC4\xE0",           false}
), rowprint::byName);
// clang-format on

TEST(Cp1251, DecodesEveryRangeOfTheCodePage) {
    // The first and last bytes of the capital and small Cyrillic letters, next to an ASCII letter
    // that must pass unchanged.
    EXPECT_EQ(project::cp1251ToUtf8("A\xC0\xDF\xE0\xFF"), "AАЯая");
    EXPECT_EQ(project::cp1251ToUtf8("\xA8\xB8\xB9\x88\x96\xAB\xBB\xA0"), "Ёё№€–«»\u00A0");
    EXPECT_EQ(project::cp1251ToUtf8("\x80\xBF\xA5\xB4"), "ЂїҐґ");
    // The code page assigns no character to this byte. It becomes the control character with the
    // same number, so decoding has a result here too and drops nothing.
    EXPECT_EQ(project::cp1251ToUtf8("\x98"), "\u0098");
}

// Whatever the bytes, reading ends, and an untouched file is written back as
// it was decoded.
TEST(IniRobustness, RandomBytesNeverBreakReadingOrWriting) {
    // The fixed seed makes each run produce the same 200 texts, so a failure can be repeated.
    std::mt19937 random(20240517);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 2000), '\0');
        const std::string alphabet = "[]=;\"' \t\r\nSk0123456789\xC0\xFF\x80";
        for (char& c : bytes) {
            // About half the bytes come from characters that matter to the format, so headers,
            // keys, quotes and breaks really occur. The others range over all byte values.
            c = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        IniFile ini = IniFile::fromBytes(bytes);
        // The input may have been converted from CP1251, so the comparison starts from the decoded
        // text and not from the random bytes. From there a second pass must change nothing.
        const std::string decoded = ini.toBytes();
        EXPECT_TRUE(project::isValidUtf8(decoded));
        EXPECT_EQ(IniFile::fromBytes(decoded).toBytes(), decoded);
        // The random text may or may not already hold this section and key. Either way the written
        // value must be the one found after reading the output again.
        ini.WriteString("S", "k", "v");
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).ReadString("S", "k", kDefault), "v");
    }
}

// Ten megabytes in the shapes that would show a quadratic step: one long
// line, only line breaks, and many distinct keys.
TEST(IniRobustness, LargeFilesAreReadAndWrittenInOnePass) {
    const std::size_t size = 10 * 1024 * 1024;
    const std::string longLine = "[S]\nk=" + std::string(size, 'x');
    EXPECT_EQ(IniFile::fromBytes(longLine).ReadString("S", "k", kDefault).size(), size);

    IniFile breaks = IniFile::fromBytes(std::string(size, '\n'));
    breaks.WriteString("S", "k", "v");
    // The total must grow by exactly the eight bytes of the new section. It also shows that the
    // new lines took over LF, as CR LF would add two more bytes.
    EXPECT_EQ(breaks.toBytes().size(), size + std::string("[S]\nk=v\n").size());

    std::string manyKeys = "[S]\n";
    for (int i = 0; manyKeys.size() < size; ++i) {
        manyKeys += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    IniFile keys = IniFile::fromBytes(manyKeys);
    // Half of these writes change an existing key and half add a new one, in a section of about
    // 630,000 keys. A full search or a shift of all lines at each write would show in the running
    // time.
    for (int i = 0; i < 1000; ++i) {
        keys.WriteString("S", "key" + std::to_string(i), "new");
        keys.WriteString("S", "extra" + std::to_string(i), "new");
    }
    const IniFile again = IniFile::fromBytes(keys.toBytes());
    EXPECT_EQ(again.ReadString("S", "key999", kDefault), "new");
    // The first key past the loop keeps its old value, which shows that the updates hit just the
    // lines they named.
    EXPECT_EQ(again.ReadString("S", "key1000", kDefault), "1000");
    EXPECT_EQ(again.ReadString("S", "extra999", kDefault), "new");
}

}  // namespace
