// The library's contract, run against the private MariaDB server and, as
// text only, in the SQL Server dialect, which cannot connect here.
#include "storelink/CDataSQL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "platform/os/CodePage.h"
#include "storelink/CSqlServerDataSQL.h"
#include "support/MariaDbServer.h"

namespace data_sql_contract_test {

using SQLPtr = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;
using RowsPtr = std::unique_ptr<SQLRows, void (*)(SQLRows*)>;

// Ties the instance to DeleteSQL, so it goes back through the library and not through a plain
// delete.
SQLPtr MakeSQL(std::int32_t sqlType)
{
    return SQLPtr(CDataSQL::GetInstance(sqlType), &CDataSQL::DeleteSQL);
}

// Serves as the deleter of RowsPtr, so that result rows are released by the library that made
// them.
void FreeRows(SQLRows* rows)
{
    CDataSQL::DeleteTable(rows);
}

// Converts to UTF-8 because the test messages are narrow streams.
std::string Error(const CDataSQL& sql)
{
    return os::ToUtf8(sql.GetErrorMsg(L""));
}

// One column of every type code, as the column editor names them.
std::vector<SQLTableField> AllTypeFields()
{
    return {{L"num", 0, 0, L"", 1},        {L"title", 1, 50, L"", 1},  {L"created", 2, 0, L"", 1},
            {L"price", 3, 2, L"", 1},      {L"Recommend", 4, 0, L"", 1}, {L"Hot", 5, 0, L"", 1},
            {L"pic", 6, 0, L"", 1},        {L"body", 7, 0, L"", 1},    {L"TxtImages", 8, 3, L"", 1},
            {L"Status", 9, 0, L"", 0},     {L"Count", 10, 0, L"", 1}};
}

// Quotes, a backslash, LIKE's wildcards, CJK text, NULL and a value shaped
// like an injection.
constexpr const char* kFixtureRows = R"sql(
INSERT INTO `news` (`num`, `title`, `created`, `price`, `Recommend`, `Hot`, `Status`, `body`) VALUES
 (1, 'O''Brien', '2020-01-01', 1.50, 1, 0, 1, 'first'),
 (2, 'back\\slash', '2021-06-30 12:00:00', 2.25, 0, 1, 1, NULL),
 (3, '50%', '2022-01-01', 3.00, 0, 1, 0, NULL),
 (4, 'a_b', NULL, NULL, 1, 0, 1, NULL),
 (5, '中文标题', '2023-03-03', 5.75, 0, 0, 1, '正文'),
 (6, NULL, '2024-01-01', 6.00, 0, 1, 1, NULL),
 (7, 'x'' OR ''1''=''1', '2024-02-02', 7.00, 0, 0, 1, NULL))sql";

// One parameter of the suite: sqlType picks the CDataSQL instance, and name ends up in the test's
// name and in failure output.
struct Dialect {
    const char* name;
    std::int32_t sqlType;
};

// Runs each test once per dialect. Only the MySql dialect has a server and a connection; for the
// other, server_ stays null, so a test has to ask Executes() before it touches server_.
class DataSQLContractTest : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        sql_ = MakeSQL(GetParam().sqlType);
        if (!Executes())
            return;
        server_ = tavrotest::MariaDbServer::Shared();
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
        // Each test gets a new database, so tables and rows left by one test cannot reach another.
        database_ = server_->NewDatabase();
        databaseToMake_ = database_ + L"_made";
        ASSERT_EQ(sql_->Connection(server_->Server(), database_, server_->User(), server_->Password(), 1), 1)
            << Error(*sql_);
    }

    bool Executes() const { return GetParam().sqlType == SQLType::MySql; }

    // An executing dialect succeeds; the other fills the text and says the
    // server is out of reach.
    void ExpectOutcome(int result, const char* what)
    {
        if (Executes()) {
            EXPECT_EQ(result, 1) << what << ": " << Error(*sql_);
            // A success must also leave the error text empty, so that a message from an earlier
            // failure does not linger.
            EXPECT_EQ(sql_->GetErrorMsg(L""), L"") << what;
        } else {
            EXPECT_EQ(result, 0) << what;
            EXPECT_EQ(sql_->GetErrorMsg(L""), CSqlServerDataSQL::kUnreachable) << what;
        }
    }

    // The field list has no id column and the insert gives none, so the table itself has to supply
    // it. Rows are numbered from 1 in insert order, which makes id equal to num and lets the tests
    // name rows by either. A failed assertion here ends only this helper, not the calling test.
    void CreateFixtureTable()
    {
        std::wstring statement;
        std::vector<SQLTableField> fields = AllTypeFields();
        ExpectOutcome(sql_->CreateTable(L"news", fields, statement), "CreateTable");
        if (Executes())
            ASSERT_EQ(sql_->ExecSQL(os::FromUtf8(kFixtureRows)), 1) << Error(*sql_);
    }

    // The ids of the design-time query's rows, in their order.
    std::vector<std::int64_t> QueryIds(const SQLScript& script)
    {
        const std::wstring query = sql_->GetSQLScript(script, 0, 0);
        EXPECT_FALSE(query.empty()) << Error(*sql_);
        RowsPtr rows(sql_->GetTables(query), &FreeRows);
        std::vector<std::int64_t> ids;
        // The fatal assertions of GoogleTest work only in functions returning void, so a failed
        // query is recorded by hand and the ids come back empty.
        if (!rows) {
            ADD_FAILURE() << os::ToUtf8(query) << ": " << Error(*sql_);
            return ids;
        }
        for (const SQLRow& row : *rows)
            ids.push_back(*row.at(L"id").Integer());
        return ids;
    }

    // A unique_ptr with a function pointer as deleter has no default constructor, so the deleter
    // is named here and SetUp puts in the real object.
    SQLPtr sql_{nullptr, &CDataSQL::DeleteSQL};
    tavrotest::MariaDbServer* server_ = nullptr;
    std::wstring database_;
    // This name stays in use for the dialect without a server, because SetUp returns before
    // replacing it.
    std::wstring databaseToMake_ = L"site";
};

// GoogleTest finds this function through the namespace of Dialect, so the two have to stay
// together. Without it a failure would print the parameter's raw bytes.
void PrintTo(const Dialect& dialect, std::ostream* out)
{
    *out << dialect.name;
}

// Direction 1 sorts ascending and 0 descending. The default order by num makes the expected id
// lists definite, as SQL promises no order without one.
SQLScript IdsOfNews(std::vector<SQLWhere> where, std::vector<OrderType> order = {{L"num", 1}})
{
    SQLScript script;
    script.tableName = L"news";
    script.columns = {L"id"};
    script.where = std::move(where);
    script.order = std::move(order);
    return script;
}

// Fills value and defaultValue alike and leaves source as constructed. A test for a request value
// changes source and defaultValue afterwards. type is one of the column type codes of
// AllTypeFields, such as 0 for num and 1 for title.
SQLWhere Constant(const wchar_t* column, std::int32_t op, const wchar_t* value, std::int32_t type)
{
    SQLWhere where;
    where.column = column;
    where.op = op;
    where.value = value;
    where.defaultValue = value;
    where.columnType = type;
    where.parameterName = column;
    return where;
}

// The steps build on each other: the table is created and filled, then changed, then dropped. The
// dialect without a server runs the same calls and has to produce the statement text even though
// each call reports failure.
TEST_P(DataSQLContractTest, CreatesChangesAndDropsADatabaseAndItsTables)
{
    if (Executes()) {
        // The setup dialog lists databases on a connection to "master".
        SQLPtr lister = MakeSQL(SQLType::MySql);
        // The last argument is 0 because this server need not have a database called master. With
        // 1, a missing database makes the connection fail.
        ASSERT_EQ(lister->Connection(server_->Server(), L"master", server_->User(), server_->Password(), 0), 1);
        std::vector<std::wstring>* names = nullptr;
        ASSERT_EQ(lister->GetDataBase(names), 1) << Error(*lister);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(std::count(names->begin(), names->end(), database_), 1);
        EXPECT_EQ(std::count(names->begin(), names->end(), L"mysql"), 0) << "system schemas are not offered";
        // The list was allocated by the library, so it goes back through the library as well.
        CDataSQL::DeleteVectorStrings(names);
    }
    ExpectOutcome(sql_->CreateDataBase(databaseToMake_), "CreateDataBase");
    // A hyphen in the name is refused in both dialects, and the refusal has to leave a message.
    EXPECT_EQ(sql_->CreateDataBase(L"bad-name"), 0);
    EXPECT_NE(sql_->GetErrorMsg(L""), L"");

    CreateFixtureTable();
    std::wstring statement;
    // The added column has type code 1 and length 200, which becomes a varchar. A dropped column
    // needs only its name, so its type and length are 0.
    const std::vector<DBChangeField> changes{{L"summary", DBChangeField::Add, 1, 200},
                                             {L"pic", DBChangeField::Drop, 0, 0}};
    ExpectOutcome(sql_->ChangeTableField(L"news", changes, statement), "ChangeTableField");
    EXPECT_NE(statement.find(L"summary"), std::wstring::npos);
    if (Executes()) {
        // Eleven listed fields and the id make 12 columns; adding summary and dropping pic leaves
        // 12. The next query makes sure that the change really took place.
        EXPECT_EQ(server_->QueryValue(database_, "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'news'"),
                  "12");
        EXPECT_EQ(server_->QueryValue(database_, "SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE "
                                                 "TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'summary'"),
                  "varchar");
        EXPECT_EQ(server_->QueryValue(database_, "SELECT COUNT(*) FROM `news`"), "7") << "rows kept";
    }
    // Once the table is gone, SHOW TABLES returns no row, which QueryValue gives back as nullopt.
    ExpectOutcome(sql_->DeleteTable(L"news", statement), "DeleteTable");
    if (Executes())
        EXPECT_EQ(server_->QueryValue(database_, "SHOW TABLES LIKE 'news'"), std::nullopt);
}

// Each case is a script with the ids it must select from the seven fixture rows, in order. Where
// there is no server, only the making of the query text and the error of running it can be
// checked.
TEST_P(DataSQLContractTest, EveryOperatorOrderLimitAndPageSelectsTheRightRows)
{
    CreateFixtureTable();
    using W = WhereOperator;
    // For a form source, value is the name of the request field. The query made here has no
    // request to read from, so the default 3 takes its place and row 3 is selected.
    SQLWhere formWithDefault = Constant(L"num", W::Equal, L"num", 0);
    formWithDefault.source = WhereSource::Form;
    formWithDefault.defaultValue = L"3";
    // With neither a request nor a default, the condition is dropped, not compared with an empty
    // value, so all seven rows come back.
    SQLWhere cookieWithoutDefault = Constant(L"num", W::Equal, L"num", 0);
    cookieWithoutDefault.source = WhereSource::Cookies;
    cookieWithoutDefault.defaultValue.clear();

    struct Case {
        const char* name;
        SQLScript script;
        std::vector<std::int64_t> ids;
    };
    // NULL never satisfies a comparison, which is why row 4, without a created date, is missing
    // from each date case. Flag and status columns take their display words: 否 stands for 0 in
    // Recommend and selects 2, 3, 5, 6 and 7. With two order levels, Hot descending puts 2, 3 and
    // 6 first, and num sorts within each group.
    const std::vector<Case> cases{
        {"= quote", IdsOfNews({Constant(L"title", W::Equal, L"O'Brien", 1)}), {1}},
        {"= backslash", IdsOfNews({Constant(L"title", W::Equal, L"back\\slash", 1)}), {2}},
        {"= percent", IdsOfNews({Constant(L"title", W::Equal, L"50%", 1)}), {3}},
        {"= underscore", IdsOfNews({Constant(L"title", W::Equal, L"a_b", 1)}), {4}},
        {"= CJK", IdsOfNews({Constant(L"title", W::Equal, L"中文标题", 1)}), {5}},
        {"injection matches itself", IdsOfNews({Constant(L"title", W::Equal, L"x' OR '1'='1", 1)}), {7}},
        {"injection matches nothing", IdsOfNews({Constant(L"title", W::Equal, L"y' OR '1'='1", 1)}), {}},
        {">", IdsOfNews({Constant(L"num", W::Greater, L"5", 0)}), {6, 7}},
        {"<", IdsOfNews({Constant(L"num", W::Less, L"3", 0)}), {1, 2}},
        {">=", IdsOfNews({Constant(L"num", W::GreaterOrEqual, L"6", 0)}), {6, 7}},
        {"<=", IdsOfNews({Constant(L"num", W::LessOrEqual, L"2", 0)}), {1, 2}},
        {"<>", IdsOfNews({Constant(L"num", W::NotEqual, L"1", 0)}), {2, 3, 4, 5, 6, 7}},
        {"like", IdsOfNews({Constant(L"title", W::Like, L"Brien", 1)}), {1}},
        {"like CJK", IdsOfNews({Constant(L"title", W::Like, L"标", 1)}), {5}},
        {"is null", IdsOfNews({Constant(L"title", W::IsNull, L"", 1)}), {6}},
        {"is not null", IdsOfNews({Constant(L"created", W::IsNotNull, L"", 2)}), {1, 2, 3, 5, 6, 7}},
        {"two conditions", IdsOfNews({Constant(L"num", W::Greater, L"1", 0), Constant(L"Hot", W::Equal, L"是", 5)}),
         {2, 3, 6}},
        {"flag word for 0", IdsOfNews({Constant(L"Recommend", W::Equal, L"否", 4)}), {2, 3, 5, 6, 7}},
        {"status word for 0", IdsOfNews({Constant(L"Status", W::Equal, L"锁定", 9)}), {3}},
        {"date before now", IdsOfNews({Constant(L"created", W::Less, L"Now", 2)}), {1, 2, 3, 5, 6, 7}},
        {"date after mindate", IdsOfNews({Constant(L"created", W::Greater, L"mindate", 2)}), {1, 2, 3, 5, 6, 7}},
        {"date before maxdate", IdsOfNews({Constant(L"created", W::Less, L"MAXDATE", 2)}), {1, 2, 3, 5, 6, 7}},
        {"date text", IdsOfNews({Constant(L"created", W::GreaterOrEqual, L"2023-01-01", 2)}), {5, 6, 7}},
        {"decimal", IdsOfNews({Constant(L"price", W::Equal, L"2.25", 3)}), {2}},
        {"request value takes its default", IdsOfNews({formWithDefault}), {3}},
        {"request value without default is left out", IdsOfNews({cookieWithoutDefault}), {1, 2, 3, 4, 5, 6, 7}},
        {"two order levels", IdsOfNews({}, {{L"Hot", 0}, {L"num", 1}}), {2, 3, 6, 1, 4, 5, 7}},
        {"row limit", [] { SQLScript s = IdsOfNews({}); s.rowLimit = 2; return s; }(), {1, 2}},
        {"first page", [] { SQLScript s = IdsOfNews({}); s.pagingEnabled = 1; s.pageSize = 3; return s; }(),
         {1, 2, 3}},
        {"row limit below the page", [] {
             // The smaller bound wins: a page of 5 with a row limit of 4 gives four rows.
             SQLScript s = IdsOfNews({});
             s.pagingEnabled = 1;
             s.pageSize = 5;
             s.rowLimit = 4;
             return s;
         }(), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        if (Executes()) {
            EXPECT_EQ(QueryIds(c.script), c.ids) << c.name;
        } else {
            EXPECT_FALSE(sql_->GetSQLScript(c.script, 0, 0).empty()) << c.name;
            EXPECT_EQ(sql_->GetTables(sql_->GetSQLScript(c.script, 0, 0)), nullptr) << c.name;
            EXPECT_EQ(sql_->GetErrorMsg(L""), CSqlServerDataSQL::kUnreachable) << c.name;
        }
    }
}

TEST_P(DataSQLContractTest, ResultRowsKeepNullNumbersAndText)
{
    if (!Executes()) {
        EXPECT_EQ(sql_->GetTables(L"SELECT 1"), nullptr);
        EXPECT_EQ(sql_->GetErrorMsg(L""), CSqlServerDataSQL::kUnreachable);
        return;
    }
    CreateFixtureTable();
    // num up to 2 selects one row with a body text and one whose body is NULL, so both kinds are
    // seen in the same column.
    SQLScript script = IdsOfNews({Constant(L"num", WhereOperator::LessOrEqual, L"2", 0)});
    script.columns = {L"id", L"title", L"created", L"price", L"body"};
    RowsPtr rows(sql_->GetTables(sql_->GetSQLScript(script, 0, 0)), &FreeRows);
    ASSERT_NE(rows, nullptr) << Error(*sql_);
    ASSERT_EQ(rows->size(), 2u);
    const SQLRow& first = (*rows)[0];
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first.at(L"title"), SQLValue(std::wstring(L"O'Brien")));
    // The fixture gives only a date for this row; as text it comes back with midnight added. The
    // price below keeps its trailing zero, 1.50, as the column has two decimals.
    EXPECT_EQ(first.at(L"created").ToText(), L"2020-01-01 00:00:00");
    EXPECT_EQ(first.at(L"price").ToText(), L"1.50");
    EXPECT_EQ((*rows)[1].at(L"title").ToText(), L"back\\slash");
    // IsNull is what tells NULL from an empty string, since ToText gives an empty text for both.
    EXPECT_TRUE((*rows)[1].at(L"body").IsNull());
    EXPECT_EQ((*rows)[1].at(L"body").ToText(), L"");
}

// Names cannot be passed as quoted values, so a bad one must stop the whole query: the text comes
// back empty and the reason is in GetErrorMsg. Both dialects have to refuse each case, in both
// forms of the query.
TEST_P(DataSQLContractTest, BadNamesAndCodesGiveAnEmptyTextAndAnError)
{
    struct Case {
        const char* name;
        SQLScript script;
    };
    SQLScript badTable = IdsOfNews({});
    // Contains the backtick that ends a quoted name in MariaDB. The column below uses the square
    // bracket that does the same in SQL Server.
    badTable.tableName = L"news`; DROP TABLE news; --";
    SQLScript badColumn = IdsOfNews({});
    badColumn.columns = {L"id], [x"};
    // Operator 9, source 5 and order direction 2 are codes that must be refused, not replaced by a
    // default.
    SQLScript badOperator = IdsOfNews({Constant(L"num", 9, L"1", 0)});
    SQLScript badSource = IdsOfNews({Constant(L"num", 0, L"1", 0)});
    badSource.where[0].source = 5;
    SQLScript badOrder = IdsOfNews({}, {{L"num", 2}});
    // Chinese text is accepted as a value in the operator test but not as a column name, and a
    // name may not begin with a digit either.
    SQLScript cjkColumn = IdsOfNews({Constant(L"标题", 0, L"1", 1)});
    SQLScript digitFirst = IdsOfNews({}, {{L"1num", 0}});
    for (const Case& c : {Case{"table", badTable}, Case{"column", badColumn}, Case{"operator", badOperator},
                          Case{"source", badSource}, Case{"order", badOrder}, Case{"CJK name", cjkColumn},
                          Case{"digit first", digitFirst}}) {
        for (int form : {0, 1}) {
            EXPECT_EQ(sql_->GetSQLScript(c.script, 0, form), L"") << c.name;
            EXPECT_NE(sql_->GetErrorMsg(L""), L"") << c.name;
        }
    }
    std::wstring statement;
    // The first field is valid and the second has a space in its name. The message has to name the
    // second, so that a user can find the column at fault.
    std::vector<SQLTableField> fields{{L"ok", 1, 10, L"", 1}, {L"bad type", 1, 10, L"", 1}};
    EXPECT_EQ(sql_->CreateTable(L"t", fields, statement), 0);
    EXPECT_NE(sql_->GetErrorMsg(L"").find(L"bad type"), std::wstring::npos);
    // The type codes in AllTypeFields run from 0 to 10, so 11 is the first one beyond them.
    fields = {{L"ok", 11, 0, L"", 1}};
    EXPECT_EQ(sql_->CreateTable(L"t", fields, statement), 0);
    EXPECT_NE(sql_->GetErrorMsg(L""), L"");
    // An empty query, which is what a refused script gives, yields no rows and an error of its
    // own.
    EXPECT_EQ(sql_->GetTables(L""), nullptr);
    EXPECT_NE(sql_->GetErrorMsg(L""), L"");
}

// The last argument turns each dialect's name into the end of the test name. GoogleTest allows
// only letters, digits and underscores there, so a new dialect's name must keep to them and be
// unique.
INSTANTIATE_TEST_SUITE_P(Dialects, DataSQLContractTest,
                         ::testing::Values(Dialect{"MariaDB", SQLType::MySql}, Dialect{"SqlServer", SQLType::SqlServer}),
                         [](const ::testing::TestParamInfo<Dialect>& info) { return std::string(info.param.name); });

}
