// List costs: a paint of a tree of 10,000 expanded items and of a
// 2,000-row, 4-column grid, each against drawing only the visible rows
// straight on Cairo, and thumbnails of 50 JPEGs
// (1024 x 768) made by the image list's loader against decoding them alone.
#include "canvas/draw/CGridViewWnd.h"
#include "platform/gfx/FontAliases.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUITreeCtrl.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace os;

namespace {

constexpr int kTreeItems = 10000;
constexpr int kPictures = 50;
constexpr int kViewWidth = 300;
constexpr int kViewHeight = 600;

// Exactly the size of the tree, the grid and the image list put into it, so each of them shows its
// full area.
class Parent : public CWnd {
public:
    Parent()
    {
        CUIBaseWnd::RegisterWndClass(L"ListBenchParent");
        CreateEx(0, L"ListBenchParent", L"", WS_POPUP | WS_VISIBLE, {0, 0, kViewWidth, kViewHeight}, nullptr, 0);
    }
};

// Used by the window benchmarks and by their Cairo references, so the same index gives the same
// text on both sides.
std::wstring Label(int i)
{
    return L"元素 Element " + std::to_wstring(i);
}

void BM_TreeOfTenThousandPaint(benchmark::State& state)
{
    TestHarness harness;
    // The application object is shared by the whole process, so the flag is put back to 0 at the
    // end of the function for the benchmarks that follow.
    TheApp().ready = 1;
    Parent owner;
    CUITreeCtrl tree;
    tree.Create(&owner, {0, 0, kViewWidth, kViewHeight}, 1);
    TreeItem* parent = nullptr;
    for (int i = 0; i < kTreeItems; ++i) {
        auto* item = new TreeItem;
        item->text = Label(i);
        // Items 0, 100, 200 up to 9900 become top-level items and the 99 after each become its
        // children: 100 groups of 100. Index 0 is a top-level item, so parent is set before the
        // first child is added.
        if (i % 100 == 0) {
            tree.AddItem(item, false);
            parent = item;
        } else {
            tree.AddChildItem(parent, item, false);
        }
    }
    // The layout is refreshed once, after the last item is in, and outside the timing.
    tree.RefreshLayout(true);
    for (auto _ : state) {
        tree.Redraw();
        tree.UpdateWindow();
    }
    TheApp().ready = 0;
}
BENCHMARK(BM_TreeOfTenThousandPaint);

void BM_VisibleTreeRowsOnCairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, gfx::FontAliases::Resolve(L"微软雅黑").c_str());
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The row height is repeated here by hand, so it must follow the tree's own if that changes.
    // It gives 600 / 27 + 1 = 23 labels.
    const int rowHeight = 27;
    std::vector<std::string> labels;
    for (int i = 0; i < kViewHeight / rowHeight + 1; ++i)
        labels.push_back(os::ToUtf8(Label(i)));
    // One layout object serves all labels. Setting a different text drops its laid-out lines, so
    // unlike a reference with one fixed text this one also pays for shaping each label in each
    // iteration.
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 57 / 255.0, 57 / 255.0, 57 / 255.0);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            pango_layout_set_text(layout, labels[i].c_str(), -1);
            cairo_move_to(cr, 25, 10 + double(i) * rowHeight);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_VisibleTreeRowsOnCairo);

void BM_GridOfTwoThousandRowsPaint(benchmark::State& state)
{
    TestHarness harness;
    Parent owner;
    CGridViewWnd grid;
    grid.Create(&owner, {0, 0, kViewWidth, kViewHeight}, 3);
    GridCellStyle style;
    style.paddingLeft = 5;
    style.paddingRight = 5;
    style.paddingTop = 6;
    style.paddingBottom = 6;
    style.lineColor = RGB(220, 220, 220);
    grid.SetHeaderStyle(style);
    grid.SetRowStyle(style);
    grid.SetStripeColor(RGB(240, 244, 250));
    // Four columns of 75 pixels fill the 300 pixel view exactly.
    for (int c = 0; c < 4; ++c)
        grid.AddColumn(L"列" + std::to_wstring(c), 75);
    // Cells are numbered through the rows, so row 2, column 1 shows label 2 * 4 + 1 = 9. The Cairo
    // reference uses the same formula and therefore draws the texts of the grid's first rows.
    for (int r = 0; r < 2000; ++r) {
        CGridViewWnd::TR row;
        for (int c = 0; c < 4; ++c)
            grid.AddCell(&row, Label(r * 4 + c));
        grid.AddRow(row, false);
    }
    // The rows are added first and laid out together here, before any paint.
    grid.Relayout();
    // The first paint measures every text once; the loop times the repaints.
    grid.Invalidate(false);
    grid.UpdateWindow();
    for (auto _ : state) {
        grid.Invalidate(false);
        grid.UpdateWindow();
    }
}
BENCHMARK(BM_GridOfTwoThousandRowsPaint);

void BM_VisibleGridRowsOnCairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, gfx::FontAliases::Resolve(L"微软雅黑").c_str());
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    const int rowHeight = 28;
    // 600 / 28 + 1 = 22 rows, which makes 88 labels. The last row starts its text at 6 + 21 * 28 =
    // 594, so it is cut by the lower edge.
    const int rows = kViewHeight / rowHeight + 1;
    std::vector<std::string> labels;
    for (int i = 0; i < rows * 4; ++i)
        labels.push_back(os::ToUtf8(Label(i)));
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 252 / 255.0, 254 / 255.0);
        cairo_paint(cr);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c) {
                cairo_set_source_rgb(cr, 0, 0, 0);
                pango_layout_set_text(layout, labels[std::size_t(r * 4 + c)].c_str(), -1);
                // The offsets 5 and 6 are the left and top padding given to the grid's cells, and
                // 75 is its column width: column 3 starts its text at x = 230.
                cairo_move_to(cr, 5 + c * 75, 6 + r * rowHeight);
                pango_cairo_show_layout(cr, layout);
            }
        }
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_VisibleGridRowsOnCairo);

// The files are written on the first call in a process and the list is kept in a static, so both
// JPEG benchmarks read the same pictures. They call this before their loops, which keeps the
// encoding out of the timing.
const std::vector<std::filesystem::path>& Jpegs()
{
    static const std::vector<std::filesystem::path> paths = [] {
        const auto folder = std::filesystem::temp_directory_path() / "tavro-list-bench";
        std::filesystem::create_directories(folder);
        gfx::Bitmap picture(1024, 768);
        // Red follows the low byte of x and green that of y, with blue at 0. At x = 300 red is 300
        // & 255 = 44, so the gradient starts over every 256 pixels, four times across and three
        // times down. This gives the decoder more to do than one flat colour.
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                picture.SetPixel(x, y, 0xFF000000u | std::uint32_t((x & 0xFF) << 16) | std::uint32_t((y & 0xFF) << 8));
        std::vector<std::filesystem::path> made;
        for (int i = 0; i < kPictures; ++i) {
            made.push_back(folder / ("p" + std::to_string(i) + ".jpg"));
            gfx::ImageFile::Save(picture, made.back(), "image/jpeg");
        }
        return made;
    }();
    return paths;
}

void BM_FiftyThumbnailsThroughTheLoader(benchmark::State& state)
{
    TestHarness harness;
    Parent owner;
    CUIImageList list;
    list.Create(&owner, {0, 0, kViewWidth, kViewHeight}, 2);
    const auto& paths = Jpegs();
    for (auto _ : state) {
        // Starts from an empty list, so the 50 items and their thumbnails are made anew each time.
        // Clearing and refilling the list are part of the time.
        list.ClearItems();
        for (const auto& path : paths) {
            auto* item = new ImageListItem;
            item->path = path.wstring();
            list.AddItemNoLoad(item);
        }
        // Items were added without loading, so the loader is started once for the whole batch.
        list.RestartLoader();
        // The thumbnails are made by workers. Without this wait the loop would time little more
        // than starting them, and the next iteration would clear the list while they were still
        // busy.
        CUIThumbLoader::WaitForWorkers();
    }
    // Empties the list and handles the messages still queued while the list and its owner exist.
    list.ClearItems();
    harness.Pump();
}
BENCHMARK(BM_FiftyThumbnailsThroughTheLoader)->Unit(benchmark::kMillisecond);

// Decodes the files one after another on the calling thread, without a list, items or scaling.
void BM_FiftyJpegDecodesAlone(benchmark::State& state)
{
    const auto& paths = Jpegs();
    for (auto _ : state)
        for (const auto& path : paths)
            benchmark::DoNotOptimize(gfx::ImageFile::Load(path));
}
BENCHMARK(BM_FiftyJpegDecodesAlone)->Unit(benchmark::kMillisecond);

}
