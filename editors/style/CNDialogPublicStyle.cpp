/*
 * Edits shared fonts held in two maps, one for the load state and one for hover, both keyed by the
 * tag's kind code. The tree lists the tags, the state selector picks the map, and current_ is the
 * tag being edited. Each change of tag or state ends in ShowCurrent, which points handle_ at the
 * matching font and has the font tab load again. The maps come from the caller as plain pointers
 * and must outlive the dialog.
 */
#include "editors/style/CNDialogPublicStyle.h"

#include "canvas/CCanvasServices.h"
#include "editors/EditorMenuServices.h"
#include "model/CAppServices.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUITreeCtrl.h"

#include <array>

namespace {

const wchar_t kTitle[] = L"公共样式";
const wchar_t kLabelText[] = L"公共元素名称";
const wchar_t kStateCaption[] = L"事件类型";
const wchar_t kOnLoad[] = L"OnLoad";
const wchar_t kOnHover[] = L"OnHover";
const wchar_t kAskDelete[] = L"确定要删除公共样式？";
const wchar_t kAskSave[] = L"确定要保存公共样式？";
const wchar_t kNoTag[] = L"请选择需要操作的元素！";
constexpr int kLabelTextSize = 13;
constexpr int kStateGap = 8;
constexpr int kIconSize = 20;
constexpr int kMarkerRow = 60;
constexpr int kTopRowY = 30;
constexpr int kTopRowBottom = 64;
constexpr int kSplitY = 65;
constexpr int kSplitX = 200;
constexpr int kBottomGap = 50;
constexpr int kRightGap = 10;
constexpr int kLineBottomGap = 55;
constexpr int kLoadValue = 0;
constexpr int kHoverValue = 1;
constexpr int kDefaultKind = 1;
constexpr os::COLORREF kSeparator = os::RGB(184, 184, 184);
constexpr os::COLORREF kStateText = os::RGB(57, 57, 57);

struct Tag {
    const wchar_t* name;
    int kind;
};
// The order here is the order of the tree, so "A" is the tag selected first. The kind is the key
// under which a tag's font is filed in the maps.
constexpr std::array<Tag, CNDialogPublicStyle::kTagCount> kTags{{
    {L"A", 5},
    {L"DIV", 1},
    {L"LI", 21},
    {L"DD", 23},
    {L"DT", 24},
    {L"EM", 18},
    {L"SPAN", 17},
    {L"LABEL", 19},
    {L"B", 15},
    {L"S", 16},
    {L"I", 14},
}};

}

CNDialogPublicStyle::CNDialogPublicStyle(FontMap* loadMap, FontMap* hoverMap) : loadMap_(loadMap), hoverMap_(hoverMap)
{
    SetTitle(kTitle);
}

CNDialogPublicStyle::~CNDialogPublicStyle()
{
    // The tab's window goes while handle_, which the tab was given by pointer, still exists.
    if (fontTab_.m_hWnd)
        fontTab_.DestroyWindow();
}

int CNDialogPublicStyle::TagKindCode(const std::wstring& tag)
{
    // Case is ignored, so "li" gives 21. Text that is not in the table, such as "P", gives 1, the
    // same code as "DIV".
    for (const Tag& entry : kTags) {
        if (IsSameTextNoCase(tag, entry.name))
            return entry.kind;
    }
    return kDefaultKind;
}

const wchar_t* CNDialogPublicStyle::TagAt(int index)
{
    // Indexes 0 to 10 name a tag; -1 or 11 gives an empty text instead of reading outside the
    // table.
    return index >= 0 && index < kTagCount ? kTags[std::size_t(index)].name : L"";
}

bool CNDialogPublicStyle::IsMarked(const TreeItem& item)
{
    // The icon itself is the record of whether a style is stored, so AddTagItem and MarkCurrent
    // must keep it in step with the map.
    return item.icon == kMarkerIcon;
}

bool CNDialogPublicStyle::OnInitDialog()
{
    // The content size is set before the base builds the window, and the controls below are placed
    // from Width() and Height() afterwards.
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    separatorPen_ = std::make_unique<gfx::Pen>(gfx::Color::FromColorRef(kSeparator), 1.0f);

    label_ = std::make_unique<CUIText>();
    label_->SetText(kLabelText, 0, L"", CUControls::kTextColour, kLabelTextSize);
    label_->SetVerticalCenter();
    label_->Create(this, {10, kTopRowY, kSplitX, kTopRowBottom}, kLabelId);

    tree_ = std::make_unique<CUITreeCtrl>();
    tree_->SetIconStrip(CUITheme().GetIconSheet(), kIconSize, kIconSize, kMarkerRow);
    // The tree ends at x 199 and the font tab starts at 201, which leaves the column at 200 free
    // for the separator line.
    tree_->Create(this, {0, kSplitY + 1, kSplitX - 1, Height() - kBottomGap}, kTreeId);

    state_ = std::make_unique<CUISelectButtom>();
    state_->SetText(kStateCaption, kStateGap, L"", kStateText, 12);
    state_->SetPadding(0, 4, 4, 4);
    state_->SetColors(kSeparator, os::RGB(255, 255, 255), kNoColor);
    state_->AddItem(kOnLoad, kLoadValue);
    state_->AddItem(kOnHover, kHoverValue);
    state_->Create(this, {kSplitX + 1, kTopRowY, Width() - kRightGap, kTopRowBottom}, kStateId);
    state_->SetSelected(0, true, true);

    // The tab gets its handle before its window is created; ShowCurrent fills the handle at the
    // end.
    fontTab_.SetHandle(&handle_);
    fontTab_.Create(this, {kSplitX + 1, kSplitY + 1, Width() - kRightGap, Height() - kBottomGap}, kFontTabId);

    FillTagTree(loadMap_);
    ShowCurrent();
    return result;
}

void CNDialogPublicStyle::DrawContent(gfx::Graphics* g)
{
    // The pen is made in OnInitDialog, so a paint that comes earlier draws nothing.
    if (!separatorPen_)
        return;
    g->DrawLine(*separatorPen_, 0.0f, float(kSplitY), float(Width()), float(kSplitY));
    g->DrawLine(*separatorPen_, float(kSplitX), float(kSplitY), float(kSplitX), float(Height() - kLineBottomGap));
}

bool CNDialogPublicStyle::IsLoadState() const
{
    // Without a selector, or without its first item, the state counts as load.
    const ButtonItem* first = state_ ? state_->GetItem(0) : nullptr;
    return !first || first->selected != 0;
}

CNDialogPublicStyle::FontMap* CNDialogPublicStyle::GetStateMap() const
{
    return IsLoadState() ? loadMap_ : hoverMap_;
}

void CNDialogPublicStyle::FillTagTree(FontMap* map)
{
    // The pointer is cleared before the items are deleted, so it never refers to an item that is
    // gone.
    current_ = nullptr;
    tree_->DeleteAllItems();
    for (const Tag& tag : kTags)
        AddTagItem(tag.name, map);
    if (!tree_->GetRoots().empty()) {
        current_ = tree_->GetRoots().front();
        tree_->SelectItem(current_, true);
    }
}

void CNDialogPublicStyle::AddTagItem(const std::wstring& tag, const FontMap* map)
{
    auto* item = new TreeItem();
    item->text = tag;
    // A null map simply marks no tag. A stored font gives icons 0 and 2, a missing one gives -1
    // for both.
    const bool stored = map && map->count(TagKindCode(tag)) != 0;
    item->icon = stored ? kMarkerIcon : -1;
    item->selectedIcon = stored ? kMarkerSelectedIcon : -1;
    tree_->AddItem(item, false);
}

const CFontStyle* CNDialogPublicStyle::GetCurrentFont() const
{
    const FontMap* map = GetStateMap();
    if (!current_ || !map)
        return nullptr;
    // The result points into the map itself, so it is good only while that entry stays there. A
    // tag without a stored font gives null.
    const auto found = map->find(TagKindCode(current_->text));
    return found == map->end() ? nullptr : &found->second;
}

void CNDialogPublicStyle::ShowCurrent()
{
    // The handle needs the font, the state flag (1 for load, 0 for hover) and the key with its map
    // before CTabLoad reads from it. No element is bound, since the style belongs to a tag and not
    // to one element.
    handle_.SetPublicFont(GetCurrentFont(), IsLoadState() ? 1 : 0, projectScope_);
    handle_.SetFontKey(current_ ? TagKindCode(current_->text) : kDefaultKind, GetStateMap());
    handle_.BindPage(nullptr, CanvasServices().GetCurrentView());
    fontTab_.CTabLoad();
}

void CNDialogPublicStyle::MarkCurrent(bool marked)
{
    if (!current_)
        return;
    current_->icon = marked ? kMarkerIcon : -1;
    current_->selectedIcon = marked ? kMarkerSelectedIcon : -1;
    // Changing the icon fields does not paint by itself, so the tree is redrawn.
    tree_->Redraw();
}

void CNDialogPublicStyle::OnTreeClick()
{
    // The selection may be empty; ShowCurrent then works with no font and the default kind.
    current_ = tree_->GetFirstSelectedItem();
    ShowCurrent();
}

void CNDialogPublicStyle::OnStateChanged()
{
    // The markers belong to one state's map, so a change of state rebuilds the list. This also
    // moves the selection back to the first tag.
    FillTagTree(GetStateMap());
    tree_->Redraw();
    ShowCurrent();
}

void CNDialogPublicStyle::OnTreeRightClick()
{
    // The clicked tag becomes current before the menu opens, because IsMenuCommandEnabled and
    // DeleteCurrent both work on current_.
    current_ = tree_->GetFirstSelectedItem();
    ShowCurrent();
    os::POINT screen{};
    os::GetCursorPos(&screen);
    editormenu::ShowDeleteMenu(this, screen);
}

bool CNDialogPublicStyle::IsMenuCommandEnabled(int id) const
{
    return id == kCmdListDelete && current_ && IsMarked(*current_);
}

void CNDialogPublicStyle::OnMenuCommand(int id)
{
    if (id == kCmdListDelete)
        DeleteCurrent();
}

void CNDialogPublicStyle::DeleteCurrent()
{
    // The same test as for the menu command, repeated because this method is public and can be
    // called without the menu.
    if (!current_ || !IsMarked(*current_))
        return;
    if (AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    handle_.DeletePublicFont();
    MarkCurrent(false);
    // Loads the tab again last, so that it shows the map as it stands after the deletion.
    ShowCurrent();
}

void CNDialogPublicStyle::OnOK()
{
    if (!tree_ || !tree_->GetFirstSelectedItem()) {
        AppServices().ShowAlert(kNoTag, os::kPromptOk);
        return;
    }
    // A non-empty refusal is the text shown to the user, and the dialog stays open with its input.
    if (const std::wstring refusal = fontTab_.CTabRefusal(); !refusal.empty()) {
        AppServices().ShowAlert(refusal, os::kPromptOk);
        return;
    }
    // A true answer closes the dialog with no question and no commit; only a false one leads on to
    // the save prompt.
    if (fontTab_.CTabIsModified()) {
        CUIDialogShadow::OnOK();
        return;
    }
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    fontTab_.CTabCommit();
    // The project file's writer has told the user; the edits stay to retry.
    if (handle_.SaveFailed())
        return;
    CUIDialogShadow::OnOK();
}

os::LRESULT CNDialogPublicStyle::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages go to the menu-owner half of the class first, which needs them for its state
    // queries and commands.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    case TreeMsg::Clicked:
        OnTreeClick();
        return 1;
    case TreeMsg::RightClicked:
        OnTreeRightClick();
        return 1;
    case ToolkitMsg::SelectButtonClicked:
        OnStateChanged();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}
