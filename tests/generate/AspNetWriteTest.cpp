// The ASP.NET writer's type table, names and the SQL and parameter texts of
// the data-access classes.
#include "generate/CAspNetWrite.h"

#include "support/SiteFixture.h"
#include "model/SQLScript.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace asp_net_write_test {

// By default a field is editable and has length 0, so tests name these only where they matter.
CDataFieldInfo Field(const wchar_t* name, int type, int length = 0, int editable = 1)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.editable = editable;
    return field;
}

// The parameter name is set to the column name, which is why a condition on hits shows up as
// m_hits in the expected signatures.
SQLWhere Where(const wchar_t* column, int source, int op, const wchar_t* value, int type)
{
    SQLWhere item;
    item.column = column;
    item.source = source;
    item.op = op;
    item.value = value;
    item.columnType = type;
    item.parameterName = column;
    return item;
}

// Takes a plain function pointer, so only lambdas without captures can be passed. The "no error"
// result differs from both expected messages, so a call that fails to throw is noticed.
std::string ErrorOf(void (*call)())
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// The fields of a news table, by name, plus "id".
struct NewsContext {
    // The map holds pointers into the fields vector, which is already filled because member
    // initializers run before this body. Adding to fields later could move the elements and leave
    // the pointers dangling, and a copied NewsContext would still point at the fields of the
    // original.
    NewsContext()
    {
        for (CDataFieldInfo& field : fields)
            context.fieldsByName[field.name] = &field;
        // The fields vector has no id, so this call supplies the entry that lets the condition on
        // id below resolve to an int parameter.
        writer.AddIdField(context.fieldsByName);
    }
    std::vector<CDataFieldInfo> fields = {Field(L"title", 1, 50), Field(L"hits", 0), Field(L"hot", 5),
                                          Field(L"status", 9), Field(L"added", 2), Field(L"body", 7)};
    // The type, name and parameter functions tested here work without a project, so a null one is
    // enough.
    CAspNetWrite writer{nullptr};
    TableCodeContext context;
};

TEST(AspNetWrite, FieldTypeTable)
{
    struct Row {
        int code;
        int length;
        const char* type;
        const char* defaultValue;
        const char* converter;
        const char* dbType;
    };
    // Only code 1 takes its size from the field: length 50 gives "String, 50". Codes 6 and 8 have
    // fixed sizes, so lengths 9 and 3 still give 60 and 180, and code 7 has no size at all.
    const Row rows[] = {
        {0, 0, "int", "0", "ToInt", "Int32"},
        {1, 50, "string", "string.Empty", "ToString", "String, 50"},
        {2, 0, "DateTime", "DateTime.MinValue", "ToDateTime", "DateTime"},
        {3, 0, "double", "0.0", "ToDouble", "Double"},
        {4, 0, "int", "0", "ToInt", "Int16"},
        {5, 0, "int", "0", "ToInt", "Int16"},
        {6, 9, "string", "string.Empty", "ToString", "String, 60"},
        {7, 9, "string", "string.Empty", "ToString", "String"},
        {8, 3, "string", "string.Empty", "ToString", "String, 180"},
        {9, 0, "int", "0", "ToInt", "Int16"},
        {10, 0, "int", "0", "ToInt", "Int32"},
    };
    CAspNetWrite writer(nullptr);
    for (const Row& row : rows) {
        EXPECT_EQ(os::ToUtf8(writer.GetTypeName(row.code)), row.type) << row.code;
        EXPECT_EQ(os::ToUtf8(CAspNetWrite::DefaultValueOf(row.code)), row.defaultValue) << row.code;
        EXPECT_EQ(os::ToUtf8(CAspNetWrite::ConverterName(row.code)), row.converter) << row.code;
        EXPECT_EQ(os::ToUtf8(CAspNetWrite::DbTypeOf(Field(L"f", row.code, row.length))), row.dbType) << row.code;
    }
    // Codes on either side of the range 0 to 10 must throw and not fall back to a default.
    // DbTypeOf has a message of its own, which tells its failure apart from that of the other
    // three.
    EXPECT_EQ(ErrorOf([] { CAspNetWrite::CSharpTypeName(11); }), "无法找到类型");
    EXPECT_EQ(ErrorOf([] { CAspNetWrite::DefaultValueOf(11); }), "无法找到类型");
    EXPECT_EQ(ErrorOf([] { CAspNetWrite::ConverterName(-1); }), "无法找到类型");
    EXPECT_EQ(ErrorOf([] { CAspNetWrite::DbTypeOf(Field(L"f", 11)); }), "无效类型");
}

TEST(AspNetWrite, NamesOfClassesBindingsElementsAndTemplates)
{
    EXPECT_EQ(CAspNetWrite::ClassNameOf(L"news"), L"News");
    // Binding ids are cut to six characters and put in upper case; an id shorter than that is used
    // whole.
    EXPECT_EQ(CAspNetWrite::BindingShortId(L"a1b2c3d4e5"), L"A1B2C3");
    EXPECT_EQ(CAspNetWrite::BindingShortId(L"ab"), L"AB");
    // Element ids are cut to ten characters and keep their case, whereas template keys of the same
    // length are put in upper case.
    EXPECT_EQ(CAspNetWrite::ElementShortId(L"aBcDeFgHiJkL"), L"aBcDeFgHiJ");
    EXPECT_EQ(CAspNetWrite::TemplateKey(L"abcdef0123456789"), L"ABCDEF0123");
    EXPECT_EQ(CAspNetWrite::EscapeLiteral(L"plain 标题"), L"plain 标题");
    EXPECT_EQ(CAspNetWrite::EscapeLiteral(L"a\"b\\c"), L"a\\\"b\\\\c");
}

TEST(AspNetWrite, UpdateAndInsertLeaveOutCountAndNonEditableFields)
{
    struct Case {
        std::vector<CDataFieldInfo> fields;
        const wchar_t* update;
        const wchar_t* insert;
    };
    // In the first case b is dropped for its type 10, in the second c is dropped for editable 0.
    // The dropped field comes last in both, so a comma written before the check would be left at
    // the end of the list.
    const Case cases[] = {
        {{Field(L"a", 1, 20), Field(L"b", 10)}, L"UPDATE [t] SET [a] = @a WHERE ID = @ID", L"Insert [t] ([a])VALUES(@a)"},
        {{Field(L"a", 1, 20), Field(L"n", 0), Field(L"c", 1, 5, 0)}, L"UPDATE [t] SET [a] = @a,[n] = @n WHERE ID = @ID",
         L"Insert [t] ([a],[n])VALUES(@a,@n)"},
    };
    for (const Case& c : cases) {
        CDataTableInfo table;
        table.name = L"t";
        table.fields = c.fields;
        std::wstring updatePars;
        std::wstring insertPars;
        EXPECT_EQ(CAspNetWrite::BuildUpdateSql(table, updatePars), c.update);
        EXPECT_EQ(CAspNetWrite::BuildInsertSql(table, insertPars), c.insert);
    }
    // The parameter texts are compared only for the second case, with fresh strings, and the
    // golden holds the update block followed by the insert block.
    CDataTableInfo table;
    table.name = L"t";
    table.fields = cases[1].fields;
    std::wstring updatePars;
    std::wstring insertPars;
    CAspNetWrite::BuildUpdateSql(table, updatePars);
    CAspNetWrite::BuildInsertSql(table, insertPars);
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_update_insert_pars.txt", os::ToUtf8(updatePars + insertPars)));
}

TEST(AspNetWrite, QueryParametersOfRequestAndConstantConditions)
{
    NewsContext news;
    SQLScript script;
    script.tableName = L"news";
    script.pagingEnabled = 1;
    // Only conditions fed by the request become method parameters: hits, body and id. The
    // constants with source None add none, gone is skipped because the context has no such field,
    // and the IsNull test on title needs no value.
    script.where = {
        Where(L"hits", WhereSource::QueryString, WhereOperator::Greater, L"Get", 0),
        Where(L"title", WhereSource::None, WhereOperator::Equal, L"ABC", 1),
        Where(L"body", WhereSource::Form, WhereOperator::Like, L"q", 7),
        Where(L"title", WhereSource::None, WhereOperator::Like, L"say \"hi\" \\", 1),
        Where(L"added", WhereSource::None, WhereOperator::Less, L"NOW", 2),
        Where(L"hot", WhereSource::None, WhereOperator::Equal, L"否", 5),
        Where(L"status", WhereSource::None, WhereOperator::Equal, L"锁定", 9),
        Where(L"id", WhereSource::Session, WhereOperator::Equal, L"uid", 0),
        Where(L"gone", WhereSource::QueryString, WhereOperator::Equal, L"x", 1),
        Where(L"title", WhereSource::QueryString, WhereOperator::IsNull, L"", 1),
    };
    std::wstring args;
    // Paging puts its three parameters ahead of those of the conditions. The argument text lists
    // the same names in the same order, so a call built from it fits the signature, and it repeats
    // ref because C# demands that at the call too.
    EXPECT_EQ(news.writer.BuildBllParams(script, args, news.context),
              L"int pageID, int pageSize,ref int dataCount,int m_hits,string m_body,int m_id");
    EXPECT_EQ(args, L"pageID,pageSize,ref dataCount,m_hits,m_body,m_id");
    std::wstring parBlock;
    EXPECT_EQ(news.writer.BuildDalParams(script, parBlock, news.context),
              L"int pageID, int pageSize,ref int dataCount,int m_hits,string m_body,int m_id");
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_query_pars.txt", os::ToUtf8(parBlock)));

    // args and parBlock still hold the text from above, so the empty results show that both
    // functions clear their output instead of appending to it.
    SQLScript plain;
    EXPECT_EQ(news.writer.BuildBllParams(plain, args, news.context), L"");
    EXPECT_EQ(args, L"");
    EXPECT_EQ(news.writer.BuildDalParams(plain, parBlock, news.context), L"");
    EXPECT_EQ(parBlock, L"");
}

TEST(AspNetWrite, ConstantConditionValues)
{
    struct Case {
        const wchar_t* value;
        int type;
        int op;
        const wchar_t* literal;
    };
    // Number columns accept only text that parses within their range. For code 0, 2147483648 is
    // one above the largest int and turns into a quoted string, while -2147483648 in code 10 just
    // fits and stays bare. 1.5 is a number for code 3 but not for code 0, and "1." lacks a digit
    // after the point. Quoted text is escaped, so a quote inside the value cannot end the literal
    // in the generated class. Code 12, unknown to the type table, is treated as a string and does
    // not throw.
    const Case cases[] = {
        // Constant strings keep their case.
        {L"ABC", 1, WhereOperator::Equal, L"\"ABC\""},
        {L"ABC", 6, WhereOperator::Like, L"\"%ABC%\""},
        {L"a\"b\\", 8, WhereOperator::Equal, L"\"a\\\"b\\\\\""},
        {L"12", 0, WhereOperator::Equal, L"12"},
        {L"1.5", 3, WhereOperator::Equal, L"1.5"},
        {L"MinDate", 2, WhereOperator::Equal, L"\"1753/1/1\""},
        {L"maxdate", 2, WhereOperator::Equal, L"\"5000/1/1\""},
        {L"2020/1/2", 2, WhereOperator::Equal, L"\"2020/1/2\""},
        {L"FALSE", 4, WhereOperator::Equal, L"0"},
        {L"是", 5, WhereOperator::Equal, L"1"},
        {L"否", 9, WhereOperator::Equal, L"1"},
        {L"0", 9, WhereOperator::Equal, L"0"},
        {L"X\"", 12, WhereOperator::Equal, L"\"X\\\"\""},
        // A number column gets a number only when the text is one.
        {L"1);System.IO.File.Delete(\"x\");//", 0, WhereOperator::Equal, L"\"1);System.IO.File.Delete(\\\"x\\\");//\""},
        {L"2147483648", 0, WhereOperator::Equal, L"\"2147483648\""},
        {L"-2147483648", 10, WhereOperator::Equal, L"-2147483648"},
        {L"1.5", 0, WhereOperator::Equal, L"\"1.5\""},
        {L"1.", 3, WhereOperator::Equal, L"\"1.\""},
    };
    for (const Case& c : cases) {
        // The source is fixed to None, since a literal is built only for values that do not come
        // from the request.
        SQLWhere item = Where(L"f", WhereSource::None, c.op, c.value, c.type);
        EXPECT_EQ(CAspNetWrite::ConstantWhereValue(item), c.literal) << os::ToUtf8(c.value);
    }
}

}
