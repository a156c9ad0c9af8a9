// Opening "数据源列表" on a list binding of 5,000 sample rows until its
// first frame is painted, against the same viewer holding one screenful of
// rows (the reference): a viewer that draws and measures only what shows
// opens about as fast whatever the row count.
#include <benchmark/benchmark.h>

#include <string>

#include "editors/dynamic/CNDialogDataDBList.h"
#include "editors/dynamic/IBindingOwner.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kManyRows = 5000;
// The viewer's 400-pixel body shows 14 rows.
constexpr int kScreenfulRows = 15;

struct Owner : IBindingOwner {
    explicit Owner(int rows)
    {
        binding.mode = BindingMode::List;
        binding.script.columns = {L"title", L"author", L"body"};
        for (int i = 0; i < rows; ++i)
            binding.sampleRows.push_back({{L"title", L"新闻标题 Title " + std::to_wstring(i)},
                                          {L"author", L"作者 " + std::to_wstring(i % 37)},
                                          {L"body", L"正文 <b>body</b> \"quoted\" " + std::to_wstring(i * 7)}});
    }
    CDataSourceBinding* GetBinding() override { return &binding; }
    CDataSourceBinding binding;
};

void OpenUntilPainted(benchmark::State& state, int rows)
{
    os::TestHarness harness;
    TheApp().ready = 1;
    Owner owner(rows);
    for (auto _ : state) {
        CNDialogDataDBList dialog(owner);
        harness.WhenIdle(
            [&] {
                dialog.GetGrid().UpdateWindow();
                benchmark::DoNotOptimize(dialog.GetGrid().GetContentHeight());
                dialog.EndDialog(os::IDOK);
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    }
    TheApp().ready = 0;
}

void BM_ListViewerOfFiveThousandRows(benchmark::State& state)
{
    OpenUntilPainted(state, kManyRows);
}
BENCHMARK(BM_ListViewerOfFiveThousandRows)->Unit(benchmark::kMillisecond);

void BM_ListViewerOfOneScreenfulReference(benchmark::State& state)
{
    OpenUntilPainted(state, kScreenfulRows);
}
BENCHMARK(BM_ListViewerOfOneScreenfulReference)->Unit(benchmark::kMillisecond);

}
