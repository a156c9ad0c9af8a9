// Installing a component's server code and events. RenameClassInScript on
// PHP logic scripts of 10 KB and 1 MB, against one search of the same bytes
// for the class name (every byte read once); and InstallServerEvents of
// 1,000 incoming events into a project of 1,000, half of them clashing by
// name, against copying both event maps. Both should stay linear: the
// rename within a small factor of the search, the install within a small
// factor of the copies.
#include "dynamic/ComponentInstaller.h"
#include "store/CProjectModel.h"

#include <benchmark/benchmark.h>

namespace {

std::wstring Script(size_t bytes)
{
    std::wstring script = L"<?php\nclass News extends SYSBLL {\n";
    for (int i = 0; script.size() < bytes; ++i)
        script += L"    public function Helper" + std::to_wstring(i) + L"($a) { return new News(); }\n";
    return script + L"    public News($a) {}\n}\n";
}

void RenameClass(benchmark::State& state)
{
    const std::wstring script = Script(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CComponentInstaller::RenameClassInScript(script, L"News", L"News1"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}

void SearchClass(benchmark::State& state)
{
    const std::wstring script = Script(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(script.find(L"NotThere"));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}

ServerEventRecord Event(const std::wstring& name, int index, wchar_t keyTail)
{
    ServerEventRecord event;
    event.name = name;
    std::wstring key = std::to_wstring(index);
    event.identifier = std::wstring(32 - key.size() - 1, L'a') + keyTail + key;
    event.className = L"Class" + std::wstring(1, keyTail) + std::to_wstring(index);
    event.mainFunction = L"Run";
    event.signature = event.identifier;
    return event;
}

constexpr int kEvents = 1000;

ServerEventMap Events(wchar_t keyTail, int clashEvery)
{
    ServerEventMap events;
    for (int i = 0; i < kEvents; ++i) {
        const std::wstring name = (i % clashEvery == 0 ? L"shared" : std::wstring(1, keyTail)) + std::to_wstring(i);
        events[name] = Event(name, i, keyTail);
    }
    return events;
}

void InstallEvents(benchmark::State& state)
{
    const ServerEventMap stored = Events(L'b', 2);
    const ServerEventMap incoming = Events(L'c', 2);
    for (auto _ : state) {
        state.PauseTiming();
        CProjectModel project;
        project.serverEvents = stored;
        ServerEventMap events = incoming;
        state.ResumeTiming();
        CComponentInstaller installer(project);
        installer.SetOwnerTag(L"0123456789abcdef0123456789abcdef");
        benchmark::DoNotOptimize(installer.InstallServerEvents(events, false));
    }
}

void CopyEventMaps(benchmark::State& state)
{
    const ServerEventMap stored = Events(L'b', 2);
    const ServerEventMap incoming = Events(L'c', 2);
    for (auto _ : state) {
        ServerEventMap first = stored;
        ServerEventMap second = incoming;
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
    }
}

}

BENCHMARK(RenameClass)->Arg(10 << 10)->Arg(1 << 20);
BENCHMARK(SearchClass)->Arg(10 << 10)->Arg(1 << 20);
BENCHMARK(InstallEvents);
BENCHMARK(CopyEventMaps);
