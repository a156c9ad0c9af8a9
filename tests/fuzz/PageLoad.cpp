// Loads a page whole into a page view the way a document tab does, with its
// master page and the picture of its image elements. The input holds the
// three files: u32 length + page file (BIN\p.qel), u32 length + master page
// (BIN\m.mqel), then the picture (HTML\img\a.png).
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/helpers/ElementList.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "tests/fuzz/driver/FuzzInputFile.h"
#include "tests/fuzz/driver/FuzzScratchFolder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The next length-prefixed part; the rest of the input when the length
// does not fit.
std::pair<const uint8_t*, size_t> NextPart(const uint8_t*& data, size_t& size)
{
    uint32_t length = 0;
    if (size >= 4) {
        std::memcpy(&length, data, 4);
        data += 4;
        size -= 4;
    }
    const size_t taken = length < size ? length : size;
    std::pair<const uint8_t*, size_t> part{data, taken};
    data += taken;
    size -= taken;
    return part;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)fuzzinput::Input();  // answers every prompt
    const std::filesystem::path& root = fuzzinput::Scratch().Path();
    const auto page = NextPart(data, size);
    const auto master = NextPart(data, size);
    fuzzinput::WriteFile(root / "BIN" / "p.qel", page.first, page.second);
    fuzzinput::WriteFile(root / "BIN" / "m.mqel", master.first, master.second);
    fuzzinput::WriteFile(root / "HTML" / "img" / "a.png", data, size);

    auto model = std::make_unique<CProjectModel>();
    const std::string folder = root.string();
    model->folder = std::wstring(folder.begin(), folder.end());
    TheApp().SetCurrentProject(std::move(model));
    static GDIDraw draw;
    {
        CPageView view;
        view.SetDraw(&draw);
        CPageData* pageData = &view.GetPageData();
        pageData->filePath = TheApp().GetCurrentProject()->folder + L"\\BIN\\p.qel";
        CPageLoader(&view).LoadPage(&pageData);
        DeleteElementList(&view.GetElements(), false);
    }
    TheApp().SetCurrentProject(nullptr);
    return 0;
}
