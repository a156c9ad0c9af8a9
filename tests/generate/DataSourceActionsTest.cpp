// The data-source actions without a window, on the tests' private MariaDB
// server: what reaches the server, the project, its file and the SQL log,
// and that a step that fails leaves all four as they were.
#include "generate/DataSourceActions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "dynamic/DatabaseWait.h"
#include "dynamic/ProjectDatabase.h"
#include "generate/CSQLVersionLog.h"
#include "generate/CSiteServices.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/FailNthFileOp.h"
#include "support/MariaDbServer.h"
#include "support/ScriptedPrompts.h"
#include "support/StallingDatabaseRelay.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace data_source_actions_test {

const wchar_t kNews[] = L"news";

// The table that most cases start from. The form names two columns and no id, yet the server ends
// with three, because creating the source adds the id column itself.
DataSourceForm NewsForm()
{
    DataSourceForm form;
    form.name = kNews;
    form.alias = L"新闻";
    form.category = 1;
    form.script = 1;
    form.fields = {{.name = L"hits", .type = kFieldNumber},
                   {.name = L"title", .type = kFieldString, .length = 50}};
    return form;
}

// Every write of a file fails while alive: the disk is full.
class FullDisk {
public:
    // The hook answers true, meaning failure, for each operation but Read, so flushes, renames and
    // folder syncs fail along with plain writes while existing files can still be read.
    FullDisk() : previous_(os::SetFileFaultHook([](os::FileOp op) { return op != os::FileOp::Read; })) {}
    // Puts back the hook found at construction. Copying is deleted because a second object would
    // restore the hook a second time, at the wrong moment.
    ~FullDisk() { os::SetFileFaultHook(std::move(previous_)); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    os::FileFaultHook previous_;
};

// A PHP project in a folder of its own with its file written, its database
// on the private server, and a version of the SQL log begun.
class World {
public:
    // The actions' database object connects through via when given; the
    // project keeps the server's own address.
    explicit World(tavrotest::MariaDbServer& server, const std::optional<std::wstring>& via = std::nullopt)
        : server_(server), database_(server.NewDatabase())
    {
        // The order matters: the model is filled, handed to SiteServices and written to disk
        // before the log begins its version and the session opens, so each case starts with a file
        // that agrees with the project.
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        model->projectFilePath = model->folder + L"\\site.tpro";
        model->kind = kProjectPhp;
        // An action that must check on the server after a cut statement uses this address and
        // user, not those of the open session. The cut-statement test relies on that to make the
        // check fail while the session itself works.
        model->connection = {server.Server(), server.User(), server.Password(), database_};
        project_ = model.get();
        SiteServices().SetCurrentProject(std::move(model));
        EXPECT_TRUE(CProjectSerializer().WriteProject(*project_));
        log_.BeginVersion();
        // With via set, the statements of the actions pass through the relay, while Execute and
        // the column queries below go straight to the server and cannot be held by it.
        EXPECT_TRUE(sql_->Connection(via.value_or(server.Server()), database_, server.User(), server.Password(), 1));
    }
    // Gives up the project first; the session, the log and the folder are members and go only
    // after this body has run.
    ~World() { SiteServices().SetCurrentProject(nullptr); }

    // Lends the session to the action; the World keeps ownership and so must live until the action
    // has returned.
    DataSourceTarget Target() { return {*project_, sql_.get(), log_}; }
    // A null session stands for a project whose database cannot be reached.
    DataSourceTarget WithoutDatabase() { return {*project_, nullptr, log_}; }
    CProjectModel& Project() { return *project_; }
    const CSQLVersionLog& Log() const { return log_; }
    // Runs a statement behind the actions' back: it reaches neither the project nor the SQL log,
    // which is how a case makes the server disagree with the project.
    void Execute(const std::string& sql) { server_.Execute(database_, sql); }

    // "table.column type" of every column on the server, in order.
    std::string ServerColumns()
    {
        // GROUP_CONCAT over no rows yields NULL, which COALESCE turns into an empty text, so a
        // database without tables compares equal to "". The table site_db_version is left out so
        // that it cannot disturb the comparison.
        return server_
            .QueryValue(database_, "SELECT COALESCE(GROUP_CONCAT(CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE) "
                                   "ORDER BY TABLE_NAME, COLUMN_NAME), '') FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME <> 'site_db_version'")
            .value_or("");
    }
    // The news table's column names on the server and in the project's
    // record, sorted; empty without the table or the record.
    std::string ServerNewsColumns()
    {
        // Names without types, in the same comma-joined form that ProjectNewsColumns builds, so
        // one expected text can describe either side.
        return server_
            .QueryValue(database_, "SELECT COALESCE(GROUP_CONCAT(COLUMN_NAME ORDER BY COLUMN_NAME), '') FROM "
                                   "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'news'")
            .value_or("");
    }
    std::string ProjectNewsColumns() const
    {
        const auto found = project_->GetTables().find(kNews);
        if (found == project_->GetTables().end())
            return "";
        // Starts with id because the form's fields do not name it while the server has the column.
        // The set then sorts the names and drops doubles: hits and title become "hits,id,title",
        // the order in which the server query lists them.
        std::set<std::string> names{"id"};
        for (const CDataFieldInfo& field : found->second.fields)
            names.insert(os::ToUtf8(field.name));
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : ",") + name;
        return joined;
    }
    std::string ProjectFile() const { return tavrotest::ReadFileBytes(dir_ / "site.tpro"); }

    // A session of its own holding the news table, as a long job would: a
    // statement on the table waits until the handle goes.
    SqlHandle LockNews()
    {
        // Connects straight to the server, past any relay, so that the lock does not use up the
        // relay's one hold. The lock ends with the session, which ends when the returned handle is
        // destroyed.
        SqlHandle lock = NewProjectKindSql(kProjectPhp);
        EXPECT_TRUE(lock->Connection(server_.Server(), database_, server_.User(), server_.Password(), 1));
        EXPECT_TRUE(lock->ExecSQL(L"LOCK TABLES news WRITE")) << os::ToUtf8(lock->GetErrorMsg(L""));
        return lock;
    }
    // Until the server shows a statement waiting for a held table.
    void AwaitTableWait() { AwaitCount("STATE = 'Waiting for table metadata lock'", false); }
    // Until no other session runs a statement on the database, so the
    // server shows where it ends.
    void AwaitServerIdle() { AwaitCount("DB = DATABASE() AND COMMAND = 'Query' AND ID <> CONNECTION_ID()", true); }
    // Loads the project file into a model of its own, so a comparison with the live tables shows
    // whether the last save matches what is in memory.
    CProjectModel::TableMap ReadBack() const
    {
        CProjectModel readBack;
        readBack.projectFilePath = project_->projectFilePath;
        EXPECT_TRUE(CProjectLoader().ReadProject(readBack, project_->folder));
        return readBack.GetTables();
    }

    // What an action may change.
    struct State {
        // The server is compared by column names and types, the project by its tables, the file
        // byte for byte and the log by its statements. A change to any one of the four makes two
        // states unequal.
        std::string server;
        CProjectModel::TableMap tables;
        std::string file;
        std::wstring log;
        bool operator==(const State&) const = default;
    };
    // Copies all four parts, so a snapshot taken before an action is not altered by it.
    State Snapshot() { return {ServerColumns(), project_->GetTables(), ProjectFile(), log_.GetStatements()}; }

private:
    // Polls the server's session list until a matching session appears, or until none is left when
    // none is true. It gives up after ten seconds with a recorded failure, so a missed state
    // cannot hang the tests.
    void AwaitCount(const std::string& sessions, bool none)
    {
        const std::string query = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE " + sessions;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The two sides differ exactly while the wanted state is not reached. With none true, a
        // count of 2 gives false != true and the loop goes on; a count of 0 gives true != true,
        // which is false, and ends it.
        while ((server_.QueryValue(database_, query) == "0") != none) {
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "the server never showed " << (none ? "none" : "one") << " of " << sessions;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    tavrotest::MariaDbServer& server_;
    std::wstring database_;
    tavrotest::TempDir dir_;
    // Borrowed: SiteServices owns the model from the constructor until the destructor gives it up.
    CProjectModel* project_ = nullptr;
    CSQLVersionLog log_;
    // Declared last, so it is destroyed first and the session closes before the log and the folder
    // go.
    SqlHandle sql_ = NewProjectKindSql(kProjectPhp);
};

// The actions the failure tables run.
DataSourceResult CreateNews(World& w)
{
    // A plain function with the signature of the tables' Act, so the same action can serve several
    // tests.
    return CreateDataSource(w.Target(), NewsForm());
}

DataSourceResult AddSummaryColumn(World& w)
{
    // The form describes the whole table as wanted afterwards, while the change list holds only
    // the difference. The two must agree, since the project's record is checked against the form
    // and the server against the changes.
    DataSourceForm form = NewsForm();
    form.fields.push_back({.name = L"summary", .type = kFieldString, .length = 200});
    return ChangeDataSource(w.Target(), form, {{L"summary", DBChangeField::Add, kFieldString, 200}});
}

DataSourceResult DeleteNews(World& w)
{
    return DeleteDataSource(w.Target(), kNews);
}

DataSourceResult AddSummaryDropHits(World& w)
{
    // Two changes in one call, so the server can be shown with only one of them done, a state that
    // matches neither the table before nor the table after.
    DataSourceForm form = NewsForm();
    form.fields = {{.name = L"summary", .type = kFieldString, .length = 200},
                   {.name = L"title", .type = kFieldString, .length = 50}};
    return ChangeDataSource(w.Target(), form,
                            {{L"summary", DBChangeField::Add, kFieldString, 200}, {L"hits", DBChangeField::Drop}});
}

// The user's 取消, pressed while the relay holds a statement: aside runs
// first (the server may run the statement meanwhile), then the wait is
// given up. Waits that hold nothing run to their end.
class CancelWhenHeld : public DatabaseWaitHost {
public:
    // Takes the place of the waiting dialog for as long as it lives. The relay and whatever aside
    // refers to must outlive it, because both are used from RunWaiting.
    CancelWhenHeld(tavrotest::StallingDatabaseRelay& relay, std::function<void()> aside)
        : relay_(relay), aside_(std::move(aside))
    {
        dbwait::InstallHost(this);
    }
    // Installs no host at all rather than an earlier one, so only one of these may be alive at a
    // time.
    ~CancelWhenHeld() override { dbwait::InstallHost(nullptr); }
    CancelWhenHeld(const CancelWhenHeld&) = delete;
    CancelWhenHeld& operator=(const CancelWhenHeld&) = delete;

    // Runs the job on a thread of its own and watches the relay from the calling thread. The
    // result is false once the wait was given up, even if the job came to an end by itself
    // afterwards.
    bool RunWaiting(const std::wstring&, const DatabaseJob& job) override
    {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        // Taken before the worker starts, so only a statement held during this wait triggers the
        // cancel, not one held in an earlier wait.
        const int held = relay_.Held();
        // The worker reports through done only after the job has returned, so the loop below keeps
        // watching until the statement has ended or has noticed the cancel.
        std::thread worker([&] {
            job(cancel);
            done = true;
        });
        while (!done) {
            // Testing cancel first makes aside run once at most, although the count stays raised
            // for the rest of the wait.
            if (!cancel && relay_.Held() > held) {
                // aside has to finish before the cancel is set: by then the server has run the
                // statement, or is known to be waiting for the table, and the check that follows
                // the cancel meets that state.
                aside_();
                cancel = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The worker uses cancel, done and job by reference, so it must end before this function
        // returns.
        worker.join();
        return !cancel;
    }

private:
    tavrotest::StallingDatabaseRelay& relay_;
    std::function<void()> aside_;
};

// Supplies each test with the server and with prompts that record what the user is told; the
// project and its database belong to the World that a test makes, so cases do not share tables.
class DataSourceActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavrotest::TestDataFolder();
        SITE_REQUIRE_MARIADB(server_);
    }

    // Filled in SetUp; the tests dereference it without looking.
    tavrotest::MariaDbServer* server_ = nullptr;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(DataSourceActionsTest, ASourceIsCreatedChangedAndDeletedOnTheServerTheProjectItsFileAndTheLog)
{
    // One source goes through its whole life in this World, so each step starts from what the step
    // before has left on the server, in the file and in the log.
    World world(*server_);
    ASSERT_EQ(CreateDataSource(world.Target(), NewsForm()).outcome, DataSourceOutcome::Done);
    // hits and title come from the form and id from the action; a type given as a string of length
    // 50 becomes varchar(50).
    EXPECT_EQ(world.ServerColumns(), "news.hits int(11),news.id int(11),news.title varchar(50)");
    const CDataTableInfo& news = world.Project().GetTables().at(kNews);
    // The form gives no guid, so the action must have made one: 32 hex digits without dashes or
    // braces.
    EXPECT_TRUE(std::regex_match(os::ToUtf8(news.guid), std::regex("[0-9a-fA-F]{32}")));
    EXPECT_EQ(news.alias, L"新闻");
    // Computed again from the stored record, so the signature must have been made after the other
    // fields were final.
    EXPECT_EQ(news.signature, ComputeSign(news));
    EXPECT_EQ(world.ReadBack(), world.Project().GetTables());
    EXPECT_NE(world.Log().GetStatements().find(L"CREATE TABLE `news`"), std::wstring::npos);

    // A change keeps what the editor does not show.
    world.Project().GetTables().at(kNews).users = {L"owner"};
    // The form has no place for users or origin, so a change that built its record from the form
    // alone would lose them.
    world.Project().GetTables().at(kNews).origin = TableOrigin::Imported;
    // A copy, because news refers to the record in the project's map, which the change may
    // overwrite.
    const std::wstring guid = news.guid;
    DataSourceForm changed = NewsForm();
    changed.alias = L"消息";
    changed.fields = {{.name = L"summary", .type = kFieldString, .length = 200},
                      {.name = L"title", .type = kFieldString, .length = 50}};
    // hits leaves and summary arrives in the same call; title stands in the form but not in the
    // list, as it stays the same.
    const std::vector<DBChangeField> changes{{L"summary", DBChangeField::Add, kFieldString, 200},
                                             {L"hits", DBChangeField::Drop}};
    ASSERT_EQ(ChangeDataSource(world.Target(), changed, changes).outcome, DataSourceOutcome::Done);
    EXPECT_EQ(world.ServerColumns(), "news.id int(11),news.summary varchar(200),news.title varchar(50)");
    // Looked up again after the change, so that the checks do not depend on the old reference
    // still being good.
    const CDataTableInfo& saved = world.Project().GetTables().at(kNews);
    EXPECT_EQ(saved.guid, guid);
    EXPECT_EQ(saved.alias, L"消息");
    EXPECT_EQ(saved.users, std::set<std::wstring>{L"owner"});
    EXPECT_EQ(saved.origin, TableOrigin::Imported);
    EXPECT_EQ(saved.signature, ComputeSign(saved));
    EXPECT_EQ(world.ReadBack(), world.Project().GetTables());
    EXPECT_NE(world.Log().GetStatements().find(L"ALTER TABLE `news`"), std::wstring::npos);

    // Without column changes the database is not needed.
    const std::wstring logged = world.Log().GetStatements();
    changed.alias = L"新闻";
    // An empty change list lets the action succeed with a null session. The same null session with
    // one column change ends as NoDatabase in the failure table below.
    ASSERT_EQ(ChangeDataSource(world.WithoutDatabase(), changed, {}).outcome, DataSourceOutcome::Done);
    EXPECT_EQ(world.ReadBack().at(kNews).alias, L"新闻");
    // Only the alias changed, which the database does not hold, so no statement is added to the
    // log.
    EXPECT_EQ(world.Log().GetStatements(), logged);

    const DataSourceResult deleted = DeleteDataSource(world.Target(), kNews);
    EXPECT_EQ(deleted.outcome, DataSourceOutcome::Done);
    EXPECT_EQ(deleted.message, L"删除数据源成功！");
    EXPECT_EQ(world.ServerColumns(), "");
    EXPECT_TRUE(world.Project().GetTables().empty());
    // The file is read as well, since a source removed only from memory would come back when the
    // project is next opened.
    EXPECT_TRUE(world.ReadBack().empty());
    EXPECT_NE(world.Log().GetStatements().find(L"DROP TABLE `news`"), std::wstring::npos);
}

TEST_F(DataSourceActionsTest, AStepThatFailsLeavesTheServerTheProjectItsFileAndTheLogAsTheyWere)
{
    using Arrange = std::function<void(World&)>;
    using Act = std::function<DataSourceResult(World&)>;
    // The starting states: an untouched project, or one in which the news source has been created
    // with success. A fatal failure inside the second leaves only that function, not the test.
    const Arrange nothing = [](World&) {};
    const Arrange news = [](World& w) { ASSERT_EQ(CreateDataSource(w.Target(), NewsForm()).outcome, DataSourceOutcome::Done); };
    const Act create = CreateNews;
    const Act addColumn = AddSummaryColumn;
    const Act remove = DeleteNews;
    // Empty on purpose: the wording of a refusal comes from the server, so a case using it asks
    // only for some text.
    const std::optional<std::wstring> serverText;  // the server's own error text
    struct Case {
        const char* what;
        Arrange arrange;
        Act act;
        DataSourceOutcome outcome;
        std::optional<std::wstring> message;
        bool fullDisk = false;
    };
    // The cases go through the places where an action can stop: before the database is asked, when
    // the server refuses, and when the project file cannot be written after the server has agreed.
    // The last kind is the hardest, as a finished statement has to be undone.
    const Case cases[] = {
        {"create: the name is taken", news, create, DataSourceOutcome::NameTaken, L"数据源名称\"news\"已经存在，请更换！"},
        {"create: no database", nothing,
         [](World& w) { return CreateDataSource(w.WithoutDatabase(), NewsForm()); }, DataSourceOutcome::NoDatabase,
         L"无法连接到数据库"},
        {"create: the server has the table", [](World& w) { w.Execute("CREATE TABLE news (id INT)"); }, create,
         DataSourceOutcome::DatabaseRefused, serverText},
        {"create: the disk is full (the new table is dropped again)", nothing, create,
         DataSourceOutcome::ProjectNotSaved, L"", true},
        {"change: no such source", nothing, addColumn, DataSourceOutcome::NoSuchSource, L""},
        {"change: no database for a column change", news,
         [](World& w) {
             // Because the list names a column change, the missing database now matters and the
             // action has to stop before it touches the project.
             return ChangeDataSource(w.WithoutDatabase(), NewsForm(), {{L"summary", DBChangeField::Add, kFieldString, 9}});
         },
         DataSourceOutcome::NoDatabase, L"无法连接到数据库"},
        {"change: the server refuses the statement", news,
         [](World& w) { return ChangeDataSource(w.Target(), NewsForm(), {{L"absent", DBChangeField::Drop}}); },
         DataSourceOutcome::DatabaseRefused, serverText},
        {"change: the disk is full", news, addColumn, DataSourceOutcome::ProjectNotSaved, L"", true},
        {"delete: no such source", nothing, remove, DataSourceOutcome::NoSuchSource, L""},
        {"delete: no database", news, [](World& w) { return DeleteDataSource(w.WithoutDatabase(), kNews); },
         DataSourceOutcome::NoDatabase, L"无法连接到数据库"},
        {"delete: the server has no such table", [&](World& w) { news(w); w.Execute("DROP TABLE news"); }, remove,
         DataSourceOutcome::DatabaseRefused, serverText},
        {"delete: the disk is full", news, remove, DataSourceOutcome::ProjectNotSaved, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(*server_);
        c.arrange(world);
        // Taken after arrange, so a table that the case itself added or dropped on the server
        // belongs to the state that must survive.
        const World::State before = world.Snapshot();
        // The prompts are shared by the whole test and their list grows, so only the difference
        // from this count belongs to the case.
        const std::size_t told = prompts_.Texts().size();
        DataSourceResult result;
        {
            // The fault begins only now because arrange needs a working disk to save its source,
            // and it ends with the block, before the state is read and the next World is written.
            std::optional<FullDisk> full;
            if (c.fullDisk)
                full.emplace();
            result = c.act(world);
        }
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.message) {
            EXPECT_EQ(result.message, *c.message);
        } else {
            // A refusal by the server must at least carry some text for the user.
            EXPECT_FALSE(result.message.empty());
        }
        // After a full disk this also shows that the server was put back: a created table is gone,
        // an added column is gone and a deleted table has its columns again.
        EXPECT_TRUE(world.Snapshot() == before);
        // The bytes were compared above; this shows that they still load into the tables the
        // project had.
        EXPECT_EQ(world.ReadBack(), before.tables);
        // A failed write has told the user itself; nothing else tells.
        EXPECT_EQ(prompts_.Texts().size(), told + (c.fullDisk ? 1u : 0u));
    }
}

TEST_F(DataSourceActionsTest, ALogThatCannotBeWrittenTakesBackANewSourceAndLeavesAChangeOrDeleteStanding)
{
    using Act = std::function<DataSourceResult(World&)>;
    const Act create = CreateNews;
    const Act addColumn = AddSummaryColumn;
    const Act remove = DeleteNews;
    // Both a change and a delete end with this text, as neither is undone; the statement stays in
    // the log to be written with the next one.
    const std::wstring stands = L"数据库已经修改，但无法写入数据库版本脚本；下次修改数据库时将一并写入！";
    struct Case {
        const char* what;
        bool withNews;
        Act act;
        std::wstring message;
        std::string server;              // the columns afterwards
        std::vector<std::wstring> kept;  // what the log keeps for its next write
    };
    // A new source can be taken back by dropping its table, so it is. A dropped table or changed
    // column stays as the server has it, and the project follows. The taken-back source leaves
    // both its CREATE and its DROP in the log, which together amount to nothing.
    const Case cases[] = {
        {"create: the new table is dropped again", false, create, L"无法写入数据库版本脚本，数据源没有创建！", "",
         {L"CREATE TABLE `news`", L"DROP TABLE `news`"}},
        {"change: the new column stays", true, addColumn, stands,
         "news.hits int(11),news.id int(11),news.summary varchar(200),news.title varchar(50)", {L"ALTER TABLE `news`"}},
        {"delete: the table stays deleted", true, remove, stands, "", {L"DROP TABLE `news`"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(*server_);
        // Done before the fault is set, so the writes made here are not counted towards the second
        // one.
        if (c.withNews)
            ASSERT_EQ(CreateDataSource(world.Target(), NewsForm()).outcome, DataSourceOutcome::Done);
        const World::State before = world.Snapshot();
        DataSourceResult result;
        {
            // The project file is written first; the log's script is the second write.
            recordtest::FailNthFileOp logWrite(os::FileOp::Write, 2);
            result = c.act(world);
        }
        EXPECT_EQ(result.outcome, DataSourceOutcome::LogNotWritten);
        EXPECT_EQ(result.message, c.message);
        const World::State after = world.Snapshot();
        // The columns are compared with a fixed text, since the server may rightly differ from its
        // state before.
        EXPECT_EQ(after.server, c.server);
        // The project and its file agree with the database.
        EXPECT_EQ(world.ReadBack(), after.tables);
        // The project lists the source exactly when the server still has the table: both are gone
        // after a create or a delete, both are there after a change.
        EXPECT_EQ(after.tables.count(kNews), c.server.empty() ? 0u : 1u);
        if (!c.withNews)
            EXPECT_EQ(after.file, before.file) << "a source taken back leaves the project file as it was";
        // The search begins where the earlier log text ended, so the CREATE from the preparation
        // cannot pass for one kept by the action.
        for (const std::wstring& statement : c.kept)
            EXPECT_NE(after.log.find(statement, before.log.size()), std::wstring::npos) << os::ToUtf8(statement);
    }
}

// A statement cut off before its answer (given up by the user, or its
// connection lost) may have run: the server decides.
TEST_F(DataSourceActionsTest, AStatementCutInFlightEndsAsTheServerShowsItEndedOrSaysWhichTableToCheck)
{
    using Act = std::function<DataSourceResult(World&)>;
    using Hold = tavrotest::StallingDatabaseRelay::Hold;
    const Act create = CreateNews;
    const Act addColumn = AddSummaryColumn;
    const Act remove = DeleteNews;
    const char* const none = "";
    // The statement that the held one stands for, run by the test itself. The relay never lets the
    // held one through, so this makes the server look as if it had.
    const char* const addSummary = "ALTER TABLE news ADD COLUMN summary VARCHAR(200)";
    // The two unknown outcomes differ in their cause: the user gave up the wait, or the connection
    // broke. Both name the table to look at.
    const std::wstring unknown = L"操作已取消，但无法确认数据库是否已经执行；请检查数据库中的数据表“news”。";
    const std::wstring lostUnknown = L"与数据库的连接中断，无法确认数据库是否已经执行；请检查数据库中的数据表“news”。";
    // The client library's own error text, expected when a lost statement turns out not to have
    // taken effect. A statement given up by the user ends with an empty message instead.
    const std::wstring lost = L"MySQL 错误 2013：Lost connection to server during query";
    struct Case {
        const char* what;
        bool withNews;
        Act act;
        // Only the beginning of the statement, which is enough for the relay to tell it from the
        // others on the same connection.
        const char* held;   // the statement the relay holds (until 取消 when swallowed)
        const char* aside;  // what the server runs meanwhile
        bool serverGone;    // the check after 取消 finds no server
        DataSourceOutcome outcome;
        std::wstring message;
        std::string server;             // the news columns afterwards
        std::string listed;             // the project's news columns afterwards
        const wchar_t* logged;          // what the log gained, null for nothing
        Hold hold = Hold::kSwallow;     // a swallowed statement is given up; the others lose their connection
        bool locked = false;            // another session holds the table until the action ends
        bool stranger = false;          // the check connects as a user who cannot stop the statement
    };
    // Sorted names as both column helpers return them, before and after summary is added.
    const std::string news = "hits,id,title";
    const std::string changed = "hits,id,summary,title";
    // The expected outcome follows from what the server shows once the statement is cut. The new
    // state means Done and a logged statement, the old state means DatabaseRefused, and a mixed
    // state or no answer means OutcomeUnknown with nothing logged. With half the change done, the
    // server has hits,id,summary,title while the project lists id,summary,title.
    const Case cases[] = {
        {"drop: the server ran it", true, remove, "DROP TABLE", "DROP TABLE news", false, DataSourceOutcome::Done,
         L"删除数据源成功！", "", "", L"DROP TABLE `news`"},
        {"drop: the server did not run it", true, remove, "DROP TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, L"", news, news, nullptr},
        {"change: the server ran it", true, addColumn, "ALTER TABLE", addSummary, false, DataSourceOutcome::Done, L"",
         changed, changed, L"ALTER TABLE `news`"},
        {"change: the server did not run it", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, L"", news, news, nullptr},
        {"create: the server ran it", false, create, "CREATE TABLE",
         "CREATE TABLE news (id INT AUTO_INCREMENT PRIMARY KEY, hits INT, title VARCHAR(50))", false,
         DataSourceOutcome::Done, L"", news, news, L"CREATE TABLE `news`"},
        {"create: the server did not run it", false, create, "CREATE TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, L"", "", "", nullptr},
        // Unknown: the project is left as the statement would leave it.
        {"change: the server shows half of it", true, AddSummaryDropHits, "ALTER TABLE", addSummary, false,
         DataSourceOutcome::OutcomeUnknown, unknown, changed, "id,summary,title", nullptr},
        {"drop: no server to ask", true, remove, "DROP TABLE", none, true, DataSourceOutcome::OutcomeUnknown, unknown,
         news, "", nullptr},
        {"change: no server to ask", true, addColumn, "ALTER TABLE", none, true, DataSourceOutcome::OutcomeUnknown,
         unknown, news, changed, nullptr},
        {"create: no server to ask", false, create, "CREATE TABLE", none, true, DataSourceOutcome::OutcomeUnknown,
         unknown, "", news, nullptr},
        // The connection reset after the server ran the statement, before its answer.
        {"drop: lost after the server ran it", true, remove, "DROP TABLE", none, false, DataSourceOutcome::Done,
         L"删除数据源成功！", "", "", L"DROP TABLE `news`", Hold::kResetAnswered},
        {"change: lost after the server ran it", true, addColumn, "ALTER TABLE", none, false, DataSourceOutcome::Done,
         L"", changed, changed, L"ALTER TABLE `news`", Hold::kResetAnswered},
        {"create: lost after the server ran it", false, create, "CREATE TABLE", none, false, DataSourceOutcome::Done,
         L"", news, news, L"CREATE TABLE `news`", Hold::kResetAnswered},
        // The connection closed before the server had the statement.
        {"drop: lost before the server had it", true, remove, "DROP TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, news, news, nullptr, Hold::kDropUnsent},
        {"change: lost before the server had it", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, news, news, nullptr, Hold::kDropUnsent},
        {"create: lost before the server had it", false, create, "CREATE TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, "", "", nullptr, Hold::kDropUnsent},
        // Lost, and no server to ask: the project is left as the statement would leave it.
        {"drop: lost, no server to ask", true, remove, "DROP TABLE", none, true, DataSourceOutcome::OutcomeUnknown,
         lostUnknown, "", "", nullptr, Hold::kResetAnswered},
        {"change: lost, no server to ask", true, addColumn, "ALTER TABLE", none, true,
         DataSourceOutcome::OutcomeUnknown, lostUnknown, news, changed, nullptr, Hold::kDropUnsent},
        {"create: lost, no server to ask", false, create, "CREATE TABLE", none, true,
         DataSourceOutcome::OutcomeUnknown, lostUnknown, "", news, nullptr, Hold::kDropUnsent},
        // Still running on the server when cut (waiting for the held table):
        // stopped before the server is asked, so it does not end later.
        {"change: still running when given up", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, L"", news, news, nullptr, Hold::kSwallowAnswer, true},
        {"drop: still running when given up", true, remove, "DROP TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, L"", news, news, nullptr, Hold::kSwallowAnswer, true},
        {"change: still running when lost", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, news, news, nullptr, Hold::kResetSent, true},
        {"drop: still running when lost", true, remove, "DROP TABLE", none, false, DataSourceOutcome::DatabaseRefused,
         lost, news, news, nullptr, Hold::kResetSent, true},
        // Lost while still on its way: it reaches the server after the stop.
        {"change: lost, reaching the server late", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, news, news, nullptr, Hold::kResetLate},
        {"drop: lost, reaching the server late", true, remove, "DROP TABLE", none, false,
         DataSourceOutcome::DatabaseRefused, lost, news, news, nullptr, Hold::kResetLate},
        // It cannot be stopped, and runs on once the table is free.
        {"change: still running and not to be stopped", true, addColumn, "ALTER TABLE", none, false,
         DataSourceOutcome::OutcomeUnknown, unknown, changed, changed, nullptr, Hold::kSwallowAnswer, true, true},
    };
    server_->Execute(L"", "CREATE USER IF NOT EXISTS 'stranger'@'127.0.0.1' IDENTIFIED BY 'stranger-pass'");
    // Reading is all this user may do. It can look at the table, but a user without further rights
    // cannot stop a statement of another user's session.
    server_->Execute(L"", "GRANT SELECT ON *.* TO 'stranger'@'127.0.0.1'");
    const std::wstring address = server_->Server();
    // The port is what follows the last colon of the address, so a text ending in ":3307" gives
    // 3307. The relay needs it as a number.
    const int port = std::stoi(os::ToUtf8(address.substr(address.rfind(L':') + 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the World, so it is destroyed after it and the session that runs through it
        // closes first.
        tavrotest::StallingDatabaseRelay relay(port);
        World world(*server_, L"127.0.0.1:" + std::to_wstring(relay.Port()));
        // The relay holds nothing yet, so this CREATE goes through; in the create cases the table
        // is left for the action to make.
        if (c.withNews)
            ASSERT_EQ(CreateDataSource(world.Target(), NewsForm()).outcome, DataSourceOutcome::Done);
        if (c.serverGone)
            world.Project().connection.server = L"127.0.0.1:1";
        // The stop passes the relay, which sends the late statement after it.
        if (c.hold == Hold::kResetLate) {
            world.Project().connection.server = L"127.0.0.1:" + std::to_wstring(relay.Port());
            // The address is stored in the project file too, and a refused action must leave the
            // file byte for byte the same. Written before the snapshot, the file already holds
            // what a save during the action would put there.
            ASSERT_TRUE(CProjectSerializer().WriteProject(world.Project()));
        }
        if (c.stranger)
            world.Project().connection = {server_->Server(), L"stranger", L"stranger-pass",
                                          world.Project().connection.databaseName};
        // Follows all changes to the connection, so these are not taken for something the action
        // did.
        const World::State before = world.Snapshot();
        // Armed last, directly before the action, so that no statement of the preparation is
        // caught.
        relay.HoldStatement(c.held, c.hold);
        DataSourceResult result;
        {
            // A null handle has nothing to release, so unlocked cases pass through the same code.
            // The lock is declared before the cancelling host and held to the end of the block, so
            // the table becomes free only after the action has returned.
            SqlHandle lock = c.locked ? world.LockNews() : SqlHandle(nullptr, &CDataSQL::DeleteSQL);
            std::optional<CancelWhenHeld> user;
            // Only a swallowed statement or answer leaves the action waiting for a user. In the
            // other modes the broken connection ends the wait by itself.
            if (c.hold == Hold::kSwallow || c.hold == Hold::kSwallowAnswer)
                user.emplace(relay, [&] {
                    // Without this the cancel could come before the server has begun the
                    // statement, and the case would no longer show one that is stopped while it
                    // runs.
                    if (c.locked)
                        world.AwaitTableWait();
                    // An empty text means that the server never sees the statement, so the old
                    // table must be found afterwards.
                    if (*c.aside)
                        world.Execute(c.aside);
                });
            result = c.act(world);
        }
        // In this mode the statement arrives after the action has finished. The checks below must
        // wait until it has ended, or they would pass before it had the chance to change the
        // table.
        if (c.hold == Hold::kResetLate)
            EXPECT_TRUE(relay.AwaitLateEnd());
        // A statement that could not be stopped goes on once the lock is released with the block
        // above; the columns are read only when it has ended.
        world.AwaitServerIdle();
        // Proves that the case took place: the statement was caught, and the action did not send
        // it a second time.
        EXPECT_EQ(relay.Held(), 1);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(world.ServerNewsColumns(), c.server);
        // Given apart from the server's columns, because the two may differ when the outcome is
        // unknown: the project then already looks as if the statement had run.
        EXPECT_EQ(world.ProjectNewsColumns(), c.listed);
        EXPECT_EQ(world.ReadBack(), world.Project().GetTables()) << "the project file agrees with the project";
        const World::State after = world.Snapshot();
        if (c.logged) {
            // Searched only behind the earlier log text, as the preparation has logged a CREATE of
            // its own.
            EXPECT_NE(after.log.find(c.logged, before.log.size()), std::wstring::npos) << os::ToUtf8(c.logged);
        } else {
            EXPECT_EQ(after.log, before.log);
        }
        // A refusal is a full return to the state before, file bytes and log included, even where
        // the statement had begun to run or arrived late.
        if (c.outcome == DataSourceOutcome::DatabaseRefused)
            EXPECT_TRUE(after == before);
    }
}

}

namespace data_source_actions_test {

// The result says whether the project took the change, as the project
// shows it afterwards: a dialog closes, or drops its row, on that alone.
TEST_F(DataSourceActionsTest, TheResultSaysWhetherTheProjectTookTheChange)
{
    using Act = std::function<DataSourceResult(World&)>;
    // FullDisk stops the project file itself, whereas LogWrite lets that file through and stops
    // the log's script after it.
    enum class Fault { None, FullDisk, LogWrite };
    struct Case {
        const char* what;
        bool withNews;
        Act act;
        Fault fault;
        // Expected both of the result's flag and of the project's tables, so the two cannot drift
        // apart unnoticed.
        bool changed;
    };
    // The server has no column named absent and refuses to drop it, so the project must stay as it
    // is.
    const Act refusedChange = [](World& w) {
        return ChangeDataSource(w.Target(), NewsForm(), {{L"absent", DBChangeField::Drop}});
    };
    // The outcome alone would not tell: with the log missed, a create leaves the project unchanged
    // while a change or a delete has altered it.
    const Case cases[] = {
        {"create", false, CreateNews, Fault::None, true},
        {"create: name taken", true, CreateNews, Fault::None, false},
        {"create: disk full", false, CreateNews, Fault::FullDisk, false},
        {"create: log missed, table dropped again", false, CreateNews, Fault::LogWrite, false},
        {"change", true, AddSummaryColumn, Fault::None, true},
        {"change: refused by the server", true, refusedChange, Fault::None, false},
        {"change: log missed, column stays", true, AddSummaryColumn, Fault::LogWrite, true},
        {"delete", true, DeleteNews, Fault::None, true},
        {"delete: disk full", true, DeleteNews, Fault::FullDisk, false},
        {"delete: log missed, table stays deleted", true, DeleteNews, Fault::LogWrite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(*server_);
        if (c.withNews)
            ASSERT_EQ(CreateDataSource(world.Target(), NewsForm()).outcome, DataSourceOutcome::Done);
        // Taken after the source is made, so its creation does not count as the change looked for.
        const World::State before = world.Snapshot();
        DataSourceResult result;
        {
            // At most one of the two is set in a case. Both end with the block, which puts the
            // earlier file hook back before the state is read.
            std::optional<FullDisk> full;
            std::optional<recordtest::FailNthFileOp> logWrite;
            if (c.fault == Fault::FullDisk)
                full.emplace();
            // The project file is written first; the log's script is the second write.
            if (c.fault == Fault::LogWrite)
                logWrite.emplace(os::FileOp::Write, 2);
            result = c.act(world);
        }
        EXPECT_EQ(result.projectChanged, c.changed);
        // Compares the tables themselves, so a flag that is right by its outcome but wrong about
        // the project fails here.
        EXPECT_EQ(world.Snapshot().tables != before.tables, c.changed);
    }
}

}
