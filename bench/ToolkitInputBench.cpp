// Input controls against their cheap forms: an edit box painting 1000
// character cells against the same text held as one value string, and the
// colour picker's palette against filling the same bitmap with one colour.
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/controls/CUIColorSelector.h"
#include "uikit/controls/CUIEdit.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace os;

namespace {

// At 600 x 100 it holds the 500 x 30 edit box completely, so the box is not clipped.
class Parent : public CWnd {
public:
    Parent()
    {
        CUIBaseWnd::RegisterWndClass(L"BenchInputParent");
        CreateEx(0, L"BenchInputParent", L"", WS_POPUP | WS_VISIBLE, {0, 0, 600, 100}, nullptr, 0);
    }
};

// Runs through a to z again and again: index 26 is 'a' once more and the last, 999, is 'l' (999 %
// 26 = 11).
std::wstring ThousandCharacters()
{
    std::wstring text;
    for (int i = 0; i < 1000; ++i)
        text += wchar_t(L'a' + i % 26);
    return text;
}

// Both benchmarks share this body, so they differ only in the call that stores the text. Window
// size, text and paint loop stay equal, and storing the text is not timed.
void PaintEdit(benchmark::State& state, bool asCells)
{
    TestHarness harness;
    Parent parent;
    CUIEdit edit;
    edit.Create(&parent, {0, 0, 500, 30}, 1, CUIEdit::kText);
    if (asCells)
        edit.SetText(ThousandCharacters(), false);
    else
        edit.SetValueText(ThousandCharacters());
    for (auto _ : state) {
        edit.Invalidate(false);
        edit.UpdateWindow();
    }
}

void BM_EditPaintThousandCells(benchmark::State& state)
{
    PaintEdit(state, true);
}
BENCHMARK(BM_EditPaintThousandCells);

void BM_EditPaintValueText(benchmark::State& state)
{
    PaintEdit(state, false);
}
BENCHMARK(BM_EditPaintValueText);

void BM_BuildPalette(benchmark::State& state)
{
    for (auto _ : state) {
        gfx::Bitmap palette = CUIColorSelector::BuildPalette(255, 0, 128);
        benchmark::DoNotOptimize(palette.Row(0));
    }
}
BENCHMARK(BM_BuildPalette);

void BM_FillPaletteOneColour(benchmark::State& state)
{
    for (auto _ : state) {
        // The bitmap is allocated inside the loop because BuildPalette also returns a new one each
        // time.
        gfx::Bitmap palette(CUIColorSelector::kPaletteSize, CUIColorSelector::kPaletteSize);
        // The same colour that BuildPalette is given, as ARGB: FF opaque, FF = 255 red, 00 green,
        // 80 = 128 blue.
        palette.Fill(0xFFFF0080u);
        benchmark::DoNotOptimize(palette.Row(0));
    }
}
BENCHMARK(BM_FillPaletteOneColour);

}
