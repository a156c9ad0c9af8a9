#include "model/helpers/TextHelpers.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::wstring>;

TEST(TextHelpers, Comparisons)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L" Name ", L"name", true},
        {L"\tNAME\r\n", L"name", true},
        {L"Äb", L"äb", false},  // only A-Z fold
        {L"名称", L"名称\u3000", true},
        {L"a b", L"ab", false},
        {L"", L"  ", true},
    };
    // Only the ends are trimmed, U+3000 included, so "a b" and "ab" stay different.
    for (const Case& c : cases)
        EXPECT_EQ(IsSameTextNoCase(c.a, c.b), c.same) << c.a << L"|" << c.b;

    EXPECT_TRUE(EndsWith(L"index.HTML", L".HTML", false));
    EXPECT_FALSE(EndsWith(L"index.HTML", L".html", false));
    EXPECT_TRUE(EndsWith(L"index.HTML", L".html", true));
    EXPECT_FALSE(EndsWith(L"ml", L".html", true));
    EXPECT_TRUE(EndsWith(L"x", L"", false));
    EXPECT_TRUE(StartsWith(L"QVServers.Data", L"qvservers", true));
    EXPECT_FALSE(StartsWith(L"QVServers.Data", L"qvservers", false));
    EXPECT_TRUE(IsIdentChar(L'_'));
    EXPECT_TRUE(IsIdentChar(L'Z'));
    EXPECT_FALSE(IsIdentChar(L'-'));
    EXPECT_FALSE(IsIdentChar(L'é'));
}

TEST(TextHelpers, RegexRunsOnTheWholeGbkForm)
{
    EXPECT_TRUE(RegexMatchWhole(L"name_1", "^[a-zA-Z_]\\w+$"));
    EXPECT_FALSE(RegexMatchWhole(L"1name", "^[a-zA-Z_]\\w+$"));
    EXPECT_FALSE(RegexMatchWhole(L"ab c", "\\w+"));  // a part is not enough
    EXPECT_TRUE(RegexMatchWhole(L"表", ".."));       // two GBK bytes
    // A malformed pattern counts as no match; an exception escaping from the call would fail the
    // test.
    EXPECT_FALSE(RegexMatchWhole(L"x", "(unclosed"));
}

TEST(TextHelpers, CheckNotEmptyTrimsAndComplainsInThePlainBox)
{
    tavrotest::ScriptedPrompts prompts;
    std::wstring text = L"  abc ";
    EXPECT_EQ(CheckNotEmpty(&text, L"请输入名称"), 1);
    EXPECT_EQ(text, L"abc");
    std::wstring blank = L" \t ";
    EXPECT_EQ(CheckNotEmpty(&blank, L"请输入名称"), 0);
    EXPECT_EQ(blank, L"");
    EXPECT_EQ(CheckNotEmpty(nullptr, L"请输入标题"), 0);
    // The call with "abc" asks nothing, the blank and the null one ask once each. ASSERT stops the
    // test here because Asked()[0] below needs an entry.
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[0].style, os::PromptStyle::Plain);
    EXPECT_EQ(prompts.Texts(), (Lines{L"请输入名称", L"请输入标题"}));
}

TEST(TextHelpers, SplitString)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* separator;
        bool trim;
        Lines parts;
    } cases[] = {
        {L"a; b ;c", L";", true, {L"a", L"b", L"c"}},
        {L"a; b ;c", L";", false, {L"a", L" b ", L"c"}},
        {L"a,,b", L",", false, {L"a", L"", L"b"}},
        {L",a", L",", false, {L"", L"a"}},
        {L"a,", L",", false, {L"a"}},
        {L"a::b", L"::", false, {L"a", L"b"}},
        {L"", L",", false, {}},
        {L"a", L"", false, {}},
    };
    for (const Case& c : cases) {
        // The list starts with one item to show that SplitString appends. An empty part is kept at
        // the start or in the middle but dropped at the end: ",a" gives two parts, "a," gives one.
        Lines parts{L"kept"};
        SplitString(parts, c.text, c.separator, c.trim);
        Lines expected{L"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << c.text;
    }
}

TEST(TextHelpers, SplitLines)
{
    struct Case {
        const wchar_t* text;
        Lines lines;
    } cases[] = {
        {L"a\r\n\r\nb", {L"a", L"", L"b"}},
        {L"a\n", {L"a"}},
        {L"a\r\rb", {L"a", L"", L"b"}},
        {L"\n\na", {L"", L"", L"a"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        Lines lines;
        SplitLines(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextHelpers, Shaping)
{
    EXPECT_EQ(RemoveLineBreaks(L"a\r\nb\nc"), L"abc");
    EXPECT_EQ(RemoveLineBreaks(L"表\n格"), L"表格");
    EXPECT_EQ(RemoveLineBreaks(L"x\U0001F600\r\n\u00A9"), L"x\U0001F600\u00A9");  // outside GBK
    EXPECT_EQ(RemoveWhitespace(L" a b\tc\r\n"), L"abc");
    EXPECT_EQ(RemoveWhitespace(L""), L"");
    EXPECT_EQ(CapitalizeFirst(L"name"), L"Name");
    EXPECT_EQ(CapitalizeFirst(L"éa"), L"éa");
    EXPECT_EQ(CapitalizeFirst(L""), L"");
    EXPECT_EQ(CutAtFirstDot(L"a.b.c"), L"a");
    EXPECT_EQ(CutAtFirstDot(L"abc"), L"abc");
}

TEST(TextHelpers, ReplaceAtParamsHasNoWordBoundary)
{
    std::wstring first = L"select @id, @idx";
    std::wstring second = L"@name=@id";
    // The key id also matches the start of @idx, which leaves the x behind: 7x.
    ReplaceAtParams(first, second, {{L"id", L"7"}, {L"name", L"'n'"}});
    EXPECT_EQ(first, L"select 7, 7x");
    EXPECT_EQ(second, L"'n'=7");
}

TEST(TextHelpers, ReplaceKeepIndent)
{
    std::wstring text = L"{\r\n    //BODY\r\n}";
    ReplaceKeepIndent(text, L"//BODY", L"a();\r\nb();\nc();");
    EXPECT_EQ(text, L"{\r\n    a();\r\n    b();\r\n    c();\r\n}");

    std::wstring mixed = L" \t@M;@M";
    // The second @M follows a semicolon, yet its added line gets the indent found before the first
    // one.
    ReplaceKeepIndent(mixed, L"@M", L"x\ny");
    EXPECT_EQ(mixed, L" \tx\r\n\t y;x\r\n\t y");  // indent collected backwards

    std::wstring none = L"nothing";
    ReplaceKeepIndent(none, L"@M", L"x");
    EXPECT_EQ(none, L"nothing");

    std::wstring atStart = L"@M";
    ReplaceKeepIndent(atStart, L"@M", L"x\r\n");
    EXPECT_EQ(atStart, L"x");
}

TEST(TextHelpers, MakeUniqueName)
{
    std::set<std::wstring> names{L"qelapplication", L"qelapplication1", L"index.qel", L"index(1).qel"};
    // The lookup ignores case but the result keeps the given spelling: the plain name and the one
    // with 1 are taken, so 2 is appended. In the next call the extension counts for the lookup and
    // is left out of the result.
    EXPECT_EQ(MakeUniqueName(names, L"QELApplication", L"", 0), L"QELApplication2");
    EXPECT_EQ(MakeUniqueName(names, L"Index", L".qel", 1), L"Index(2)");
    EXPECT_EQ(MakeUniqueName(names, L"Other", L".qel", 1), L"Other");
}

TEST(TextHelpers, EightBitText)
{
    // The literal is split because a hex escape takes in every hex digit after it, so the a would
    // join \xED.
    EXPECT_EQ(ToStdString(L"表a"), std::string("\xB1\xED" "a"));
    EXPECT_EQ(ToLowerStd("ABC-\xB1\xED"), std::string("abc-\xB1\xED"));
}
