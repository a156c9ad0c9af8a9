// The texts the design view shows of database values: markup of text
// columns, the text forms of other values and the one-line preview cut.
#include "dynamic/BindingPreviewRows.h"
#include "model/helpers/Catalogues.h"
#include "store/CDataFieldInfo.h"

#include <gtest/gtest.h>

namespace binding_preview_rows_test {

CDataFieldInfo Column(int type)
{
    CDataFieldInfo column;
    column.name = L"c";
    column.type = type;
    return column;
}

TEST(BindingPreviewRowsTest, ValuesBecomeTheTextsTheDesignViewShows)
{
    // Only the text column has its markup removed; the string column serves as the contrast, with
    // the same kind of value coming back unchanged.
    const CDataFieldInfo text = Column(kFieldText);
    const CDataFieldInfo string = Column(kFieldString);
    const CDataFieldInfo number = Column(kFieldNumber);
    struct Case {
        const char* what;
        SQLValue value;
        const CDataFieldInfo* column;
        std::wstring expected;
    };
    // In "a<b<c>d" the tag opens at the first "<" and ends at the first ">", so "<b<c>" goes and
    // "ad" stays. In "x<a </p> b>y" the bracket of the paragraph end does not count, so the tag
    // runs on to the one after b.
    const Case cases[] = {
        {"paragraphs end lines", SQLValue(std::wstring(L"<p>a</p><p>b</p>")), &text, L"a\r\nb\r\n"},
        {"a lone less-than is text", SQLValue(std::wstring(L"x < y")), &text, L"x < y"},
        {"an empty pair of brackets is text", SQLValue(std::wstring(L"a<>b")), &text, L"a<>b"},
        {"tags nest to the first close", SQLValue(std::wstring(L"a<b<c>d")), &text, L"ad"},
        {"a paragraph end inside a tag does not close it", SQLValue(std::wstring(L"x<a </p> b>y")), &text, L"xy"},
        {"an unclosed tag leaves the rest, paragraph ends replaced", SQLValue(std::wstring(L"a<b</p>c")), &text,
         L"a<b\r\nc"},
        {"characters outside GBK stay", SQLValue(std::wstring(L"<b>😀 中文</b>")), &text, L"😀 中文"},
        {"other columns keep their markup", SQLValue(std::wstring(L"<p>a</p>")), &string, L"<p>a</p>"},
        {"numbers take the library's text", SQLValue(std::int64_t(-42)), &number, L"-42"},
        {"decimals read back the same", SQLValue(2.5), &number, L"2.5"},
        {"NULL is empty", SQLValue(), &text, L""},
        {"no column is empty", SQLValue(std::wstring(L"x")), nullptr, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataValueToText(&c.value, c.column), c.expected) << c.what;
    // A null value pointer gives the same empty text as a NULL value.
    EXPECT_EQ(DataValueToText(nullptr, &text), L"");
}

TEST(BindingPreviewRowsTest, AHugeTagInAHugeValueIsStrippedWithoutRecursion)
{
    // One tag of 200,002 characters sits between two runs of 400,000, long enough to exhaust the
    // stack if each character cost a call.
    std::wstring value(400'000, L'a');
    value += L"<" + std::wstring(200'000, L'x') + L">";
    value += std::wstring(400'000, L'b') + L"</p>";
    const CDataFieldInfo text = Column(kFieldText);
    const SQLValue held(value);
    const std::wstring out = DataValueToText(&held, &text);
    // 400,000 a's, 400,000 b's and the two characters that replace the paragraph end.
    EXPECT_EQ(out.size(), 800'002u);
    // Index 399,999 is the last a and the next is the first b, so nothing of the tag is left
    // between them.
    EXPECT_EQ(out.substr(399'999, 2), L"ab");
    EXPECT_EQ(out.substr(out.size() - 2), L"\r\n");
}

TEST(BindingPreviewRowsTest, PreviewTextsAreOneLineOfAtMostTwoHundredCharacters)
{
    const std::wstring exact(200, L'字');
    struct Case {
        std::wstring text;
        std::wstring expected;
    };
    // Line breaks go before the length is measured: 100 + 2 + 100 characters become 200 and are
    // not cut. The dots come on top of the 200, so a cut text has 203 characters.
    const Case cases[] = {
        {exact, exact},
        {exact + L"x", exact + L"..."},
        {L"a\r\nb\nc\rd", L"abcd"},
        {std::wstring(100, L'a') + L"\r\n" + std::wstring(100, L'b'), std::wstring(100, L'a') + std::wstring(100, L'b')},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipPreviewText(c.text), c.expected);
}

}
