/*
 * Checks the rules behind a query's conditions: which operators a column type offers, how an
 * operator is stored and shown, how a condition reads in the list, whether its value suits the
 * column, and how its parameter is named. The functions work on plain values and SQLWhere records,
 * so the tests share no state and need no database. CheckWhereValue also changes the record it is
 * given, which its test checks along with the verdict.
 */
#include "dynamic/QueryConditions.h"

#include <gtest/gtest.h>

#include "model/helpers/Catalogues.h"

TEST(QueryConditions, OperatorsFollowTheColumnType)
{
    // Vectors are compared element by element, so the order in which the operators are offered is
    // checked as well.
    const std::vector<std::wstring> numeric = {L"=", L">", L"<", L"<=", L">=", L"<>", L"IS NULL", L"IS Not NULL"};
    const std::vector<std::wstring> text = {L"=", L"<>", L"Like", L"IS NULL", L"IS Not NULL"};
    const std::vector<std::wstring> flag = {L"="};
    const struct {
        int type;
        // A reference to one of the three lists above, which therefore have to outlive the table.
        const std::vector<std::wstring>& offered;
    } cases[] = {
        {kFieldNumber, numeric}, {kFieldDate, numeric},     {kFieldDecimal, numeric},   {kFieldCount, numeric},
        {kFieldString, text},    {kFieldImage, text},       {kFieldText, text},         {kFieldTextImage, text},
        {kFieldRecommended, flag}, {kFieldPopular, flag},   {kFieldState, flag},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhereOperatorsOfType(c.type), c.offered) << c.type;
    // A type outside the table gets the short list of equality and the two null tests.
    EXPECT_EQ(WhereOperatorsOfType(42), (std::vector<std::wstring>{L"=", L"IS NULL", L"IS Not NULL"}));

    // Every offered text maps to its code and back to the shown text.
    const struct {
        const wchar_t* offered;
        int code;
        const wchar_t* shown;
    } codes[] = {{L"=", 0, L"="},        {L">", 1, L">"},       {L"<", 2, L"<"},
                 {L">=", 3, L">="},      {L"<=", 4, L"<="},     {L"<>", 5, L"!="},
                 {L"Like", 6, L"Like"},  {L"IS NULL", 7, L"IS NULL"}, {L"IS Not NULL", 8, L"IS NOT NULL"},
                 {L"between", 0, L"="}};
    // A code is not a position in the offered list: "<=" stands fourth there, at index 3, but has
    // code 4, while ">=" has code 3. The shown text may differ too, as "<>" becomes 5 and comes
    // back as "!=". An unknown operator such as "between" falls back to code 0, which is "=".
    for (const auto& c : codes) {
        EXPECT_EQ(WhereOperatorCode(c.offered), c.code) << c.offered;
        EXPECT_EQ(WhereOperatorText(c.code), c.shown) << c.offered;
    }
}

TEST(QueryConditions, ExpressionAndValueAsTheListShowsThem)
{
    // No source and no parameter name are set: the value then counts as a literal and is shown as
    // typed, and the parameter takes the column's name.
    SQLWhere literal{.column = L"title", .op = WhereOperator::Like, .value = L"a%"};
    EXPECT_EQ(WhereExpression(literal), L"title Like @title");
    EXPECT_EQ(WhereValueDisplay(literal), L"a%");
    // With a form source the value is the name of the form field, so the list shows where it comes
    // from: Form("h").
    SQLWhere form{.column = L"hits", .source = WhereSource::Form, .op = WhereOperator::NotEqual, .value = L"h"};
    EXPECT_EQ(WhereExpression(form), L"hits != @hits");
    EXPECT_EQ(WhereValueDisplay(form), L"Form(\"h\")");
    // A null test compares with nothing, so the expression has no parameter and the value column
    // stays empty.
    SQLWhere null{.column = L"body", .op = WhereOperator::IsNull};
    EXPECT_EQ(WhereExpression(null), L"body IS NULL");
    EXPECT_EQ(WhereValueDisplay(null), L"");
}

TEST(QueryConditions, DefaultValueIsCheckedByColumnType)
{
    // Which text is checked depends on the source. With None the value itself must fit the column
    // type; with a form or query string the value is only a field name, so "d" passes for a date
    // column and the default is checked. An empty default passes there. String columns accept any
    // characters, quotes included.
    const struct {
        int type;
        int source;
        const wchar_t* value;
        const wchar_t* defaultValue;
        const wchar_t* message;  // null: passes
    } cases[] = {
        {kFieldDate, WhereSource::Form, L"d", L"NOW", nullptr},
        {kFieldDate, WhereSource::Form, L"d", L"2015-13-40", L"无法将\"2015-13-40\"转化为日期类型"},
        {kFieldDate, WhereSource::None, L"2015-13-40", L"", L"无法将\"2015-13-40\"转化为日期类型"},
        {kFieldRecommended, WhereSource::None, L"是", L"", nullptr},
        {kFieldRecommended, WhereSource::None, L"maybe", L"", L"无法将\"maybe\"转化为热门/推荐类型"},
        {kFieldNumber, WhereSource::QueryString, L"n", L"12a", L"无法将\"12a\"转化为数字类型"},
        {kFieldDecimal, WhereSource::None, L"-1.5", L"", nullptr},
        {kFieldState, WhereSource::None, L"锁定", L"", nullptr},
        {kFieldState, WhereSource::None, L"x", L"", L"无法将\"x\"转化为状态类型"},
        {kFieldString, WhereSource::None, L"x' OR '1'='1", L"", nullptr},
        {kFieldNumber, WhereSource::Form, L"n", L"", nullptr},
    };
    for (const auto& c : cases) {
        SQLWhere where{.column = L"c", .source = c.source, .value = c.value, .defaultValue = c.defaultValue,
                       .columnType = c.type};
        std::wstring message;
        EXPECT_EQ(CheckWhereValue(where, message), c.message == nullptr) << c.value << " " << c.defaultValue;
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
        // A literal is also copied into the default value. This holds for refused rows such as
        // "maybe" too, so a caller must not take the record as unchanged after a failure.
        if (c.source == WhereSource::None) {
            EXPECT_EQ(where.defaultValue, c.value);
        }
    }
}

TEST(QueryConditions, ParameterNamesNeverRepeat)
{
    std::vector<SQLWhere> list;
    EXPECT_EQ(NewWhereParamName(list, L"title"), L"title");
    list.push_back({.column = L"title", .parameterName = L"title"});
    EXPECT_EQ(NewWhereParamName(list, L"title"), L"title1");
    list.push_back({.column = L"title", .parameterName = L"title1"});
    // A stored condition without a name holds its column's name.
    list.push_back({.column = L"title2"});
    // "title" and "title1" are taken by name, and "title2" by the unnamed condition on that
    // column, so the first free number is 3.
    EXPECT_EQ(NewWhereParamName(list, L"title"), L"title3");
    // Names are compared with their case, so "Title" does not clash with "title" and needs no
    // number.
    EXPECT_EQ(NewWhereParamName(list, L"Title"), L"Title");
}
