/*
 * Sets up a project on disk, opens its pages in canvas windows and hands tests the boxes, saved
 * bytes and pictures they compare. The constructor installs the project in the application, and
 * OpenPage relies on it for the page path and the image cache. The canvases belong to the fixture
 * while the application is just told of their views, so the destructor has to take the views out
 * before it frees the canvases. Both box makers share one counter, which keeps their ids distinct
 * across pages.
 */
#include "StyleHandleFixture.h"

#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

namespace tavrotest {

// Looks for the asterisk anywhere in the title, so a page whose own name held one would count as
// marked too.
bool Marked(const CPageView& view)
{
    return view.GetTitle().find(L'*') != std::wstring::npos;
}

// The folders are made up front: BIN for the page files and HTML/images for pictures. The
// application takes ownership of the project.
StyleHandleFixture::StyleHandleFixture()
{
    auto project = std::make_unique<CProjectModel>();
    project->folder = os::FromUtf8(dir_.Path().string());
    project->projectFilePath = WinPath("site.snx");
    std::filesystem::create_directories(dir_.Path() / "BIN");
    std::filesystem::create_directories(dir_.Path() / "HTML" / "images");
    TheApp().SetCurrentProject(std::move(project));
}

// The order matters: histories are cleared and views unregistered while their canvases still
// exist, then the canvases go, and the project goes last because their image caches were given its
// address.
StyleHandleFixture::~StyleHandleFixture()
{
    for (auto& canvas : canvases_) {
        canvas->GetPageView()->GetHistory().Clear();
        TheApp().RemoveView(canvas->GetPageView());
    }
    canvases_.clear();
    TheApp().SetCurrentProject(nullptr);
}

CProjectModel& StyleHandleFixture::Project()
{
    return *TheApp().GetCurrentProject();
}

// Turns "BIN/page.qel" into the temporary folder's path followed by "\BIN\page.qel". Just the
// relative part has its slashes changed; the folder's own path stays as the system gives it.
std::wstring StyleHandleFixture::WinPath(const std::string& relative) const
{
    std::wstring tail = os::FromUtf8(relative);
    for (wchar_t& c : tail) {
        if (c == L'/')
            c = L'\\';
    }
    return os::FromUtf8(dir_.Path().string()) + L"\\" + tail;
}

// Builds the window first, then binds a page view to it, fills in the page data and attaches the
// page. The page data is reached through the canvas, so it can be filled in after BindPageView and
// not before.
CPageView& StyleHandleFixture::OpenPage(const std::wstring& name)
{
    auto canvas = std::make_unique<CGDIWorkView>();
    canvas->SetDraw(std::make_unique<GDIDraw>());
    EXPECT_GT(canvas->CreateView(&host_, os::RECT{0, 0, 800, 600}, nullptr), 0);
    canvas->BindPageView(std::make_unique<CPageView>());
    canvas->CreateRenderTarget();
    CPageData& page = *canvas->GetPageData();
    page.width = 600;
    page.height = 400;
    page.name = name;
    page.filePath = WinPath("BIN/" + os::ToUtf8(name));
    canvas->GetPageView()->SetTitle(name);
    auto cache = std::make_unique<CImageCache>(canvas->GetDraw(), &Project());
    cache->SetOwnerKey(name);
    canvas->GetPageView()->SetImageCache(std::move(cache));
    canvas->AttachPage();
    canvas->UpdateExtents(true);
    canvas->Show(true);
    canvas->ReloadPage(0);
    // The reference stays good after the move into canvases_ below, since the move passes on the
    // pointer and leaves the canvas and its view where they are.
    CPageView& view = *canvas->GetPageView();
    TheApp().AddView(&view);
    TheApp().SetActiveView(&view);
    canvases_.push_back(std::move(canvas));
    harness_.Pump();
    return view;
}

// Without a view the box goes to the first page. The first box of a fixture gets an id ending in
// 1001 and the row id row1; the counter runs on over all pages, so ids do not repeat between them.
CElemeBaseAttrModel* StyleHandleFixture::AddBox(int left, int top, int width, int height, CPageView* view)
{
    CPageView& page = view ? *view : View();
    ++count_;
    return PlaceBox(page, {.elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + count_),
                           .left = left,
                           .top = top,
                           .width = width,
                           .height = height,
                           .rowId = L"row" + std::to_wstring(count_),
                           .sizeInStyle = true});
}

CElemeBaseAttrModel* StyleHandleFixture::AddFlowBox(CElemeBaseAttrModel* parent, int width, int height)
{
    CPageView& page = View();
    // Stacks the boxes downwards: in a parent with its top at 40 that holds children 20 and 30
    // high, the next one starts at 90. An empty parent gives its own top.
    const int top = parent->children.empty() ? parent->GetTop() : parent->children.back()->GetBottom();
    auto* element = new CElemeBaseAttrModel();
    element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
    element->kind = 1;
    element->page = &page.GetPageData();
    element->SetRect(parent->GetLeft(), top, parent->GetLeft() + width, top + height);
    element->width = Px(float(width));
    element->height = Px(float(height));
    element->AttachAsChild(parent);
    page.GetDrawObject(*element);
    // Comes after attaching, as the offset is measured from the parent.
    element->UpdateOffsetInParent();
    element->ResetLocalRect();
    // The row id has to be set before the element is registered under it.
    element->rowId = L"row" + std::to_wstring(count_);
    CElementTreeOps(&page).RegisterRowId(*element);
    return element;
}

// Really saves: the page's file is written over and read back. ResolveWinPath turns the backslash
// path kept in the page data into one the file system can open.
std::string StyleHandleFixture::PageBytes(size_t index)
{
    CPageView& view = View(index);
    CPageLoader loader(&view);
    EXPECT_TRUE(loader.SavePage());
    return ReadFileBytes(os::ResolveWinPath(view.GetPageData().filePath));
}

std::unique_ptr<gfx::Bitmap> StyleHandleFixture::Picture()
{
    // The page's size, 600 x 400 from OpenPage, and not the 800 x 600 of the canvas window.
    const CIntRect area{0, 0, View().GetPageData().width, View().GetPageData().height};
    const std::filesystem::path path = dir_.Path() / "picture.png";
    return Canvas().RenderToImage(area, false, false, os::FromUtf8(path.string()));
}

// The path is relative to HTML and comes back unchanged, with forward slashes. A subfolder other
// than images has to be created by the caller first.
std::wstring StyleHandleFixture::WritePng(const std::string& relative, int width, int height, std::uint32_t argb)
{
    gfx::Bitmap picture(width, height);
    picture.Fill(argb);
    EXPECT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / relative, "image/png"));
    return os::FromUtf8(relative);
}

}
