/*
 * Runs the tool column in its three placements: two inside the palette window, one as a child of
 * the main window. Changing between the two parents destroys the column's window and creates it
 * again, while the object with its placement and hidden flag lives on. Clicks come in as messages:
 * a tool goes to the main host, and the lower button opens a drop list whose result hides the
 * tools or changes the placement. The placement has to be set before Create, which picks colours,
 * margins and menu states by it.
 */
#include "uikit/docking/CUIToolChild.h"

#include "platform/os/CodePage.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/docking/CUILayoutSettings.h"
#include "uikit/docking/CUIMainHost.h"
#include "uikit/docking/CUITools.h"

#include <stdexcept>

namespace {

constexpr int kToolSheet = 168;
constexpr int kCell = 30;
constexpr int kListHeight = 480;
constexpr int kPinnedTop = 15;
constexpr int kPinnedBottomMargin = 5;
// A tool's selected face lies twelve cells after its normal one: tool 3 uses cells 3 and 15, the
// list tool cells 11 and 23.
constexpr int kWhiteOffset = 12;
constexpr int kMoveViewTools = 10;
// The select-list tool keeps its tool number as value; its normal face is
// the cell after the ten numbered tools.
constexpr int kListTool = 13;
constexpr int kListToolCell = 11;
constexpr int kMoreListWidth = 60;
constexpr os::COLORREF kPinnedBack = os::RGB(239, 239, 239);
constexpr os::COLORREF kPaletteBack = os::RGB(244, 244, 244);
constexpr os::COLORREF kBorder = os::RGB(144, 144, 144);

ButtonItem ToolItem(int value, int normal, int selected, const wchar_t* tip)
{
    ButtonItem item;
    item.text = tip;
    item.value = value;
    item.normalIcon = normal;
    item.hoverIcon = normal;
    item.selectedIcon = selected;
    return item;
}

CUIDropOption MoreOption(const wchar_t* text, int value, int icon, int hover, int disabled, bool enabled)
{
    CUIDropOption option;
    option.text = text;
    option.value = value;
    option.icon = icon;
    option.hoverIcon = hover;
    option.disabledIcon = disabled;
    option.enabled = enabled ? 1 : 0;
    return option;
}

}

CUIToolChild::CUIToolChild()
{
    // Without a record the header's defaults stand: shown, in the palette, offset 40, 75. A saved
    // offset is taken only for a floating palette; otherwise GetPosition keeps giving the default.
    if (const CUILayoutSettings::ToolRecord* record = UIToolkit().GetLayoutSettings().GetToolRecord(false)) {
        hidden_ = record->Hide;
        type_ = record->Type;
        if (type_ == kFloatingPalette) {
            px_ = record->PX;
            py_ = record->PY;
        }
    }
}

CUIToolChild::~CUIToolChild()
{
    CloseMoreList();
}

os::COLORREF CUIToolChild::ListBack() const
{
    return type_ == kPinned ? kPinnedBack : kPaletteBack;
}

bool CUIToolChild::Create(os::CWnd* parent)
{
    backColour_ = ListBack();
    borderPen_ = CreatePen(kBorder, 1.0f);
    CUControls::Create(parent, {}, kId, L"CUIToolChild");
    for (CUIButImage* list : {&tools_, &more_}) {
        list->SetBackColor(ListBack());
        list->SetPadding(5, 5, 5, 5);
    }
    // The armed tool stays lit until the canvas reports another one.
    tools_.SetStickySelection(true);
    tools_.Create(this, {}, kToolListId);
    more_.Create(this, {}, kMoreId);
    const gfx::Bitmap* sheet = UIToolkit().GetResourceManager().GetPng(kToolSheet);
    tools_.SetIcon(sheet, kCell, kCell, kToolRow);
    more_.SetIcon(sheet, kCell, kCell, kMoreRow);
    FillLists();
    RebuildMoreOptions();
    LayOut();
    return true;
}

void CUIToolChild::FillLists()
{
    // Create runs again after a change of parent, so both lists are emptied before they are
    // filled.
    tools_.RemoveAllItems();
    tools_.AddItemRecord(ToolItem(0, 0, kWhiteOffset, L"选择"));
    for (int tool = 1; tool <= kMoveViewTools; ++tool)
        tools_.AddItemRecord(ToolItem(tool, tool, tool + kWhiteOffset, L"移动视图"));
    tools_.AddItemRecord(ToolItem(kListTool, kListToolCell, kListToolCell + kWhiteOffset, L"移动视图"));
    more_.RemoveAllItems();
    more_.AddItemRecord(ToolItem(0, 0, 1, L"更多"));
}

void CUIToolChild::RebuildMoreOptions()
{
    moreOptions_.clear();
    // Hiding stays enabled in all placements. Of the other three options the one matching type_ is
    // disabled, so this has to run again whenever type_ changes.
    moreOptions_.push_back(MoreOption(L"隐藏", kMoreHide, 0, 4, -1, true));
    moreOptions_.push_back(MoreOption(L"靠左", kMorePin, 1, 5, 12, type_ != kPinned));
    moreOptions_.push_back(MoreOption(L"固定", kMoreFix, 2, 6, 13, type_ != kInPalette));
    moreOptions_.push_back(MoreOption(L"浮动", kMoreFloat, 3, 7, 14, type_ != kFloatingPalette));
}

void CUIToolChild::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    LayOut();
}

void CUIToolChild::LayOut()
{
    if (!tools_.m_hWnd || !more_.m_hWnd)
        return;
    const bool pinned = type_ == kPinned;
    // Pinned, the 40-pixel buttons are centred in the 50-pixel column, from 5 to 45, and a client
    // height of 600 puts the lower one at 555 to 595. In the palette no margin is added, as
    // CUITools::PlaceToolBox centres the whole box.
    const int x0 = pinned ? (clientWidth_ - kButtonSize) / 2 : 0;
    const int top = pinned ? kPinnedTop : 0;
    const int margin = pinned ? kPinnedBottomMargin : 0;
    tools_.MoveWindow({x0, top, x0 + kButtonSize, top + kListHeight}, true);
    more_.MoveWindow({x0, clientHeight_ - margin - kButtonSize, x0 + kButtonSize, clientHeight_ - margin}, true);
}

void CUIToolChild::Draw(gfx::Graphics* g)
{
    if (type_ == kPinned)
        g->DrawLine(*borderPen_, float(clientWidth_ - 1), 0.0f, float(clientWidth_ - 1), float(clientHeight_));
}

os::LRESULT CUIToolChild::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::ImageButtonClicked: OnButtonClicked(reinterpret_cast<const CUIButImage*>(lParam)); return 0;
    case ToolkitMsg::PopupDone: OnMoreResult(wParam); return 0;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

void CUIToolChild::OnButtonClicked(const CUIButImage* list)
{
    if (list == &tools_) {
        const ButtonItem* item = tools_.GetSelectedItem();
        CUIMainHost* host = CUIMainHost::Find();
        if (item && host)
            host->HandToolChoice(item->value, m_hWnd);
    } else if (list == &more_) {
        OpenMoreList();
    }
}

void CUIToolChild::OpenMoreList()
{
    CloseMoreList();
    moreList_ = std::make_unique<CUIDrop>();
    moreList_->SetItems(&moreOptions_);
    moreList_->SetPadding(5, 5, 5, 5);
    moreList_->SetItemPadding(3, 5, 3, 5);
    moreList_->SetSheetIcon(18, 18, kMenuRow);
    os::SIZE line;
    if (!UIToolkit().MeasureText(m_hWnd, L"我", DefaultFace(), CUIDrop::kFontSize, &line, true, false))
        line.cy = CUIDrop::kFontSize;
    moreList_->Show(this, kMoreListWidth, line.cy, clientWidth_, clientHeight_);
}

void CUIToolChild::CloseMoreList()
{
    if (moreList_ && moreList_->m_hWnd)
        moreList_->DestroyWindow();
    moreList_.reset();
}

void CUIToolChild::OnMoreResult(os::WPARAM chosen)
{
    // Only a result of 1 counts as a choice. Anything else becomes -1 rather than 0, because 0 is
    // kMoreHide and a dismissed list would then hide the tools.
    const CUIDropOption* option = moreList_ && chosen == 1 ? moreList_->GetChosenItem() : nullptr;
    try {
        switch (option ? option->value : -1) {
        case kMoreHide: HideTools(); break;
        case kMorePin: PinToMainWindow(); return;
        case kMoreFix: UnpinToPalette(); break;
        case kMoreFloat: FloatTools(); break;
        default: break;
        }
    } catch (const std::runtime_error& error) {
        CloseMoreList();
        UIToolkit().ShowAlert(os::FromUtf8(error.what()), os::kPromptOk);
        return;
    }
    CloseMoreList();
    more_.ClearSelection();
}

// With layOut 1 the palette also places the tool box, needed once the box has a new window.
// SendMessage returns after the palette has handled the request, so callers can build on it.
void CUIToolChild::TellPalette(os::WPARAM show, os::LPARAM layOut) const
{
    // A palette not made yet is made to be shown; one to hide can wait.
    const bool made = palette_ && (show ? palette_->MakeIfPlaced() : palette_->m_hWnd != nullptr);
    if (made)
        palette_->SendMessage(ToolkitMsg::ToolPaletteShow, show, layOut);
}

void CUIToolChild::Relayout() const
{
    if (CUIMainHost* host = CUIMainHost::Find())
        host->RelayoutMain();
}

// In the palette it is the palette window that gets hidden, not the box's own. Pinned, the main
// window takes back the margin and is laid out before the column disappears. ShowTools mirrors
// this.
void CUIToolChild::HideTools()
{
    hidden_ = 1;
    if (type_ != kPinned) {
        TellPalette(0, 0);
        return;
    }
    if (CUIMainHost* host = CUIMainHost::Find())
        host->SetLeftMargin(0);
    Relayout();
    ShowWindow(os::SW_HIDE);
}

void CUIToolChild::ShowTools()
{
    hidden_ = 0;
    if (type_ != kPinned) {
        TellPalette(1, 0);
        return;
    }
    if (CUIMainHost* host = CUIMainHost::Find())
        host->SetLeftMargin(kColumnWidth);
    Relayout();
    ShowWindow(os::SW_SHOW);
}

void CUIToolChild::PinToMainWindow()
{
    os::CWnd* main = UIToolkit().mainWindow;
    CUIMainHost* host = CUIMainHost::Find();
    if (!main || !host)
        return;
    // The order matters: the list and the button's selection are cleared while their window
    // exists, and type_ changes before Create reads it. Create also rebuilds the menu options for
    // the new placement.
    CloseMoreList();
    type_ = kPinned;
    TellPalette(0, 0);
    more_.ClearSelection();
    DestroyWindow();
    host->SetLeftMargin(kColumnWidth);
    Create(main);
    const os::RECT client = main->GetClientRect();
    // The last value is the bottom edge, not a height: a client area 900 high gives a column from
    // 85 to 900, 815 pixels tall.
    MoveWindow({0, kHeaderHeight, kColumnWidth, client.Height()}, true);
    Relayout();
}

void CUIToolChild::MoveToPalette(int type, const wchar_t* failure)
{
    if (type_ == kPinned) {
        // The palette is secured before anything changes, so a failure leaves the column pinned.
        // type_ must still be kPinned here: making the palette runs ShowAt, which would otherwise
        // create the box while its old window still exists.
        if (!palette_ || !palette_->MakeIfPlaced())
            throw std::runtime_error(os::ToUtf8(failure));
        if (CUIMainHost* host = CUIMainHost::Find())
            host->SetLeftMargin(0);
        DestroyWindow();
        type_ = type;
        Create(palette_);
        TellPalette(1, 1);
        Relayout();
    }
    // Between the two palette placements this is all that happens: the window stays and only the
    // menu states change.
    type_ = type;
    RebuildMoreOptions();
}

void CUIToolChild::UnpinToPalette()
{
    MoveToPalette(kInPalette, L"无法固定！");
}

void CUIToolChild::FloatTools()
{
    MoveToPalette(kFloatingPalette, L"无法浮动！");
}

// A hidden column is created as well, with no margin, so that ShowTools later has a window to
// show. height is the bottom edge, as in PinToMainWindow.
void CUIToolChild::ApplyPinned(int height)
{
    os::CWnd* main = UIToolkit().mainWindow;
    if (!main || type_ != kPinned)
        return;
    if (CUIMainHost* host = CUIMainHost::Find())
        host->SetLeftMargin(hidden_ ? 0 : kColumnWidth);
    Create(main);
    MoveWindow({0, kHeaderHeight, kColumnWidth, height}, true);
    ShowWindow(hidden_ ? os::SW_HIDE : os::SW_SHOW);
}

void CUIToolChild::SelectTool(int value)
{
    // The loop ends when GetItem returns null; a value that no item has leaves the selection as it
    // was.
    for (int index = 0; ButtonItem* item = tools_.GetItem(index); ++index) {
        if (item->value == value) {
            tools_.SelectItem(index);
            return;
        }
    }
}

void CUIToolChild::SaveLayout()
{
    CUILayoutSettings::ToolRecord* record = UIToolkit().GetLayoutSettings().GetToolRecord(true);
    record->Hide = hidden_;
    record->Type = type_;
    CUIMainHost* host = CUIMainHost::Find();
    // The offset is written only for a floating palette with a live window; otherwise the record
    // keeps its earlier PX and PY. It is measured from the canvas origin: a box at 340, 275 over a
    // canvas at 300, 200 saves 40, 75.
    if (type_ != kFloatingPalette || !m_hWnd || !host)
        return;
    const os::RECT rect = GetWindowRect();
    const os::POINT origin = host->CanvasOrigin();
    record->PX = rect.left - origin.x;
    record->PY = rect.top - origin.y;
}
