/*
 * Exercises the parser of "@fun(kind,value)" texts together with the record it fills. Accepted
 * texts go through a parameterised table that compares the resulting calls, and malformed ones
 * through a loop that expects 0 instead of 1. The remaining tests look at what the record derives
 * from its calls: flags, values, and the placeholders it appends to a string. The parser
 * lower-cases the string it is given, so the tests hand it a modifiable string and a new record
 * for each parse.
 */
#include "model/CFunCallParser.h"
#include "model/CFunCallRecord.h"

#include <gtest/gtest.h>

namespace call_expression_test {

using Call = CFunCallRecord::Call;

struct ValidCase {
    std::wstring text;
    std::vector<Call> calls;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing parameter.
// Each wide character is narrowed to a char, so the output is readable for ASCII texts such as
// those in the table.
void PrintTo(const ValidCase& c, std::ostream* out)
{
    *out << std::string(c.text.begin(), c.text.end());
}

class ValidCallExpression : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidCallExpression, Parses)
{
    // A copy is needed because GetParam() returns a const case while the parser rewrites its
    // argument.
    std::wstring text = GetParam().text;
    CFunCallRecord record;
    EXPECT_EQ(CFunCallParser::ParseCallExpression(text, record), 1);
    EXPECT_EQ(record.calls, GetParam().calls);
    EXPECT_EQ(record.GetCallCount(), GetParam().calls.size());
}

// The rows pin the kind numbers: ft_show 1, ft_create 2, ft_img 3, ft_bgcolor 4, ft_txt 5.
// Whitespace is accepted around calls, before "(", before "," and before ")". A line break inside
// a kind is dropped, so "ft_\r\nimg" still gives 3, and an empty value is a valid call.
INSTANTIATE_TEST_SUITE_P(Table, ValidCallExpression, ::testing::Values(
    ValidCase{L"@fun(ft_show,price)@fun(ft_img,photo)", {{1, L"price"}, {3, L"photo"}}},
    ValidCase{L"@FUN(FT_TXT,Title)", {{5, L"title"}}},
    ValidCase{L"@fun (ft_show ,name )", {{1, L"name"}}},
    ValidCase{L"@fun(ft_show,)", {{1, L""}}},
    ValidCase{L"@fun(ft_create,list_1)", {{2, L"list_1"}}},
    ValidCase{L"@fun(ft_bgcolor,c0)", {{4, L"c0"}}},
    ValidCase{L"  @fun(ft_show,a) \t @fun(ft_txt,b)  ", {{1, L"a"}, {5, L"b"}}},
    ValidCase{L"@fun(ft_show,a)\r\n@fun(ft_\r\nimg,b)", {{1, L"a"}, {3, L"b"}}},
    ValidCase{L"@fun\t(ft_img\t,x\t)", {{3, L"x"}}}));

TEST(CallExpression, MalformedTextsAreRefused)
{
    // Blanks after "(" or "," are refused, although the table accepts them before those signs. A
    // sound first call does not rescue the text: "@fun(ft_show,a) @" fails for its tail.
    const std::wstring malformed[] = {
        L"",
        L"   ",
        L"price",
        L"@fun( ft_show,name)",
        L"@fun(ft_link,name)",
        L"@fun(ft_show,na-me)",
        L"@fun(ft_show,名称)",
        L"@fun(ft_show,a",
        L"@fun(ft_show",
        L"@fun",
        L"@",
        L"@@fun(ft_show,a)",
        L"@fn(ft_show,a)",
        L"@fun(ft_show,a)b",
        L"@fun(ft_show,a))",
        L"@fun((ft_show,a)",
        L"@fun(ft_show,a,b)",
        L"@fun(,a)",
        L"@fun(ft_show,a) x",
        L"@fun(ft_show,a) @",
        L"@fun (ft_show, a)",
        L"@fun(ft_show,a  ",
        L"@fun(ft_show  ",
    };
    for (const std::wstring& original : malformed) {
        std::wstring text = original;
        CFunCallRecord record;
        EXPECT_EQ(CFunCallParser::ParseCallExpression(text, record), 0) << std::string(original.begin(), original.end());
    }
}

TEST(CallExpression, LowerCasesTheTextAndKeepsCallsBeforeAFault)
{
    // The third call has an unknown kind, so the result is 0, yet the two calls before it stay in
    // the record and the whole text is lower-cased. A caller that gets 0 must therefore not assume
    // an empty record.
    std::wstring text = L"@FUN(FT_SHOW,A)@FUN(FT_TXT,B)@FUN(FT_LINK,C)";
    CFunCallRecord record;
    EXPECT_EQ(CFunCallParser::ParseCallExpression(text, record), 0);
    EXPECT_EQ(text, L"@fun(ft_show,a)@fun(ft_txt,b)@fun(ft_link,c)");
    EXPECT_EQ(record.calls, (std::vector<Call>{{1, L"a"}, {5, L"b"}}));
}

TEST(CallExpression, KindsDeriveTheRecordsFields)
{
    CFunCallRecord record;
    // The ft_bgcolor value b lands in showValues beside the ft_show value a, while a repeated
    // ft_img replaces the earlier image value.
    std::wstring text = L"@fun(ft_show,a)@fun(ft_bgcolor,b)@fun(ft_img,p1)@fun(ft_img,p2)@fun(ft_txt,t)@fun(ft_create,c)";
    ASSERT_EQ(CFunCallParser::ParseCallExpression(text, record), 1);
    EXPECT_EQ(record.hasShow, 1);
    EXPECT_EQ(record.hasImage, 1);
    EXPECT_EQ(record.hasText, 1);
    EXPECT_EQ(record.showValues, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(record.imageValue, L"p2") << "the last image call wins";
    EXPECT_EQ(record.textValue, L"t");
    EXPECT_EQ(record.GetCallCount(), 6u);

    // The separating space depends on the target: "box" gets one before the first placeholder, an
    // empty string does not.
    std::wstring css = L"box";
    record.AppendShowPlaceholders(css);
    EXPECT_EQ(css, L"box @{a} @{b}");
    std::wstring first;
    record.AppendShowPlaceholders(first);
    EXPECT_EQ(first, L"@{a} @{b}");
    std::wstring html;
    record.AppendTextPlaceholder(html);
    record.AppendImagePlaceholder(html);
    EXPECT_EQ(html, L"@{t}@{p2}");

    CFunCallRecord copy = record;
    EXPECT_EQ(copy.calls, record.calls);
    EXPECT_EQ(copy.showValues, record.showValues);

    CFunCallRecord empty;
    std::wstring none;
    empty.AppendShowPlaceholders(none);
    EXPECT_EQ(none, L"");
    EXPECT_EQ(empty.GetCallCount(), 0u);
    EXPECT_EQ(empty.hasShow + empty.hasImage + empty.hasText, 0);
}

TEST(CallExpression, AddKeepsCallsOfAnyKindInOrder)
{
    CFunCallRecord record;
    record.Add(kFunCallCreate, L"c");
    record.Add(kFunCallShow, L"s");
    EXPECT_EQ(record.calls, (std::vector<Call>{{2, L"c"}, {1, L"s"}}));
    EXPECT_EQ(record.hasShow, 1);
    EXPECT_EQ(record.hasImage, 0);
}

}
