/*
 * Shows three property panes as one scrolling column inside a berth and passes the canvas
 * selection on to them. Create makes the window and then the panes, and each resize or pane layout
 * message runs the stacking pass again. That pass shifts the panes by the scroll bars' positions
 * and then reports the resulting content size back to the bars.
 */
#include "editors/panes/CUIElemeProperty.h"

#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIBerth.h"

#include <algorithm>

namespace {

constexpr int kLineStep = 1;
constexpr int kScrollPixels = 1;

}

CUIElemeProperty::CUIElemeProperty()
    : scrollBars_(std::make_unique<CUIScrollBars>())
{
}

CUIElemeProperty::~CUIElemeProperty()
{
    scrollBars_->DestroyBars();
}

bool CUIElemeProperty::Create(CUIBerth* berth, os::UINT id)
{
    const os::RECT client = berth->GetClientRect();
    CUControls::Create(berth, {CUIBerth::kBarSize, 0, client.right, client.bottom}, id, L"CUIElemeProperty");
    berth->AddPane(this);
    CreatePanes();
    return true;
}

void CUIElemeProperty::CreatePanes()
{
    struct Slot {
        CUIDockPane* pane;
        os::UINT id;
        const wchar_t* name;
    };
    const Slot slots[] = {{&common_, CUICommonProperty::kPaneId, L"CommonProperty"},
                          {&object_, CUIObjectProperty::kPaneId, L"CUIObjectProperty"},
                          {&font_, CUIFontProperty::kPaneId, L"CUIFontProperty"}};
    for (const Slot& slot : slots) {
        // A floating pane gets its own window through Float; a docked one starts as an empty child
        // rectangle and receives its real size from the LayoutPanes call below.
        if (slot.pane->GetState() == CUIDockPane::kFloating)
            slot.pane->Float(slot.id);
        else
            slot.pane->Create(this, {0, 0, 0, 0}, slot.id, slot.name);
    }
    for (const Slot& slot : slots) {
        slot.pane->SetDockHost(this);
        panes_.push_back(slot.pane);
    }
    scrollBars_->Attach(this, kLineStep);
    LayoutPanes();
}

void CUIElemeProperty::LayoutPanes()
{
    if (!m_hWnd)
        return;
    int vertical = 0;
    int horizontal = 0;
    scrollBars_->GetPositions(&vertical, &horizontal);
    int y = 0;
    int contentWidth = 0;
    // y adds up heights in unscrolled coordinates, and the offsets are subtracted only when a pane
    // is placed. With heights 100 and 200 and a vertical offset of 50, the panes span -50 to 50
    // and 50 to 250, while y ends at 300.
    for (CUIDockPane* pane : panes_) {
        // A pane closed through its toggle leaves its place in the stack.
        if (pane->GetState() == CUIDockPane::kFloating || pane->IsClosed() || !pane->m_hWnd)
            continue;
        os::SIZE preferred;
        pane->GetPreferredSize(&preferred);
        // No pane is narrower than the client area, but contentWidth takes the preferred width
        // alone, so stretching a pane never adds horizontal scrolling.
        const int width = std::max(clientWidth_, int(preferred.cx));
        pane->MoveWindow({-horizontal, y - vertical, width - horizontal, y - vertical + preferred.cy}, true);
        contentWidth = std::max(contentWidth, int(preferred.cx));
        y += preferred.cy;
    }
    scrollBars_->SetViewSize({clientWidth_, clientHeight_});
    scrollBars_->Update(contentWidth, y);
}

void CUIElemeProperty::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    LayoutPanes();
}

os::LRESULT CUIElemeProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::PaneLayoutChanged) {
        LayoutPanes();
        return 1;
    }
    return CUControls::OnUserMessage(message, wParam, lParam);
}

os::LRESULT CUIElemeProperty::OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen)
{
    // The cast reads the low 16 bits as signed, so a delta arriving as 65416 becomes -120 and
    // keeps its direction.
    scrollBars_->Wheel(std::int16_t(delta) * kScrollPixels);
    return DefaultHandling();
}

void CUIElemeProperty::SaveLayout()
{
    common_.SaveLayout();
    object_.SaveLayout();
    font_.SaveLayout();
}

// ---- The hub's operations ----

void CUIElemeProperty::SetElement(CElemeBaseAttrModel* element)
{
    common_.SetElement(element);
    object_.SetElement(element);
    font_.SetElement(element);
}

void CUIElemeProperty::SetPage(CPageView* view)
{
    common_.SetElement(nullptr);
    object_.SetElement(nullptr);
    font_.SetPage(view);
}

// Without a view or a selection the font pane falls back to the page; with several elements
// selected it follows the last one.
void CUIElemeProperty::ShowSelectionFont(CPageView* view)
{
    if (view && view->GetSelection().HasSelection())
        font_.SetElement(view->GetSelection().GetLast());
    else
        font_.SetPage(view);
}

void CUIElemeProperty::RefreshObject()
{
    object_.Refresh();
}
