// Storing a chosen binding without a window, on the tests' private MariaDB
// server: the sample rows and signature it gets, and a target left as it was
// when the query cannot run.
#include "dynamic/BindingCommit.h"

#include <gtest/gtest.h>

#include <functional>

#include "dynamic/ProjectDatabase.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "support/MariaDbServer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace binding_commit_test {

using Rows = std::vector<std::map<std::wstring, std::wstring>>;

// Gives each test a new database with two news rows, an open connection and a current project that
// describes the same table. The project lists title and hits but not id, which exists on the
// server only.
class BindingCommitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static keeps the folder object alive after this function returns, because the
        // environment variable goes on naming its path for the whole suite.
        static tavrotest::TempDir dataFolder;
        // Set before CreateDataFolders is called, so that the call can already see it. The last
        // argument replaces a value that the environment may hold.
        setenv("TAVRO_DATA_DIR", dataFolder.Path().c_str(), 1);
        StoreServices().CreateDataFolders();
    }

    void SetUp() override
    {
        // server_ is null until this point and is used from the next line on, so the macro has to
        // come first.
        SITE_REQUIRE_MARIADB(server_);
        const std::wstring database = server_->NewDatabase();
        server_->Execute(database, "CREATE TABLE news (id INT PRIMARY KEY, title VARCHAR(50), hits INT)");
        server_->Execute(database, "INSERT INTO news VALUES (1, 'first', 10), (2, 'second', 20)");
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(projectFolder_.Path().string());
        model->kind = kProjectPhp;
        CDataTableInfo news;
        news.name = L"news";
        news.fields = {{.name = L"title", .type = kFieldString, .length = 50}, {.name = L"hits", .type = kFieldNumber}};
        model->GetTables()[news.name] = news;
        // Ownership passes to the store here, so the model must be filled in before this line;
        // afterwards the local pointer is empty.
        StoreServices().SetCurrentProject(std::move(model));
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unopened connection.
        ASSERT_TRUE(sql_->Connection(server_->Server(), database, server_->User(), server_->Password(), 1));
    }
    // Also runs when SetUp failed, so the current project does not carry over into the next test.
    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    // The limit of 10 is more than the two rows on the server and differs from the 1 expected for
    // single records, so a test can tell whether the limit was changed.
    static CDataSourceBinding Chosen(std::int32_t mode)
    {
        CDataSourceBinding binding;
        binding.mode = mode;
        binding.script.tableName = L"news";
        binding.script.columns = {L"title"};
        binding.script.rowLimit = 10;
        return binding;
    }

    // Not owned: the fixture only borrows the pointer and never deletes it.
    tavrotest::MariaDbServer* server_ = nullptr;
    tavrotest::TempDir projectFolder_;
    SqlHandle sql_ = NewProjectKindSql(kProjectPhp);
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(BindingCommitTest, AStoredBindingHasFreshRowsAndTheSignatureOfItsQuery)
{
    struct Case {
        const char* what;
        std::int32_t mode;
        std::int32_t rowLimit;
        Rows rows;
    };
    const Case cases[] = {
        {"a list keeps its limit", BindingMode::List, 10, {{{L"title", L"first"}}, {{L"title", L"second"}}}},
        {"a single record keeps one row", BindingMode::Single, 1, {{{L"title", L"first"}}}},
        {"so does a detail", BindingMode::Detail, 1, {{{L"title", L"first"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDataSourceBinding chosen = Chosen(c.mode);
        // Without an order SQL promises no row sequence, and a limit of one could then return
        // either row. With it, id 1, "first", comes before id 2.
        chosen.script.order = {{L"id", 1}};
        CDataSourceBinding target;
        const BindingCommitResult result = CommitBinding(sql_.get(), chosen, {L"title"}, target);
        EXPECT_EQ(result.outcome, BindingCommitOutcome::Stored);
        EXPECT_EQ(result.message, L"");
        // The chosen limit is 10 in each case, so the 1 stored for Single and Detail must come
        // from the commit itself.
        EXPECT_EQ(target.script.rowLimit, c.rowLimit);
        EXPECT_EQ(target.sampleRows, c.rows);
        // The signature is worked out from the stored script, not the chosen one. For a single
        // record the two differ, as one has limit 1 and the other 10.
        EXPECT_EQ(target.scriptSignature, Md5OfText(sql_->GetSQLScript(target.script, 0, 0)));
        EXPECT_EQ(target.script.columns, chosen.script.columns);
    }
}

TEST_F(BindingCommitTest, AQueryThatCannotRunLeavesTheTargetAsItWas)
{
    using Change = std::function<void(CDataSourceBinding&)>;
    struct Case {
        const char* what;
        bool database;
        Change change;
        BindingCommitOutcome outcome;
        std::wstring message;  // empty: the database's own text
    };
    // The backtick is MariaDB's own quote for names, so a column called a`b would end its quoting
    // early. That case has to fail like a missing table or column.
    const Case cases[] = {
        {"no database", false, [](CDataSourceBinding&) {}, BindingCommitOutcome::NoDatabase, L"无法找到数据源"},
        {"the server lacks the table", true, [](CDataSourceBinding& b) { b.script.tableName = L"gone"; },
         BindingCommitOutcome::QueryFailed, L""},
        {"the server lacks a column", true, [](CDataSourceBinding& b) { b.script.columns = {L"absent"}; },
         BindingCommitOutcome::QueryFailed, L""},
        {"a name the query cannot hold", true, [](CDataSourceBinding& b) { b.script.columns = {L"a`b"}; },
         BindingCommitOutcome::QueryFailed, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chosen and target differ in mode, and the target has its own rows and signature, so a
        // commit that wrote some fields before failing would be noticed below.
        CDataSourceBinding chosen = Chosen(BindingMode::Single);
        c.change(chosen);
        CDataSourceBinding target = Chosen(BindingMode::List);
        target.sampleRows = {{{L"title", L"kept"}}};
        target.scriptSignature = L"kept";
        const BindingCommitResult result = CommitBinding(c.database ? sql_.get() : nullptr, chosen, {L"title"}, target);
        EXPECT_EQ(result.outcome, c.outcome);
        // The database's wording can vary between servers, so these cases only ask that some text
        // is passed on.
        if (c.message.empty()) {
            EXPECT_FALSE(result.message.empty());
        } else {
            EXPECT_EQ(result.message, c.message);
        }
        EXPECT_EQ(target.script.tableName, L"news");
        // A stored Single binding would have limit 1, so 10 shows that the script was not
        // replaced.
        EXPECT_EQ(target.script.rowLimit, 10);
        EXPECT_EQ(target.sampleRows, (Rows{{{L"title", L"kept"}}}));
        EXPECT_EQ(target.scriptSignature, L"kept");
    }
}

}
