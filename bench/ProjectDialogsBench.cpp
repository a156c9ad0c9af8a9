// Project dialog costs: the picture picker on a folder of 300 JPEGs
// (1024 x 768) until every thumbnail is in, against decoding and scaling
// the same files alone; and a 2,000-element page of 1920 x 4000 exported in
// each format, against encoding the already rendered picture.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "editors/dialogs/CNDialogSaveImage.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageExportSettings.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/controls/CUIThumbLoader.h"
#include "uikit/controls/LoadThumbnail.h"
#include "CanvasBenchHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// kPictures also scales the reported item rate, so both picture benchmarks give pictures per
// second and can be compared directly.
constexpr int kPictures = 300;
constexpr int kThumbSize = 100;
constexpr int kElements = 2000;
constexpr int kPageWidth = 1920;
constexpr int kPageHeight = 4000;

// A project folder with 300 JPEGs under HTML\Images, made once per run.
const fs::path& PictureProject()
{
    // The process id in the name keeps two runs at the same time from sharing a folder.
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / ("tavro-bench-pictures-" + std::to_string(::getpid()));
        fs::create_directories(root / "HTML" / "Images");
        gfx::Bitmap picture(1024, 768);
        // Fills the picture with gradients and an xor pattern instead of one flat colour, which
        // would compress unusually well. At x 300, y 5 the parts are 44, 5 and 41, so the pixel is
        // 0xFF2C0529.
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                picture.SetPixel(x, y, 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
        // The picture is encoded once and the same bytes are written 300 times, as p0.jpg to
        // p299.jpg, so every file costs the same to decode.
        const std::vector<uint8_t> jpeg = gfx::ImageFile::Encode(picture, "image/jpeg");
        for (int i = 0; i < kPictures; ++i) {
            FILE* file = std::fopen((root / "HTML" / "Images" / ("p" + std::to_string(i) + ".jpg")).c_str(), "wb");
            std::fwrite(jpeg.data(), 1, jpeg.size(), file);
            std::fclose(file);
        }
        std::atexit([] { fs::remove_all(PictureProject()); });
        return root;
    }();
    return folder;
}

void BM_PicturePickerUntilAllThumbnails(benchmark::State& state)
{
    // Calling PictureProject here creates the files before the loop, which keeps that work out of
    // the measured time.
    const std::wstring folder = os::FromUtf8(PictureProject().string());
    os::TestHarness harness;
    TheApp().ready = 1;
    for (auto _ : state) {
        CNDialogSelectFile dialog(CNDialogSelectFile::kPictures, folder);
        // The callback has to be set before RunModal, which holds this thread until the dialog
        // ends. The callback waits for the thumbnail workers and then closes the dialog, so an
        // iteration covers opening the dialog, loading and closing.
        harness.WhenIdle([&] {
            CUIThumbLoader::WaitForWorkers();
            dialog.EndDialog(os::IDOK);
        });
        dialog.RunModal(true);
    }
    TheApp().ready = 0;
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_PicturePickerUntilAllThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same pictures decoded and scaled on one thread.
void BM_DecodeAndScalePicturesAlone(benchmark::State& state)
{
    const fs::path images = PictureProject() / "HTML" / "Images";
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            os::SIZE size{};
            // Keeps the compiler from dropping the thumbnail, which nothing else uses.
            benchmark::DoNotOptimize(
                LoadThumbnail(images / ("p" + std::to_string(i) + ".jpg"), kThumbSize, kThumbSize, &size));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_DecodeAndScalePicturesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// A canvas with 2,000 coloured boxes on a 1920 x 4000 page.
struct ExportScene {
    ExportScene()
    {
        canvas = std::make_unique<CGDIWorkView>();
        canvas->SetDraw(std::make_unique<GDIDraw>());
        CPageData& page = OpenBenchPage(*canvas, host, 800, 600, kPageWidth, kPageHeight);
        for (int i = 0; i < kElements; ++i) {
            auto* element = new CElemeBaseAttrModel();
            element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(10000 + i);
            element->kind = ElemeKind::Div;
            // 40 columns of 48 fill the width of 1920, and 50 rows of 80 fill the height of 4000.
            // The boxes are 44 x 72, so they never touch; the last one, i = 1999, spans 1872 to
            // 1916 across and 3920 to 3992 down. Changing kElements or the page size means
            // adapting these steps.
            const int left = (i % 40) * 48;
            const int top = (i / 40) * 80;
            element->SetRect(left, top, left + 44, top + 72);
            element->offsetInParent = {float(left), float(top)};
            element->page = &page;
            // The first colour part runs from 40 to 239, so neighbouring boxes differ and the
            // value stays within a byte.
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(40 + i % 200, 90, 160, 255);
            canvas->GetElements()->push_back(element);
        }
        ShowBenchPage(*canvas);
        settings.folder = os::FromUtf8(out.string());
        settings.fileName = L"page";
        fs::create_directories(out);
    }
    // The history is reached through the canvas, so it is cleared first. The canvas is then
    // released while the host and the harness still exist.
    ~ExportScene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        fs::remove_all(out);
    }

    // Members are built in this order, so harness and host are ready when the constructor body
    // opens the page on them, and the output path is set before the settings take it.
    os::TestHarness harness{os::SIZE{800, 600}};
    CanvasBenchHost host{800, 600};
    std::unique_ptr<CWorkView> canvas;
    CImageExportSettings settings;
    fs::path out = fs::temp_directory_path() / ("tavro-bench-export-" + std::to_string(::getpid()));
};

// type: 0 PNG, 1 GIF, 2 JPG, 3 BMP.
void BM_ExportPage(benchmark::State& state)
{
    // Building the page happens once, outside the loop; an iteration measures only the export
    // call, which covers rendering, encoding and writing.
    ExportScene scene;
    scene.settings.imageType = int(state.range(0));
    const std::wstring extension = CNDialogSaveImage::GetExtension(scene.settings.imageType);
    for (auto _ : state)
        if (!scene.canvas->ExportPageImage(scene.settings, extension))
            state.SkipWithError("no picture written");
}
BENCHMARK(BM_ExportPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: encoding the rendered picture of the same page.
void BM_EncodeRenderedPage(benchmark::State& state)
{
    ExportScene scene;
    scene.settings.imageType = 0;
    // Exports once as PNG and loads the file back. PNG is lossless, so the loop encodes the same
    // pixels the export rendered, whichever format the row measures.
    if (!scene.canvas->ExportPageImage(scene.settings, L"png")) {
        state.SkipWithError("no picture written");
        return;
    }
    const gfx::Bitmap picture = gfx::ImageFile::Load(scene.out / "page.png");
    const std::string extension = "." + os::ToUtf8(CNDialogSaveImage::GetExtension(int(state.range(0))));
    const std::string mime = gfx::ImageFile::MimeForExtension(extension);
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::ImageFile::Encode(picture, mime));
}
// Rows 0 to 3 are the same formats as in BM_ExportPage. Subtracting a row here from its partner
// there leaves roughly the cost of rendering and writing the file.
BENCHMARK(BM_EncodeRenderedPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}
