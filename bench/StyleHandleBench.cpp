// The two heavy commits of the style handles against what they are built
// on: a loaded 1920 x 1080 background picture on a 1200 x 800 box against
// composing and converting that picture alone, and a new project default
// font over four open pages of 2,000 text elements each against refreshing
// those pages directly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/GDIDraw.h"
#include "canvas/images/BackgroundImageComposer.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CStyleProjectHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

namespace {

constexpr int kPictureWidth = 1920;
constexpr int kPictureHeight = 1080;
constexpr int kBoxWidth = 1200;
constexpr int kBoxHeight = 800;
constexpr int kViews = 4;
constexpr int kTextElements = 2000;

// A project in a folder of its own under the temporary folder.
struct BenchProject {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("style-handle-bench-" + std::to_string(::getpid()));

    BenchProject()
    {
        std::filesystem::create_directories(folder);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder.string());
        project->projectFilePath = project->folder + L"\\site.snx";
        project->defaultFont.size = 12;
        TheApp().SetCurrentProject(std::move(project));
    }
    ~BenchProject()
    {
        TheApp().SetCurrentProject(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// A page view without a window: its drawing back-end and image cache, and
// elements with draw objects in rows.
struct BenchView {
    GDIDraw draw;
    CPageData page;
    // The view's document frees the elements.
    CPageView view;

    explicit BenchView(const std::wstring& key)
    {
        page.width = 1400;
        page.height = 20000;
        view.GetDocument().SetPageData(&page);
        view.SetDraw(&draw);
        auto cache = std::make_unique<CImageCache>(&draw, TheApp().GetCurrentProject());
        cache->SetOwnerKey(key);
        view.SetImageCache(std::move(cache));
    }
    ~BenchView() { view.GetHistory().Clear(); }

    CElemeBaseAttrModel* Add(float x, float y, float width, float height, const std::wstring& text)
    {
        auto* element = new CElemeBaseAttrModel();
        auto drawObject = std::make_unique<CPageDraw>();
        drawObject->x = x;
        drawObject->y = y;
        drawObject->width = width;
        drawObject->height = height;
        element->SetDrawObject(std::move(drawObject));
        element->SetText(text);
        element->page = &page;
        element->positioned = 1;
        view.GetElements().push_back(element);
        return element;
    }
};

std::unique_ptr<gfx::Bitmap> LoadedPicture()
{
    auto picture = std::make_unique<gfx::Bitmap>(kPictureWidth, kPictureHeight);
    picture->Fill(0xFF3060C0);
    return picture;
}

CStyleTable PictureBackground(int round)
{
    CStyleTable style;
    style.backgroundImage = round % 2 ? L"images/a.png" : L"images/b.png";
    style.backgroundRepeat = BackgroundRepeat::NoRepeat;
    return style;
}

// ---- A background picture ----

void BM_SetStyleRecordWithPicture(benchmark::State& state)
{
    BenchProject project;
    BenchView page(L"bench.qel");
    CElemeBaseAttrModel* box = page.Add(50, 50, kBoxWidth, kBoxHeight, L"");
    CStyleModelHandle handle;
    handle.BindPage(box, &page.view);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<gfx::Bitmap> picture = LoadedPicture();
        const CStyleTable background = PictureBackground(++round);
        state.ResumeTiming();
        handle.SetStyleRecord(&background, &picture);
    }
}
BENCHMARK(BM_SetStyleRecordWithPicture)->Unit(benchmark::kMillisecond);

// Reference: the composer and the conversion to the back-end's image alone.
void BM_ComposeAndConvertReference(benchmark::State& state)
{
    GDIDraw draw;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<gfx::Bitmap> picture = LoadedPicture();
        CStyleTable background = PictureBackground(++round);
        state.ResumeTiming();
        BackgroundImageComposer composer(picture.get(), &background, kBoxWidth, kBoxHeight);
        std::unique_ptr<CD2DImageHolder> image = draw.ImageFromGdiplus(composer.Compose(), false);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ComposeAndConvertReference)->Unit(benchmark::kMillisecond);

// ---- The project's default font over the open pages ----

struct OpenPages {
    std::vector<std::unique_ptr<BenchView>> views;

    OpenPages()
    {
        for (int v = 0; v < kViews; ++v) {
            views.push_back(std::make_unique<BenchView>(L"page" + std::to_wstring(v)));
            for (int i = 0; i < kTextElements; ++i)
                views.back()->Add(float((i % 10) * 130), float((i / 10) * 40), 120, 30, L"Some words of text");
            TheApp().AddView(&views.back()->view);
        }
        TheApp().SetActiveView(&views.front()->view);
    }
    ~OpenPages()
    {
        for (auto& view : views)
            TheApp().RemoveView(&view->view);
    }
};

void BM_ProjectDefaultFont(benchmark::State& state)
{
    BenchProject project;
    OpenPages pages;
    CStyleProjectHandle handle;
    handle.BindPage(nullptr, &pages.views.front()->view);
    CFontStyle font = *handle.GetFont();
    for (auto _ : state) {
        font.size = font.size == 20 ? 12 : 20;
        handle.SetFont(&font);
    }
}
BENCHMARK(BM_ProjectDefaultFont)->Unit(benchmark::kMillisecond);

// Reference: the same pages refreshed with their text laid out again.
void BM_RefreshElementReference(benchmark::State& state)
{
    BenchProject project;
    OpenPages pages;
    for (auto _ : state) {
        for (auto& view : pages.views)
            view->view.RefreshElement(true, nullptr, true);
    }
}
BENCHMARK(BM_RefreshElementReference)->Unit(benchmark::kMillisecond);

}
