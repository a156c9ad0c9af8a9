/*
 * Pins down how numbers are parsed, formatted and turned into letter names. The tables pair an
 * input with its expected result, and the loops run it through related helpers that differ in how
 * they report failure: a fallback value, a flag, or an untouched target. The letter tests cover
 * exact names, uniqueness and the upper bound.
 */
#include "model/helpers/NumberHelpers.h"

#include <gtest/gtest.h>

#include <climits>

TEST(NumberHelpers, IntegerParsing)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    } cases[] = {
        {L"12", true, 12},
        {L"-7", true, -7},
        {L"007", true, 7},
        {L"2147483647", true, INT_MAX},
        {L"-2147483648", true, INT_MIN},
        {L"2147483648", false, 0},
        {L"99999999999", false, 0},
        {L" 12", false, 0},
        {L"12 ", false, 0},
        {L"+1", false, 0},
        {L"-", false, 0},
        {L"", false, 0},
        {L"1.5", false, 0},
        {L"１２", false, 0},  // full-width digits are not \d
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIntOr(c.text, -99), c.ok ? c.value : -99) << c.text;
        // The starting values -1 and 42 match no expected result, so the checks show that the flag
        // is set on success and failure alike, while the target changes only on success.
        int flag = -1;
        EXPECT_EQ(ParseIntChecked(c.text, &flag), c.value) << c.text;
        EXPECT_EQ(flag, c.ok ? 1 : 0) << c.text;
        int target = 42;
        EXPECT_EQ(TryParseInt(c.text, &target), c.ok) << c.text;
        EXPECT_EQ(target, c.ok ? c.value : 42) << c.text;
    }
    int value = 0;
    EXPECT_TRUE(ParseIntStd("-15", &value));
    EXPECT_EQ(value, -15);
    EXPECT_FALSE(ParseIntStd("15x", &value));
    EXPECT_EQ(value, -15);
}

TEST(NumberHelpers, DecimalParsing)
{
    // One stray character may stand where the point belongs, and the value is then what the C
    // library reads from the front: 1x5 gives 1, but 1e5 gives 100000.
    struct Case {
        const wchar_t* text;
        bool ok;
        float value;
    } cases[] = {
        {L"3.25", true, 3.25f},
        {L"-7", true, -7.0f},
        {L"1x5", true, 1.0f},
        {L"12a5", true, 12.0f},
        {L"1e5", true, 100000.0f},  // read as the C library reads a number
        {L"99999999999", true, 99999999999.0f},
        {L".5", false, 0},
        {L"1..5", false, 0},
        {L"1\n5", false, 0},
        {L"-", false, 0},
        {L"1e99", false, 0},  // beyond the float range
        {L"12中5", false, 0},  // two bytes in the GBK form
    };
    for (const Case& c : cases) {
        float target = -1.0f;
        EXPECT_EQ(ParseDouble(c.text, &target), c.ok) << c.text;
        EXPECT_FLOAT_EQ(target, c.ok ? c.value : -1.0f) << c.text;
    }
    EXPECT_FLOAT_EQ(StdStringToFloat("2.5px"), 2.5f);
    EXPECT_FLOAT_EQ(StdStringToFloat("abc"), 0.0f);
}

TEST(NumberHelpers, FloatFormatting)
{
    // The two forms differ only for whole numbers, where keepDecimal adds ".0"; the compact form
    // must still leave the zeros of 100 alone.
    struct Case {
        float value;
        const wchar_t* compact;
        const wchar_t* keepDecimal;
    } cases[] = {
        {2.0f, L"2", L"2.0"},   {1.5f, L"1.5", L"1.5"},     {0.0f, L"0", L"0.0"},
        {100.0f, L"100", L"100.0"}, {0.1f, L"0.1", L"0.1"}, {10.0f, L"10", L"10.0"},
        {-2.25f, L"-2.25", L"-2.25"}, {2.013f, L"2.013", L"2.013"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloatCompact(c.value), c.compact) << c.value;
        EXPECT_EQ(FormatFloatKeepDecimal(c.value), c.keepDecimal) << c.value;
    }
    std::wstring text = L"3.000";
    TrimFloatZeros(text);
    EXPECT_EQ(text, L"3.0");
    text = L"300";
    TrimFloatZeros(text);
    EXPECT_EQ(text, L"3");  // no point: the integer zeros go too
}

TEST(NumberHelpers, NumberToLetters)
{
    // Letters run from the lowest place up: 28 is 1 times 26 plus 2, giving b then a, and a
    // remainder of 0 is written z. From 702 on, 676 is taken off repeatedly, each time adding "zz"
    // at the end: 1377 leaves 701, "yz", so the name is "yzzz".
    struct Case {
        int number;
        const wchar_t* letters;
    } cases[] = {
        {1, L"a"},     {26, L"z"},     {27, L"aa"},    {28, L"ba"},      {52, L"zb"},       {53, L"ab"},
        {676, L"zz"},  {677, L"az"},   {701, L"yz"},   {702, L"zzz"},    {703, L"aazz"},    {1377, L"yzzz"},
        {1378, L"zzzzz"},
    };
    for (const Case& c : cases) {
        std::wstring text = L"old";
        NumberToLetters(c.number, text, true);
        EXPECT_EQ(text, c.letters) << c.number;
    }
    std::wstring kept = L"x";
    // Zero has no name and leaves the text alone even when replacing is asked for; with false, the
    // letters are appended.
    NumberToLetters(0, kept, true);
    EXPECT_EQ(kept, L"x");
    NumberToLetters(2, kept, false);
    EXPECT_EQ(kept, L"xb");
}

TEST(NumberHelpers, LetterNamesAreUniqueAndBounded)
{
    std::set<std::wstring> seen;
    for (int n = 1; n <= 5000; ++n) {
        std::wstring text;
        NumberToLetters(n, text, true);
        EXPECT_TRUE(seen.insert(text).second) << n;
    }
    std::wstring largest;
    NumberToLetters(kMaxTemplateNumber, largest, true);
    // Two letters for the rest below 702, plus two for each 676 taken off. Length thus grows in
    // step with the number, and without the bound INT_MAX would need over six million letters.
    EXPECT_EQ(largest.size(), 2u + 2u * size_t((kMaxTemplateNumber - 702) / 676 + 1));
    // A number past the bound (a hostile stored one) names nothing.
    std::wstring huge = L"kept";
    NumberToLetters(INT_MAX, huge, true);
    EXPECT_EQ(huge, L"kept");
}
