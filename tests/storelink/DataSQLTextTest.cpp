// The SQL texts of both dialects, compared with their expected texts.
#include "storelink/CDataSQL.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/os/CodePage.h"
#include "storelink/SqlStatements.h"

namespace data_sql_text_test {

using SQLPtr = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;

// No test here calls Connection on the object, so the texts are built without any server.
SQLPtr MakeSQL(std::int32_t sqlType)
{
    return SQLPtr(CDataSQL::GetInstance(sqlType), &CDataSQL::DeleteSQL);
}

// The parameters put op before source, while SQLWhere takes source before op. Both are 32-bit
// integers, so the compiler would not notice a swap, and a new caller has to follow the order
// given here.
SQLWhere Condition(const wchar_t* column, std::int32_t op, std::int32_t source, const wchar_t* value,
                   const wchar_t* defaultValue, std::int32_t type, const wchar_t* parameter)
{
    return SQLWhere{column, source, op, value, defaultValue, type, parameter};
}

// A list query over every kind of condition value, with two order levels.
SQLScript NewsScript()
{
    SQLScript script;
    script.tableName = L"news";
    // The id appears in none of the expected texts; the table is addressed by tableName alone.
    script.tableId = L"0123456789abcdef0123456789abcdef";
    script.columns = {L"id", L"title", L"created"};
    // Each row takes another path. The title needs escaping, "now" becomes a date function, and
    // Hot uses its default 否, which turns into 0. The num row has an empty default, so it is left
    // out when literal values are written but stays as a parameter. The body row compares with
    // nothing and needs no value in either form.
    script.where = {
        Condition(L"title", WhereOperator::Like, WhereSource::None, L"O'Neil \\ 50%", L"O'Neil \\ 50%", 1, L"title"),
        Condition(L"created", WhereOperator::Less, WhereSource::None, L"now", L"now", 2, L"created"),
        Condition(L"Hot", WhereOperator::Equal, WhereSource::QueryString, L"hot", L"否", 5, L"hot"),
        Condition(L"num", WhereOperator::GreaterOrEqual, WhereSource::Form, L"min", L"", 0, L"min"),
        Condition(L"body", WhereOperator::IsNotNull, WhereSource::None, L"", L"", 7, L"body"),
    };
    // The second member is the direction: 0 gives DESC and 1 gives ASC.
    script.order = {{L"Hot", 0}, {L"created", 1}};
    return script;
}

struct TextCase {
    const char* name;
    std::int32_t sqlType;
    // Takes the object as an argument, so one table can hold calls of GetSQLScript, GetWhere and
    // GetOrder for either dialect.
    std::function<std::wstring(CDataSQL&)> text;
    std::string expected;
};

TEST(DataSQLTextTest, QueryConditionAndOrderTexts)
{
    const SQLScript news = NewsScript();
    SQLScript limited = news;
    limited.rowLimit = 5;
    SQLScript paged = news;
    paged.pagingEnabled = 1;
    paged.pageSize = 20;
    SQLScript allColumns;
    allColumns.tableName = L"About";
    // The script is captured by value, so the returned function does not depend on the reference
    // parameter, which is gone once this lambda returns.
    const auto script = [](const SQLScript& s, int comparison, int generated) {
        return [s, comparison, generated](CDataSQL& sql) { return sql.GetSQLScript(s, comparison, generated); };
    };
    // Here news is captured by reference, which works because it lives until the end of the test,
    // longer than the cases that use it.
    const auto where = [&news](int generated) {
        return [&news, generated](CDataSQL& sql) { return sql.GetWhere(news.where, generated); };
    };
    const auto order = [&news](int withKeyword) {
        return [&news, withKeyword](CDataSQL& sql) { return sql.GetOrder(news.order, withKeyword); };
    };
    const std::int32_t my = SQLType::MySql;
    const std::int32_t ms = SQLType::SqlServer;
    // The pairs are the comparison and generated flags. (0,0) writes literal values and caps the
    // rows at 1000, or at the page size of 20 when paging is on. (1,0) drops the cap, and (0,1)
    // writes parameters and caps only when a row limit is set. MySQL has ? by position and LIMIT
    // at the end, SQL Server has @name and TOP after SELECT. Only MySQL doubles the backslash,
    // because there it is an escape character in strings.
    const std::vector<TextCase> cases{
        {"design (0,0)", my, script(news, 0, 0),
         "SELECT `id`, `title`, `created` FROM `news` WHERE `title` LIKE '%O''Neil \\\\ 50%%' AND `created` < NOW() "
         "AND `Hot` = 0 AND `body` IS NOT NULL ORDER BY `Hot` DESC, `created` ASC LIMIT 1000"},
        {"design (0,0)", ms, script(news, 0, 0),
         "SELECT TOP 1000 [id], [title], [created] FROM [news] WHERE [title] LIKE N'%O''Neil \\ 50%%' AND [created] < "
         "GETDATE() AND [Hot] = 0 AND [body] IS NOT NULL ORDER BY [Hot] DESC, [created] ASC"},
        {"comparison (1,0)", my, script(news, 1, 0),
         "SELECT `id`, `title`, `created` FROM `news` WHERE `title` LIKE '%O''Neil \\\\ 50%%' AND `created` < NOW() "
         "AND `Hot` = 0 AND `body` IS NOT NULL ORDER BY `Hot` DESC, `created` ASC"},
        {"comparison (1,0)", ms, script(news, 1, 0),
         "SELECT [id], [title], [created] FROM [news] WHERE [title] LIKE N'%O''Neil \\ 50%%' AND [created] < GETDATE() "
         "AND [Hot] = 0 AND [body] IS NOT NULL ORDER BY [Hot] DESC, [created] ASC"},
        {"generated (0,1)", my, script(news, 0, 1),
         "SELECT `id`, `title`, `created` FROM `news` WHERE `title` LIKE ? AND `created` < ? AND `Hot` = ? AND "
         "`num` >= ? AND `body` IS NOT NULL ORDER BY `Hot` DESC, `created` ASC"},
        {"generated (0,1)", ms, script(news, 0, 1),
         "SELECT [id], [title], [created] FROM [news] WHERE [title] LIKE @title AND [created] < @created AND [Hot] = "
         "@hot AND [num] >= @min AND [body] IS NOT NULL ORDER BY [Hot] DESC, [created] ASC"},
        {"generated row limit", my, script(limited, 0, 1),
         "SELECT `id`, `title`, `created` FROM `news` WHERE `title` LIKE ? AND `created` < ? AND `Hot` = ? AND "
         "`num` >= ? AND `body` IS NOT NULL ORDER BY `Hot` DESC, `created` ASC LIMIT 5"},
        {"generated row limit", ms, script(limited, 0, 1),
         "SELECT TOP 5 [id], [title], [created] FROM [news] WHERE [title] LIKE @title AND [created] < @created AND "
         "[Hot] = @hot AND [num] >= @min AND [body] IS NOT NULL ORDER BY [Hot] DESC, [created] ASC"},
        {"design first page", my, script(paged, 0, 0),
         "SELECT `id`, `title`, `created` FROM `news` WHERE `title` LIKE '%O''Neil \\\\ 50%%' AND `created` < NOW() "
         "AND `Hot` = 0 AND `body` IS NOT NULL ORDER BY `Hot` DESC, `created` ASC LIMIT 20"},
        {"all columns", my, script(allColumns, 0, 1), "SELECT * FROM `About`"},
        {"all columns", ms, script(allColumns, 0, 0), "SELECT TOP 1000 * FROM [About]"},
        {"where (1)", my, where(1),
         "`title` LIKE ? AND `created` < ? AND `Hot` = ? AND `num` >= ? AND `body` IS NOT NULL"},
        {"where (1)", ms, where(1),
         "[title] LIKE @title AND [created] < @created AND [Hot] = @hot AND [num] >= @min AND [body] IS NOT NULL"},
        {"where (0)", my, where(0),
         "`title` LIKE '%O''Neil \\\\ 50%%' AND `created` < NOW() AND `Hot` = 0 AND `body` IS NOT NULL"},
        {"where (0)", ms, where(0),
         "[title] LIKE N'%O''Neil \\ 50%%' AND [created] < GETDATE() AND [Hot] = 0 AND [body] IS NOT NULL"},
        {"order (0)", my, order(0), "`Hot` DESC, `created` ASC"},
        {"order (0)", ms, order(0), "[Hot] DESC, [created] ASC"},
        {"order (1)", my, order(1), "ORDER BY `Hot` DESC, `created` ASC"},
        {"empty where", my, [](CDataSQL& sql) { return sql.GetWhere({}, 1); }, ""},
        {"empty order", ms, [](CDataSQL& sql) { return sql.GetOrder({}, 1); }, ""},
    };
    for (const TextCase& c : cases) {
        SQLPtr sql = MakeSQL(c.sqlType);
        const std::wstring text = c.text(*sql);
        EXPECT_EQ(os::ToUtf8(text), c.expected) << c.name << " " << c.sqlType;
        EXPECT_EQ(sql->GetErrorMsg(L""), L"") << c.name;
        // No value in these cases contains a double quote, so one in the text would mean that a
        // name or literal was quoted in the wrong style.
        EXPECT_EQ(text.find(L'"'), std::wstring::npos) << c.name;
    }
}

TEST(DataSQLTextTest, DateWordsAndFlagWordsAtDesignTime)
{
    struct Case {
        std::int32_t type;
        const wchar_t* value;
        std::string mysql;
        std::string sqlServer;
    };
    // The words for dates and flags are matched without regard to case. "MinDate" becomes
    // 1753-01-01, the earliest day SQL Server's DATETIME can hold, while an ordinary date such as
    // 2024-5-1 passes through without being padded. Types 4 and 9 give a bare 1 or 0. Type 0 is
    // quoted like text, so 12 becomes '12'.
    for (const Case& c : {Case{2, L"MinDate", "'1753-01-01'", "N'1753-01-01'"},
                          Case{2, L"maxdate", "'5000-01-01'", "N'5000-01-01'"},
                          Case{2, L"2024-5-1", "'2024-5-1'", "N'2024-5-1'"}, Case{4, L"True", "1", "1"},
                          Case{4, L"FALSE", "0", "0"}, Case{9, L"正常", "1", "1"}, Case{9, L"0", "0", "0"},
                          Case{0, L"12", "'12'", "N'12'"}, Case{1, L"a\"b", "'a\"b'", "N'a\"b'"}}) {
        // Operator 0 is written as "=". The same text serves as value and default, so the result
        // does not depend on which of the two is used.
        const std::vector<SQLWhere> where{Condition(L"c", 0, 0, c.value, c.value, c.type, L"c")};
        EXPECT_EQ(os::ToUtf8(MakeSQL(SQLType::MySql)->GetWhere(where, 0)), "`c` = " + c.mysql);
        EXPECT_EQ(os::ToUtf8(MakeSQL(SQLType::SqlServer)->GetWhere(where, 0)), "[c] = " + c.sqlServer);
    }
}

TEST(DataSQLTextTest, TableStatementTexts)
{
    // The last member decides between NULL and NOT NULL, so title with 0 is the required one. The
    // field "ID" is left out of the statement, since the id column is always written first and a
    // second one would clash with it despite the capitals. A text length of 80 is kept, 5000 moves
    // to an unlimited text type, and price ignores its length 12.
    std::vector<SQLTableField> fields{{L"num", 0, 0, L"", 1},      {L"title", 1, 80, L"", 0}, {L"created", 2, 0, L"", 1},
                                      {L"price", 3, 12, L"", 1},   {L"Recommend", 4, 0, L"", 1}, {L"Hot", 5, 0, L"", 1},
                                      {L"pic", 6, 0, L"", 1},      {L"body", 7, 0, L"", 1},   {L"TxtImages", 8, 3, L"", 1},
                                      {L"Status", 9, 0, L"", 1},   {L"Count", 10, 0, L"", 1}, {L"ID", 0, 0, L"", 1},
                                      {L"notes", 1, 5000, L"", 1}};
    // The drop stands between two additions, but both texts put the additions first. The last
    // number is used for rank, giving DECIMAL(18,2), while summary with 0 falls back to a length
    // of 50.
    const std::vector<DBChangeField> changes{{L"summary", DBChangeField::Add, 1, 0},
                                             {L"pic", DBChangeField::Drop, 0, 0},
                                             {L"rank", DBChangeField::Add, 3, 2}};
    struct Case {
        std::int32_t sqlType;
        std::string create;
        std::string change;
        std::string drop;
    };
    // MySQL takes additions and drops in one ALTER TABLE. SQL Server does not allow ADD and DROP
    // COLUMN in the same statement, so its text is two statements with a line break between them.
    for (const Case& c : {
             Case{SQLType::MySql,
                  "CREATE TABLE `news` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `num` INT NULL, `title` "
                  "VARCHAR(80) NOT NULL, `created` DATETIME NULL, `price` DECIMAL(18,8) NULL, `Recommend` TINYINT NULL, "
                  "`Hot` TINYINT NULL, `pic` VARCHAR(255) NULL, `body` LONGTEXT NULL, `TxtImages` TEXT NULL, `Status` "
                  "TINYINT NULL, `Count` INT NULL, `notes` TEXT NULL) DEFAULT CHARSET=utf8mb4;",
                  "ALTER TABLE `news` ADD COLUMN `summary` VARCHAR(50) NULL, ADD COLUMN `rank` DECIMAL(18,2) NULL, "
                  "DROP COLUMN `pic`;",
                  "DROP TABLE `news`;"},
             Case{SQLType::SqlServer,
                  "CREATE TABLE [news] ([id] INT IDENTITY(1,1) NOT NULL PRIMARY KEY, [num] INT NULL, [title] "
                  "NVARCHAR(80) NOT NULL, [created] DATETIME NULL, [price] DECIMAL(18,8) NULL, [Recommend] TINYINT "
                  "NULL, [Hot] TINYINT NULL, [pic] NVARCHAR(255) NULL, [body] NVARCHAR(MAX) NULL, [TxtImages] "
                  "NVARCHAR(MAX) NULL, [Status] TINYINT NULL, [Count] INT NULL, [notes] NVARCHAR(MAX) NULL);",
                  "ALTER TABLE [news] ADD [summary] NVARCHAR(50) NULL, [rank] DECIMAL(18,2) NULL;\r\n"
                  "ALTER TABLE [news] DROP COLUMN [pic];",
                  "DROP TABLE [news];"}}) {
        // Unconnected: each statement is still built and handed back.
        SQLPtr sql = MakeSQL(c.sqlType);
        std::wstring text;
        // The result is 0 because nothing is connected, but the text is filled in all the same. A
        // caller can show or save the statement even when it was not run.
        EXPECT_EQ(sql->CreateTable(L"news", fields, text), 0);
        EXPECT_EQ(os::ToUtf8(text), c.create);
        // The same variable is used again, so each method has to replace the old text; appending
        // to it would break the next comparison.
        EXPECT_EQ(sql->ChangeTableField(L"news", changes, text), 0);
        EXPECT_EQ(os::ToUtf8(text), c.change);
        EXPECT_EQ(sql->DeleteTable(L"news", text), 0);
        EXPECT_EQ(os::ToUtf8(text), c.drop);
        EXPECT_NE(sql->GetErrorMsg(L""), L"");
    }
}

TEST(DataSQLTextTest, ScriptsSplitAtTheSemicolonsThatEndStatements)
{
    struct Case {
        const char* script;
        // Whether a backslash in a string escapes the next character. With true, 'x\';y' is one
        // string; with false, the quote after the backslash closes it and the next semicolon ends
        // the statement.
        bool backslash;
        std::vector<std::string> statements;
    };
    // A comment stays with the statement that follows it, and a piece made only of blanks and
    // comments is dropped. In 5--1 the dashes have no blank after them, so they are two minus
    // signs and not a comment. A quote that is never closed takes in the rest of the script,
    // semicolons included, and the server is left to reject it.
    for (const Case& c : {
             Case{"SELECT 1; SELECT 2", true, {"SELECT 1", "SELECT 2"}},
             Case{"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);", true, {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"}},
             Case{"SELECT 'it''s;'; SELECT 'x\\';y'", true, {"SELECT 'it''s;'", "SELECT 'x\\';y'"}},
             Case{"SELECT 'x\\'; SELECT 2", false, {"SELECT 'x\\'", "SELECT 2"}},
             Case{"-- a; comment\nSELECT 1; # b; c\n/* d; */ SELECT 2;", true,
                  {"-- a; comment\nSELECT 1", "# b; c\n/* d; */ SELECT 2"}},
             Case{"SELECT 5--1; SELECT 3", true, {"SELECT 5--1", "SELECT 3"}},
             Case{" ;; -- only a comment\n ; /* and this */", true, {}},
             Case{"SELECT 'unterminated; still one", true, {"SELECT 'unterminated; still one"}},
         })
        EXPECT_EQ(SplitSqlStatements(c.script, c.backslash), c.statements) << c.script;
}

}
