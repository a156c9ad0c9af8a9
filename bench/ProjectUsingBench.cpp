// The referenced-files dialog's OK step (split, trim, merge case copies,
// compare with the stored list) over 1,000 to 100,000 entries, half of them
// case copies, against one hash-set pass over the same texts: the ratio
// must not grow with the size.
#include "editors/dialogs/CNDialogUsingBase.h"
#include "model/helpers/TextHelpers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// n entries "Scripts/File<i>.js;\r\n", every second one an upper-cased copy
// of the one before.
std::wstring ListText(int n)
{
    std::wstring text;
    for (int i = 0; i < n; ++i) {
        std::wstring entry = L"scripts/file" + std::to_wstring(i / 2) + L".js";
        if (i % 2)
            std::transform(entry.begin(), entry.end(), entry.begin(), ::towupper);
        text += entry + L";\r\n";
    }
    return text;
}

void BM_ReferencedFilesOk(benchmark::State& state)
{
    const std::wstring text = ListText(int(state.range(0)));
    // The stored list holds the same files in reverse order: OK finds no
    // change after comparing every entry.
    std::vector<std::wstring> stored = CNDialogUsingBase::ParseList(text, true);
    std::reverse(stored.begin(), stored.end());
    for (auto _ : state) {
        const std::vector<std::wstring> list = CNDialogUsingBase::ParseList(text, true);
        benchmark::DoNotOptimize(CNDialogUsingBase::IsSameList(list, stored));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReferencedFilesOk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Reference: split the same text and put every lower-cased entry into one
// hash set.
void BM_OneHashSetPass(benchmark::State& state)
{
    const std::wstring text = ListText(int(state.range(0)));
    for (auto _ : state) {
        std::vector<std::wstring> parts;
        SplitString(parts, text, L";", true);
        std::unordered_set<std::wstring> seen;
        for (const std::wstring& part : parts)
            seen.insert(LowerCaseAZ(TrimText(part)));
        benchmark::DoNotOptimize(seen.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneHashSetPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}
