// The server-event editor's code check (class in the logic and data code,
// then the public main function) on logic scripts of 10 KB, 100 KB and
// 1 MB, for the PHP and the ASP.NET writer. The function sits at the end
// behind many other public functions, so the whole script is scanned.
// Reference, in the same run: one search over the same bytes for a class
// name that is not there, so every byte is read once. The check should grow linearly: 1 MB within 12 x of 100 KB.
#include "editors/dynamic/CNDialogEventAdd.h"
#include "generate/CLanBaseWrite.h"
#include "store/CProjectModel.h"

#include <benchmark/benchmark.h>

namespace {

struct Language {
    int kind;
    const wchar_t* logicHead;
    const wchar_t* data;
    const wchar_t* otherFunction;  // %d: a number
    const wchar_t* mainFunction;
};

const Language kPhp{2, L"<?php\nnamespace QVServers\\BLLEvents;\nclass News extends \\QVServers\\Pages\\SYSBLL {\n",
                    L"<?php\nnamespace QVServers\\DALEvents;\nclass News extends \\QVServers\\DAL\\DBBase {\n}\n",
                    L"    public function Helper%d($a, $b) { return $a; }\n",
                    L"    public function GetList($a, $b) { return $b; }\n}\n"};
const Language kAspNet{1, L"namespace QVServers.BLLEvents {\npublic class News : SYSBLL {\n",
                       L"namespace QVServers.DALEvents {\npublic class News : DataBase { }\n}\n",
                       L"    public string Helper%d(string a,int b) { return a; }\n",
                       L"    public string GetList(string a,int b) { return a; }\n}\n}\n"};

ServerEventRecord Script(const Language& language, size_t bytes)
{
    ServerEventRecord record;
    record.logicScript = language.logicHead;
    for (int i = 0; record.logicScript.size() < bytes; ++i) {
        std::wstring line = language.otherFunction;
        line.replace(line.find(L"%d"), 2, std::to_wstring(i));
        record.logicScript += line;
    }
    record.logicScript += language.mainFunction;
    record.dataScript = language.data;
    return record;
}

void Check(benchmark::State& state, const Language& language)
{
    CProjectModel project;
    project.kind = language.kind;
    auto writer = CLanBaseWrite::Create(&project);
    const ServerEventRecord record = Script(language, size_t(state.range(0)));
    for (auto _ : state) {
        const bool found = CNDialogEventAdd::CheckEventCode(*writer, record, L"News", L"GetList", L"");
        if (!found)
            state.SkipWithError("the check did not find the class and function");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.logicScript.size()));
}

void ClassNameSearch(benchmark::State& state, const Language& language)
{
    const ServerEventRecord record = Script(language, size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(record.logicScript.find(L"class Newz"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(record.logicScript.size()));
}

BENCHMARK_CAPTURE(Check, Php, kPhp)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Check, AspNet, kAspNet)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClassNameSearch, Php, kPhp)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ClassNameSearch, AspNet, kAspNet)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

}
