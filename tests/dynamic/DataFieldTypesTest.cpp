/*
 * Checks how data fields are turned into table columns and how names and lengths are judged. The
 * column builder is tried on both of its sources, a table's ordered fields and an editor's map.
 * The other tests run small tables of input and expected answer, where a type number can change
 * the verdict for the same name or text. No test shares state with another.
 */
#include "dynamic/DataFieldTypes.h"
#include "dynamic/DataNameRules.h"

#include <gtest/gtest.h>

TEST(DataFieldTypes, TableColumnsComeFromTheFieldsInOrder)
{
    CDataTableInfo table;
    table.fields.push_back({.name = L"a", .type = 1, .length = 20, .nullAllowed = 0});
    table.fields.push_back({.name = L"b", .type = 3, .length = 2, .nullAllowed = 1});
    std::vector<SQLTableField> columns;
    BuildTableFields(table, columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, L"a");
    EXPECT_EQ(columns[0].length, 20);
    EXPECT_EQ(columns[0].allowNull, 0);
    EXPECT_EQ(columns[1].type, 3);
    EXPECT_EQ(columns[1].allowNull, 1);

    // An editor's map gives them sorted by name.
    std::map<std::wstring, CDataFieldInfo> map{{L"z", {.name = L"z", .type = 0}}, {L"m", {.name = L"m", .type = 7}}};
    columns.clear();
    BuildTableFields(map, columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, L"m");
    EXPECT_EQ(columns[1].name, L"z");
}

TEST(DataFieldTypes, ReservedNamesExceptTheNameANamedTypeForces)
{
    // The verdict depends on the pair: hot is reserved for types 1 and 4 but allowed for type 5.
    struct Case {
        const wchar_t* name;
        int type;
        bool reserved;
    } cases[] = {
        {L"id", 0, true},        {L"sourcename", 1, true}, {L"hot", 1, true},    {L"hot", 5, false},
        {L"recommend", 4, false}, {L"status", 9, false},   {L"count", 10, false}, {L"txtimages", 8, false},
        {L"hot", 4, true},       {L"id", 5, true},         {L"title", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedFieldName(c.name, c.type), c.reserved) << c.type;
}

TEST(DataFieldTypes, LengthsAreWholeNumbersWithinTheTypesLimits)
{
    // Text that is no whole number in range counts as 0, so 5.5 does not become 5. For some types
    // the value is pulled to a limit instead: 12 with type 3 gives 8, and 30 with type 8 gives 20.
    struct Case {
        const wchar_t* text;
        int type;
        int length;
    } cases[] = {
        {L"50", 1, 50}, {L"", 1, 0},   {L"5.5", 1, 0}, {L"-5", 1, 0},          {L"12", 3, 8},
        {L"8", 3, 8},   {L"30", 8, 20}, {L"20", 8, 20}, {L"99999999999", 1, 0}, {L"300", 0, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadFieldLength(c.text, c.type), c.length) << c.type;
}

TEST(DataNameRules, AsciiNamesOnly)
{
    for (const wchar_t* name : {L"title", L"a1", L"Ab_c"})
        EXPECT_TRUE(IsDataFieldName(name));
    for (const wchar_t* name : {L"", L"a", L"1abc", L"_ab", L"新闻", L"ab-c", L"aé"})
        EXPECT_FALSE(IsDataFieldName(name));
    // A database name needs four characters, so _abc passes and abc fails, and it may start with a
    // digit or underscore, which a field name may not.
    for (const wchar_t* name : {L"shop_2024", L"1234", L"_abc"})
        EXPECT_TRUE(IsDatabaseName(name));
    for (const wchar_t* name : {L"abc", L"ab-cd", L"新闻数据库", L"", L"abcé"})
        EXPECT_FALSE(IsDatabaseName(name));
}
