// Requests per second of a generated PHP list page on php -S, on the shipped
// framework with its rows from a private MariaDB server, measured against a
// static copy of the same page's HTML served by the same php -S: what the
// framework, the page class and the query add to a plain file.
#include "generate/CPHPWrite.h"
#include "generate/CPageWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "storelink/CDataSQL.h"
#include "storelink/SQLTableField.h"

#include "ScratchFiles.h"
#include "support/SiteFixture.h"
#include "support/CurlSession.h"
#include "support/MariaDbServer.h"
#include "support/NewsTable.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int kProjectPhp = 2;
// ServedSite looks for the title "News 3" in the answer, so this must stay at 4 or more.
constexpr int kRows = 20;
// One key in three places: the list's guid, its entry in the project's data lists and the binding
// of the box on the page. They must agree for the page to find its list.
constexpr const wchar_t* kListKey = L"LISTBENCHAAAAAAAAAAAAAAAAAAAAAAA";

// The site, its database and its server, made once for the program.
struct ServedSite {
    // Builds the site in the order its parts depend on each other: project, database, framework,
    // server code, page, and at last the PHP server. If a step leaves the page unable to answer,
    // ready stays false and the benchmarks are skipped.
    ServedSite()
    {
        tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
        if (!server)
            return;
        folder = ScratchPath("-phplist");
        // Files left by an earlier run are removed first, so the site holds only what this run
        // makes.
        fs::remove_all(folder);
        fs::create_directories(folder / "BIN");
        fs::create_directories(folder / "HTML");
        static const std::string data = ScratchPath("-user");
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        // Both variables are set before TheApp() is called below.
        setenv("TAVRO_PROGRAM_DIR", TAVRO_BUILD_DIR, 1);

        auto model = std::make_unique<CProjectModel>();
        model->folder = folder.wstring();
        model->kind = kProjectPhp;
        // The project keeps the database name it is given here; the table, the rows and the
        // generated site then use that same database.
        model->connection = {server->Server(), server->User(), server->Password(), server->NewDatabase()};
        tavrotest::AddNewsTable(*model);
        CDataSourceBinding list;
        list.guid = kListKey;
        list.mode = BindingMode::List;
        list.script.tableName = L"news";
        list.script.tableId = tavrotest::kNewsTableGuid;
        list.script.columns = {L"title"};
        model->dataLists[kListKey] = list;
        TheApp().SetCurrentProject(std::move(model));
        // The pointer was moved from in the line above, so the project is fetched back from the
        // application.
        CProjectModel& project = *TheApp().GetCurrentProject();

        // The instance comes from a factory and goes back through DeleteSQL, not through plain
        // delete.
        std::unique_ptr<CDataSQL, void (*)(CDataSQL*)> sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
        const CDBConnectInfo& c = project.connection;
        sql->Connection(c.server, c.databaseName, c.user, c.password, 1);
        std::vector<SQLTableField> columns{{L"title", 1, 100, L"", 1}};
        std::wstring script;
        sql->CreateTable(L"news", columns, script);
        // The table must exist by now. The titles run from "News 0" to "News 19".
        for (int i = 0; i < kRows; ++i)
            server->Execute(c.databaseName, "INSERT INTO news (title) VALUES ('News " + std::to_string(i) + "')");

        std::wstring archive = (fs::path(TAVRO_BUILD_DIR) / "data" / "Lan2.zip").wstring();
        std::wstring html = (folder / "HTML").wstring();
        CZipUtils zip;
        // The framework is unpacked before anything is generated; the other way round, the archive
        // could overwrite generated files of the same name.
        zip.Zip_UnPackFiles(archive, html, "");
        std::wstring error;
        CPHPWrite writer(&project);
        writer.WriteDbConfig(error, &project);
        writer.GenerateServerCode(nullptr);
        WritePage(list);

        // Started last, when the files under its root are in place.
        php = std::make_unique<sitetest::PhpServer>(folder / "HTML");
        tavrotest::CurlSession client;
        const auto [status, body] = client.Get(php->Url("/list.php"));
        // Status 200 alone would also pass for an empty list; a title from the database shows that
        // the framework, the query and the page work together.
        if (status == 200 && body.find("News 3") != std::string::npos) {
            // The static copy is the very answer just received, so both benchmarks fetch the same
            // HTML and differ only in how it is produced.
            tavrotest::WriteFileBytes(folder / "HTML" / "list-static.html", body);
            ready = true;
        }
    }

    // A box listing the news, each row showing its title.
    void WritePage(const CDataSourceBinding& list)
    {
        CElementList elements;
        std::map<std::wstring, CRowIdEntry> rows;
        auto* box = new CElemeBaseAttrModel;
        // The page gets its own copy of the binding, with the same guid as the one in the project.
        box->dataBinding = std::make_unique<CDataSourceBinding>(list);
        box->rowId = L"r1";
        rows[L"r1"].members[box->GetId()] = {};
        auto* title = new CElemeBaseAttrModel;
        title->kind = ElemeKind::Span;
        title->text = L"title";
        // The name after the @ is the column the list selects.
        title->dataTextTemplate = L"@title";
        title->rowId = L"r2";
        rows[L"r2"].members[title->GetId()] = {};
        title->parent = box;
        box->children.push_back(title);
        elements.push_back(box);
        CPageData page;
        page.filePath = folder.wstring() + L"\\BIN\\list.qel";
        page.name = L"list.qel";
        CPageWrite writer(&elements, &page, nullptr);
        writer.SetRowMap(&rows);
        writer.Run(folder.wstring() + L"\\HTML\\list.php");
        // The elements are needed only until the writer has run; the tree made with new is given
        // back here.
        DeleteElementList(&elements, false);
    }

    fs::path folder;
    std::unique_ptr<sitetest::PhpServer> php;
    // Set only after a real request has succeeded, and read by Serve before it touches php, which
    // is null when the constructor left early.
    bool ready = false;
};

ServedSite& Site()
{
    // Made on the first call, before any timed loop, and shared by both benchmarks.
    static ServedSite site;
    return site;
}

void Serve(benchmark::State& state, const char* path)
{
    ServedSite& site = Site();
    if (!site.ready) {
        state.SkipWithError("php or MariaDB missing, or the page did not answer");
        return;
    }
    tavrotest::CurlSession client;
    const std::string url = site.php->Url(path);
    for (auto _ : state) {
        const auto [status, body] = client.Get(url);
        if (status != 200) {
            state.SkipWithError("the page did not answer 200");
            // SkipWithError does not end the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(body.data());
    }
    // One iteration is one request, so items per second are requests per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_GeneratedListPage(benchmark::State& state)
{
    Serve(state, "/list.php");
}

void BM_StaticCopyOfTheListPage(benchmark::State& state)
{
    Serve(state, "/list-static.html");
}

}

// Wall time, because the work is done in the PHP and MariaDB processes, whose CPU time does not
// count as this program's.
BENCHMARK(BM_GeneratedListPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StaticCopyOfTheListPage)->Unit(benchmark::kMillisecond)->UseRealTime();
