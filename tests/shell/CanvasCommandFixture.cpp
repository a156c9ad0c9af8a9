/*
 * Gives canvas tests a temporary project, a page open on a recording canvas, and helpers that add
 * boxes, select them, send keys and undo. The constructor makes the project current, and Open must
 * run before any helper that reaches the canvas or its view. The app holds plain pointers to the
 * view and the head panel, so the destructor withdraws them before they die.
 */
#include "CanvasCommandFixture.h"

#include "canvas/CPageDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "platform/os/Clipboard.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

namespace tavrotest {

CanvasCommandFixture::CanvasCommandFixture()
{
    auto project = std::make_unique<CProjectModel>();
    project->folder = os::FromUtf8(dir_.Path().string());
    std::filesystem::create_directories(dir_.Path() / "BIN");
    TheApp().SetCurrentProject(std::move(project));
    TheApp().SetHubPanel(HubPanel::Head, &head_);
    os::Clipboard::Empty();
}

CanvasCommandFixture::~CanvasCommandFixture()
{
    // A test that never called Open has no canvas to take down.
    if (canvas_ && canvas_->GetPageView()) {
        // The history is emptied and the app forgets the view while the view still exists; the
        // reset below comes after both.
        canvas_->GetPageView()->GetHistory().Clear();
        TheApp().RemoveView(canvas_->GetPageView());
    }
    canvas_.reset();
    os::Clipboard::Empty();
    TheApp().SetHubPanel(HubPanel::Head, nullptr);
    TheApp().SetCurrentProject(nullptr);
}

void CanvasCommandFixture::Open(const std::wstring& fileName, int pageType)
{
    canvas_ = std::make_unique<RecordingCanvas>();
    canvas_->SetDraw(std::make_unique<GDIDraw>());
    // A failure here returns from Open alone, so the calling test carries on with a canvas that
    // has no page view bound.
    ASSERT_GT(canvas_->CreateView(&host_, os::RECT{0, 0, 800, 600}, nullptr), 0);
    canvas_->BindPageView(std::make_unique<CPageView>());
    canvas_->CreateRenderTarget();
    CPageData& page = *canvas_->GetPageData();
    page.width = 1000;
    page.height = 800;
    page.pageType = pageType;
    page.name = fileName;
    page.filePath = WinPath("BIN/" + os::ToUtf8(fileName));
    View().SetTitle(fileName);
    canvas_->AttachPage();
    canvas_->UpdateExtents(true);
    canvas_->Show(true);
    canvas_->ReloadPage(0);
    TheApp().AddView(&View());
    TheApp().SetActiveView(&View());
    // Pending messages are handled before the counter is zeroed, or a late refresh would be
    // counted against the test.
    harness_.Pump();
    // Opening announces the page; the tests count what comes after.
    head_.refreshes = 0;
}

CElemeBaseAttrModel* CanvasCommandFixture::AddBox(CElemeBaseAttrModel* parent, int left, int top, int width,
                                                  int height, int kind)
{
    auto* element = new CElemeBaseAttrModel();
    // 28 fixed characters and four digits make a 32-character id: the first box ends in 1001 and
    // stands in row1.
    element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
    element->kind = kind;
    element->page = canvas_->GetPageData();
    element->SetRect(left, top, left + width, top + height);
    element->width = {float(width), float(width), width, 0.0f, UnitCode::Px};
    element->height = {float(height), float(height), height, 0.0f, UnitCode::Px};
    if (parent)
        element->AttachAsChild(parent);
    else
        Elements().push_back(element);
    // Called for its effect on the element; the returned object is not needed.
    View().GetDrawObject(*element);
    element->UpdateOffsetInParent();
    element->ResetLocalRect();
    element->positioned = 1;
    element->SyncPositionBlock(false, true);
    // Each box stands in a layout row of its own, as a loaded page's do.
    element->rowId = L"row" + std::to_wstring(count_);
    CElementTreeOps(&View()).RegisterRowId(*element);
    return element;
}

void CanvasCommandFixture::Select(std::initializer_list<CElemeBaseAttrModel*> elements)
{
    Selection().Clear(false);
    for (CElemeBaseAttrModel* element : elements)
        Selection().Add(element, false);
}

void CanvasCommandFixture::Key(int vk, bool control, os::LPARAM lParam)
{
    if (control)
        harness_.KeyDown(os::VK_CONTROL);
    // SendMessage returns only after the window has handled the key, so Control is still down for
    // the whole command.
    os::SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyDown, os::WPARAM(vk), lParam);
    if (control)
        harness_.KeyUp(os::VK_CONTROL);
}

void CanvasCommandFixture::KeyUp(int vk)
{
    os::SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyUp, os::WPARAM(vk), 0);
}

// Only the relative part has its slashes turned: "BIN/a.qel" becomes the folder as it stands, then
// \BIN\a.qel.
std::wstring CanvasCommandFixture::WinPath(const std::string& relative) const
{
    std::wstring tail = os::FromUtf8(relative);
    for (wchar_t& c : tail) {
        if (c == L'/')
            c = L'\\';
    }
    return os::FromUtf8(dir_.Path().string()) + L"\\" + tail;
}

bool CanvasCommandFixture::Exists(const std::string& relative) const
{
    return std::filesystem::exists(os::ResolveWinPath(WinPath(relative)));
}

// Goes through Ctrl+Z as a user would and returns how far the history index moved back: from 3 to
// 2 gives 1, and 0 means nothing was undone.
int CanvasCommandFixture::Undo()
{
    CActionHistory& history = View().GetHistory();
    const int before = history.GetCurrentIndex();
    Key('Z', true);
    return before - history.GetCurrentIndex();
}

}
