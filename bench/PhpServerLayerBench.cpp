// The PHP server-layer run of build-all for 10 and 100 tables of 10 fields
// (list tables with two data lists each, 20 server events): data-access,
// business and controller classes, admin pages, dispatcher and event files.
// Reference, in the same run: writing the very files it wrote (same names,
// same bytes) with plain stdio, each flushed to disk, the floor any
// crash-safe writer of them has. Wall time: the run waits on the disk.
#include "generate/CPHPWrite.h"
#include "model/CDataSourceBinding.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The number of events is fixed, so going from 10 to 100 tables grows the table classes and lists
// but not the event files.
constexpr int kEvents = 20;

CDataFieldInfo Field(const std::wstring& name, int type, int length = 0)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    return field;
}

// Each list selects two columns and filters by one condition, cat equal to the query-string value
// of the same name. The table must therefore have a cat field, as those made by PhpSite do.
CDataSourceBinding List(const std::wstring& key, const std::wstring& table, const std::wstring& tableId, int paged)
{
    CDataSourceBinding list;
    list.guid = key;
    list.mode = BindingMode::List;
    list.script.tableName = table;
    list.script.tableId = tableId;
    list.script.columns = {L"id", L"title"};
    SQLWhere where;
    where.column = L"cat";
    where.source = WhereSource::QueryString;
    where.op = WhereOperator::Equal;
    where.value = L"cat";
    where.parameterName = L"cat";
    list.script.where = {where};
    // The paging names and the page size are filled in either way; only this flag tells the two
    // lists of a table apart, apart from their key.
    list.script.pagingEnabled = paged;
    list.script.totalCountName = L"total";
    list.script.pageSizeName = L"size";
    list.script.pageSize = 15;
    return list;
}

struct PhpSite {
    explicit PhpSite(int tables)
    {
        // The table count is part of the folder's name, so the runs with 10 and 100 tables do not
        // mix their files.
        folder = ScratchPath(("-php" + std::to_string(tables)).c_str());
        fs::remove_all(folder);
        fs::create_directories(folder + "/HTML/admin/tools");
        static const std::string data = ScratchPath("-user");
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder);
        project->kind = kProjectPhp;
        for (int t = 0; t < tables; ++t) {
            const std::wstring name = L"table" + std::to_wstring(t);
            // Pads the name with zeros to 32 characters: table7 has 6, so 26 zeros go before it.
            // The names differ, so the guids do too.
            const std::wstring guid = std::wstring(32 - name.size(), L'0') + name;
            // The index creates the entry, and the reference fills it in place.
            CDataTableInfo& table = project->GetTables()[name];
            table.name = name;
            table.guid = guid;
            table.category = 1;
            // Ten fields with nine different type numbers, so the generator passes through many of
            // its cases; only hits and cat share one. Only title has a length.
            table.fields = {Field(L"title", 1, 100), Field(L"hits", 0), Field(L"cat", 0),     Field(L"hot", 5),
                            Field(L"recommend", 4), Field(L"status", 9), Field(L"body", 7), Field(L"pic", 6),
                            Field(L"added", 2),     Field(L"count", 10)};
            for (int l = 0; l < 2; ++l) {
                const std::wstring key = name + L"list" + std::to_wstring(l) + std::wstring(20, L'a');
                // The loop index goes in as the paged flag: list 0 is unpaged, list 1 is paged.
                project->dataLists[key] = List(key, name, guid, l);
            }
        }
        for (int e = 0; e < kEvents; ++e) {
            ServerEventRecord event;
            event.name = L"Event" + std::to_wstring(e);
            event.requestType = e % 3;
            // Odd events share the class Common and even ones get their own, such as Events4. With
            // 20 events that makes one class of ten functions and ten classes of one.
            event.className = e % 2 ? L"Common" : L"Events" + std::to_wstring(e);
            event.mainFunction = L"Run" + std::to_wstring(e);
            // The function's name must match mainFunction above, and its one argument the
            // parameter declared below.
            event.logicScript = L"    public function Run" + std::to_wstring(e) + L"($a) { return $a; }\n";
            event.parameters = {{L"a", 2, L"", 1, L"", 0}};
            project->SetServerEvent(L"e" + std::to_wstring(e), event);
        }
        TheApp().SetCurrentProject(std::move(project));
    }
    ~PhpSite()
    {
        // The project leaves the application before the folder it describes is deleted.
        TheApp().SetCurrentProject(nullptr);
        fs::remove_all(folder);
    }

    void Run()
    {
        CProjectModel* project = TheApp().GetCurrentProject();
        // Each event is marked again before each run, so later iterations ask for the same event
        // work as the first even if generating changes the mark.
        for (auto& [key, event] : project->GetServerEvents())
            event.regenerate = 1;
        CPHPWrite writer(project);
        writer.GenerateServerCode(nullptr);
    }

    // Every written file with its bytes.
    std::map<std::string, std::vector<char>> Files() const
    {
        // Walks the whole site folder and keeps regular files only. The map sorts by path, so the
        // reference writes them in a fixed order.
        std::map<std::string, std::vector<char>> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = FileBytes(entry.path().string());
        return files;
    }

    std::string folder;
};

void BM_PhpServerLayerRun(benchmark::State& state)
{
    PhpSite site(static_cast<int>(state.range(0)));
    // Only the first iteration writes into a fresh folder; the later ones meet the files of the
    // run before.
    for (auto _ : state)
        site.Run();
    // The total of tables over all iterations, divided by the elapsed time: 10 tables in 30
    // iterations that take 2 seconds show as 150 tables/s.
    state.counters["tables/s"] =
        benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhpServerLayerRun)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files written by plain stdio and flushed to disk, as the
// writer's crash-safe file writes are.
void BM_PhpServerLayerPlainWrite(benchmark::State& state)
{
    PhpSite site(static_cast<int>(state.range(0)));
    // One untimed run creates the files, and their bytes are then held in memory, so the loop
    // below only writes.
    site.Run();
    const auto files = site.Files();
    // An iteration rewrites the full set at the same paths, so its tables/s stands directly
    // against that of BM_PhpServerLayerRun.
    for (auto _ : state)
        for (const auto& [path, bytes] : files)
            PlainWriteFlushed(path, bytes);
    state.counters["tables/s"] =
        benchmark::Counter(static_cast<double>(state.range(0) * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhpServerLayerPlainWrite)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}
