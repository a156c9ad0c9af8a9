// The data classes of an ASP.NET build-all run (entity, data-access and
// business class per table, and the row conversions) for 10 and 50 tables
// of 12 fields with two bindings each, measured against writing the same
// files' bytes with WriteUtf8File.
#include "generate/CAspNetWrite.h"
#include "model/helpers/FileHelpers.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Builds an ASP.NET project in memory, makes it the program's current one and times the server
// code writer on it, reporting files per second. BenchProject looks after the output folder and
// the span in which the project is current, while the helpers before it fill in the fields and
// bindings. The reference runs the writer once untimed, reads the results back as text and times
// only writing them again. Both benchmarks use the same folder name and the one current project,
// so two BenchProjects must not exist at once.
constexpr int kProjectAspNet = 1;
constexpr int kFieldsPerTable = 12;
constexpr int kFieldTypes = 11;

// Types cycle through 0 to 10: fields f0 to f10 of a table get one each, and f11 starts over with
// type 0.
CDataFieldInfo Field(int index)
{
    CDataFieldInfo field;
    field.name = L"f" + std::to_wstring(index);
    field.type = index % kFieldTypes;
    field.length = 50;
    field.editable = 1;
    return field;
}

SQLWhere Condition(const std::wstring& column, int source, int type)
{
    SQLWhere item;
    item.column = column;
    item.source = source;
    item.value = column;
    item.columnType = type;
    item.parameterName = column;
    return item;
}

// A paged list with a request condition and a record found by its id.
void AddBindings(CProjectModel& project, const CDataTableInfo& table, int index)
{
    for (int mode : {BindingMode::List, 5}) {
        CDataSourceBinding binding;
        // This is the key in dataLists, so it must be unique in the project. Table 3 gives L100003
        // and R100003: the letter keeps a table's two bindings apart, the number those of
        // different tables.
        binding.guid = (mode == BindingMode::List ? L"L" : L"R") + std::to_wstring(100000 + index);
        binding.mode = mode;
        binding.script.tableName = table.name;
        binding.script.tableId = table.guid;
        binding.script.columns = {L"f0", L"f1"};
        binding.script.pagingEnabled = mode == BindingMode::List;
        binding.script.pageSizeName = L"size";
        binding.script.totalCountName = L"pages";
        binding.script.where = {mode == BindingMode::List ? Condition(L"f0", WhereSource::QueryString, 0)
                                                          : Condition(L"id", WhereSource::QueryString, 0)};
        project.dataLists[binding.guid] = binding;
    }
}

struct BenchProject {
    explicit BenchProject(int tables)
    {
        folder = ScratchPath("-aspnet");
        std::filesystem::create_directories(folder + "/HTML");
        // The path is made once per process and stays in the environment after the destructor, so
        // later projects use the same data folder.
        static const std::string data = ScratchPath("-user");
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder);
        project->kind = kProjectAspNet;
        for (int t = 0; t < tables; ++t) {
            CDataTableInfo& table = project->GetTables()[L"t" + std::to_wstring(t)];
            table.name = L"t" + std::to_wstring(t);
            table.guid = L"guid" + std::to_wstring(t);
            table.category = 1;
            table.script = 1;
            for (int f = 0; f < kFieldsPerTable; ++f)
                table.fields.push_back(Field(f));
            AddBindings(*project, table, t);
        }
        // Ownership passes to the program and the local pointer is empty afterwards, which is why
        // Run asks for the current project.
        TheApp().SetCurrentProject(std::move(project));
    }
    // The next BenchProject gets the same folder name, and files left here would be counted or
    // rewritten as its own.
    ~BenchProject()
    {
        TheApp().SetCurrentProject(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Each run makes a new writer, so its construction is part of the measured time.
    void Run() const
    {
        CAspNetWrite writer(TheApp().GetCurrentProject());
        writer.GenerateServerCode(nullptr);
    }

    std::string folder;
};

void BM_GenerateServerCode(benchmark::State& state)
{
    BenchProject project(static_cast<int>(state.range(0)));
    int files = 0;
    for (auto _ : state)
        project.Run();
    // Walked after the loop, so the count is not timed. It holds the files present after the last
    // run and is multiplied by the iterations: 40 files after 5 iterations would count as 200.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project.folder))
        files += entry.is_regular_file();
    state.counters["files_per_second"] =
        benchmark::Counter(double(files) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same files' texts written as they are.
void BM_WriteSameFiles(benchmark::State& state)
{
    BenchProject project(static_cast<int>(state.range(0)));
    project.Run();
    std::vector<std::pair<std::wstring, std::wstring>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project.folder)) {
        if (!entry.is_regular_file())
            continue;
        // Reading and decoding happen before the loop, so only the write is timed. Each file must
        // begin with the three-byte mark, as the first three bytes are dropped without a look at
        // them.
        const std::vector<char> bytes = FileBytes(entry.path().string());
        // The byte-order mark is written again by the writer.
        const std::string text(bytes.begin() + 3, bytes.end());
        files.emplace_back(os::FromUtf8(entry.path().string()), os::FromUtf8(text));
    }
    for (auto _ : state)
        for (const auto& [path, text] : files)
            WriteUtf8File(path, text, true);
    state.counters["files_per_second"] =
        benchmark::Counter(double(files.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}

// The rate and the number of iterations go by wall-clock time, because CPU time would leave out
// waiting for the disk. The arguments are table counts: 10 tables bring 20 bindings, 50 bring 100.
BENCHMARK(BM_GenerateServerCode)->Arg(10)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameFiles)->Arg(10)->Arg(50)->UseRealTime()->Unit(benchmark::kMillisecond);
