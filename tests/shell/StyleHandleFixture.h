#pragma once
// Pages of a project in a temporary folder, each in a real GDI canvas
// window registered with the application as an open view, with boxes to
// style and the page file's bytes to compare undo and redo against.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/TestHarness.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"

class CProjectModel;
#include "PlacedBox.h"

namespace gfx {
class Bitmap;
}

namespace tavrotest {

bool Marked(const CPageView& view);

class StyleHandleFixture : public testing::Test {
protected:
    StyleHandleFixture();
    ~StyleHandleFixture() override;

    // A page BIN/<name> of 600 x 400 in a canvas of its own, made the
    // active view.
    CPageView& OpenPage(const std::wstring& name = L"page.qel");
    CPageView& View(size_t index = 0) { return *canvases_.at(index)->GetPageView(); }
    CGDIWorkView& Canvas(size_t index = 0) { return *canvases_.at(index); }
    CProjectModel& Project();
    // A positioned box of the first page (or of the given one) without a
    // style record.
    CElemeBaseAttrModel* AddBox(int left, int top, int width, int height, CPageView* view = nullptr);
    // A box in the flow of the parent, after its other children.
    CElemeBaseAttrModel* AddFlowBox(CElemeBaseAttrModel* parent, int width, int height);
    // The page file's bytes as a save writes them now.
    std::string PageBytes(size_t index = 0);
    // What the first canvas shows of the page, painted now.
    std::unique_ptr<gfx::Bitmap> Picture();
    // Writes a picture file of one colour under the project's HTML folder.
    std::wstring WritePng(const std::string& relative, int width, int height, std::uint32_t argb);
    std::filesystem::path Folder() const { return dir_.Path(); }
    std::wstring WinPath(const std::string& relative) const;

    os::TestHarness harness_;
    CanvasHost host_{os::RECT{0, 0, 900, 700}};
    TempDir dir_;
    std::vector<std::unique_ptr<CGDIWorkView>> canvases_;
    int count_ = 0;
};

}
