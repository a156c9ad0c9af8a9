/*
 * Pins the lookup tables between numeric codes and display names, the check of a text against a
 * field type, and the grouping of element kinds. Codes outside a table do not fail but give that
 * table's fallback, which may be a word such as "HTML" or "DIV" or an empty string, so the tests
 * include such codes on purpose.
 */
#include "model/helpers/Catalogues.h"

#include <gtest/gtest.h>

TEST(Catalogues, DataFieldTypes)
{
    EXPECT_EQ(DataFieldTypeName(8), L"文本提取图片");
    EXPECT_EQ(DataFieldTypeName(11), L"未知");
    EXPECT_EQ(DataFieldTypeName(-1), L"未知");
    // Surrounding blanks are ignored. Unrecognised text such as "abc" gives 1, the same code as
    // 字符串, so a result of 1 does not prove that the name was known.
    EXPECT_EQ(ParseDataFieldType(L" 日期 "), 2);
    EXPECT_EQ(ParseDataFieldType(L"统计"), 10);
    EXPECT_EQ(ParseDataFieldType(L"字符串"), 1);
    EXPECT_EQ(ParseDataFieldType(L"abc"), 1);
    // Codes 0 to 10 must survive the trip to a name and back, which also requires their names to
    // be distinct.
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(ParseDataFieldType(DataFieldTypeName(code)), code);
}

TEST(Catalogues, CheckValueOfFieldType)
{
    // The message is filled in even for texts that pass, as "-12" with type 0 shows, so validity
    // must be read from the return value. It stays untouched for an empty decimal, for the date
    // words NOW and maxdate, and for the types listed here without a check (1, 6 and 42).
    // 99999999999 is refused as a number because it exceeds the 32-bit range.
    struct Case {
        int type;
        const wchar_t* text;
        bool valid;
        const wchar_t* message;  // null: left untouched
    } cases[] = {
        {4, L"TRUE", true, L"无法将\"TRUE\"转化为热门/推荐类型"},
        {5, L"否", true, L"无法将\"否\"转化为热门/推荐类型"},
        {5, L"maybe", false, L"无法将\"maybe\"转化为热门/推荐类型"},
        {9, L"锁定", true, L"无法将\"锁定\"转化为状态类型"},
        {9, L"是", false, L"无法将\"是\"转化为状态类型"},
        {0, L"1.5", false, L"无法将\"1.5\"转化为数字类型"},
        {10, L"99999999999", false, L"无法将\"99999999999\"转化为数字类型"},
        {0, L"-12", true, L"无法将\"-12\"转化为数字类型"},
        {3, L"", true, nullptr},
        {3, L"2.5", true, L"无法将\"2.5\"转化为小数类型"},
        {3, L"x", false, L"无法将\"x\"转化为小数类型"},
        {3, L"1x5", false, L"无法将\"1x5\"转化为小数类型"},
        {3, L"-3.25", true, L"无法将\"-3.25\"转化为小数类型"},
        {2, L"NOW", true, nullptr},
        {2, L" maxdate", true, nullptr},
        {2, L"2021-3-3", true, L"无法将\"2021-3-3\"转化为日期类型"},
        {2, L"someday", false, L"无法将\"someday\"转化为日期类型"},
        {1, L"anything", true, nullptr},
        {6, L"a.png", true, nullptr},
        {42, L"x", true, nullptr},
    };
    for (const Case& c : cases) {
        std::wstring message = L"untouched";
        EXPECT_EQ(CheckValueOfFieldType(c.type, c.text, message), c.valid) << c.type << L" " << c.text;
        EXPECT_EQ(message, c.message ? c.message : L"untouched") << c.type << L" " << c.text;
    }
}

TEST(Catalogues, NameTables)
{
    EXPECT_EQ(ValueSourceName(2), L"QueryString");
    EXPECT_EQ(ValueSourceName(0), L"NONE");
    EXPECT_EQ(ProjectKindName(1), L"ASPNET + SQLServer(2005+)");
    EXPECT_EQ(ProjectKindName(2), L"PHP + MYSQL(5.0+)");
    EXPECT_EQ(ProjectKindName(7), L"HTML");
    EXPECT_EQ(ProjectPageExt(1), L"aspx");
    EXPECT_EQ(ProjectPageExt(0), L"html");
    EXPECT_EQ(GetServerLangOfProjectKind(2), 2);
    EXPECT_EQ(GetServerLangOfProjectKind(3), 0);
    EXPECT_EQ(ElementKindTag(13), L"DIV");
    EXPECT_EQ(ElementKindTag(8), L"Input");
    EXPECT_EQ(ElementKindTag(0), L"IMG");
    EXPECT_EQ(ElementKindTag(25), L"FORM");
    EXPECT_EQ(ElementKindTag(99), L"DIV");
    EXPECT_EQ(InputTypeName(9), L"PassWord");
    EXPECT_EQ(InputTypeName(3), L"");
    EXPECT_EQ(EventMethodName(2), L"LOAD");
    EXPECT_EQ(EventMethodName(3), L"");
    EXPECT_EQ(PluginGroupName(3), L"模板组件");
    EXPECT_EQ(PluginGroupName(4), L"");
}

TEST(Catalogues, KindGroups)
{
    std::wstring inlineKinds, holders;
    // The range runs past both ends of the known kinds on purpose. An unlisted kind such as 99 is
    // tagged DIV, so one that slipped into a group would show up as an extra "DIV " in the string.
    for (int kind = -1; kind <= 30; ++kind) {
        if (IsInlineTextKind(kind))
            inlineKinds += ElementKindTag(kind) + L" ";
        if (IsTextHolderKind(kind))
            holders += ElementKindTag(kind) + L" ";
    }
    EXPECT_EQ(inlineKinds, L"I B S SPAN EM LABEL ");
    EXPECT_EQ(holders, L"DIV A I B S SPAN EM LABEL LI DD DT ");
}
