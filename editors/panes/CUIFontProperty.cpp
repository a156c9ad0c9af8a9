/*
 * Shows the font settings of one element or of a page in a column of controls, and writes the
 * user's changes back to that font record. SetElement or SetPage picks the target and ShowFont
 * fills the controls from it. Messages from the controls arrive in OnUserMessage, which calls the
 * commit method for the control that sent them. A commit reads its control, records an undo step
 * while the record still holds the old value, writes the new value and refreshes the canvas. The
 * methods share element_, view_, pageData_ and pageMode_, and CanCommit must hold before a commit
 * runs, because the commits dereference these pointers unchecked.
 */
#include "editors/panes/CUIFontProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionHistory.h"
#include "model/CActionStyleFont.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TextHelpers.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"

#include <array>
#include <initializer_list>

namespace {

const wchar_t kCaption[] = L"字体";
const wchar_t kElementCaption[] = L"元素字体";
const wchar_t kPageCaption[] = L"页面字体";
const wchar_t kLayoutName[] = L"FontProperty";
const wchar_t kDefaultText[] = L"(默认)";
const wchar_t kDefaultFace[] = L"新宋体";

constexpr int kPadLeft = 10;
constexpr int kPadTop = 5;
constexpr int kPadRight = 10;
constexpr int kContentHeight = 251;
constexpr int kRowGap = 5;
// Distance from the top of the style row to the top of the line height row, so it covers the style
// row's own height as well as the gap below it.
constexpr int kAfterStyles = 43;
constexpr int kLabelGap = 5;
constexpr int kFaceCaptionWidth = 26;
constexpr int kIconSize = 20;
constexpr int kBottomSide = 3;
constexpr int kSolid = 0;
// Stored in a font record when the size comes from the parent. ShowFont turns a negative size into
// the default text, and CommitSize turns that text back into this value.
constexpr int kInheritedSize = -1;
constexpr int kFirstSize = 9;
constexpr int kLastSize = 30;
constexpr int kBoldFrom = 700;
constexpr os::COLORREF kLine = os::RGB(0x90, 0x90, 0x90);
constexpr os::COLORREF kLineFocused = os::RGB(0x39, 0x39, 0x39);
constexpr os::COLORREF kSelectedBack = 0x1553EE;
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr os::COLORREF kNoColour = 0xFFFFFFFF;

// Cells of their sheet rows: normal, then selected, then disabled.
struct IconButton {
    const wchar_t* text;
    // Position of the normal icon in its row. The selected and disabled icons are found from it by
    // adding the row's cell count once and twice.
    int cell;
    // What a click on the button stands for when it is committed. For alignment it is the value
    // stored in the font record, for styles it is the StyleButton that CommitStyle switches on.
    int value;
};
// The order is the item order in the control: CreateContent preselects item 1, the centre button,
// and ShowFont uses a button's place in this table as its item index.
constexpr std::array<IconButton, 3> kAlignButtons{{
    {L"左边", 0, TextAlign::Left},
    {L"居中", 1, TextAlign::Center},
    {L"右边", 2, TextAlign::Right},
}};
constexpr int kAlignCells = 3;
// The style row's first four cells hold the script event icons.
constexpr std::array<IconButton, 4> kStyleButtons{{
    {L"粗体", 4, CUIFontProperty::kBold},
    {L"倾斜", 5, CUIFontProperty::kItalic},
    {L"下划线", 6, CUIFontProperty::kUnderline},
    {L"删除线", 7, CUIFontProperty::kLineThrough},
}};
constexpr int kStyleCells = 4;

// A weight can be the named bold value or a plain number, so 700 and 800 also light the bold
// button.
bool ShowsBold(int weight)
{
    return weight == FontWeight::Bold || weight >= kBoldFrom;
}

void StyleEdit(CUIEdit& edit, const wchar_t* label)
{
    edit.SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    edit.SetPadding(0, 4, 4, 4);
    edit.SetBorder(1, kLine, kSolid, kBottomSide);
    edit.SetFocusBorder(1, kLineFocused, kSolid, kBottomSide);
    edit.SetBorderAroundLabel(false);
    edit.SetFocusAfterChoice(false);
}

// Fills a button row from one of the tables above. The count has to match the table, as the loop
// indexes the raw pointer without a check of its own.
void MakeIconButtons(CUISelectButtom& buttons, const wchar_t* label, int row, int cells,
                  const IconButton* first, std::size_t count)
{
    buttons.SetText(label, kLabelGap, L"", CUControls::kTextColour, 12);
    buttons.SetColors(kSelectedBack, kSelectedText, kNoColour);
    buttons.SetImage(CUITheme().GetIconSheet(), kIconSize, kIconSize, row);
    for (std::size_t i = 0; i < count; ++i) {
        ButtonItem item;
        item.text = first[i].text;
        item.value = first[i].value;
        // With three alignment cells the centre button, cell 1, uses icons 1, 4 and 7. With four
        // style cells the bold button, cell 4, uses 4, 8 and 12.
        item.normalIcon = first[i].cell;
        item.selectedIcon = first[i].cell + cells;
        item.disabledIcon = first[i].cell + 2 * cells;
        buttons.AddItemRecord(item);
    }
}

}

// Sets up the caption and layout without creating a control window. The controls come later in
// CreateContent, so SetElement and SetPage have to work before that.
CUIFontProperty::CUIFontProperty()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    SetPadding(kPadLeft, kPadTop, kPadRight, 0);
    LoadLayout(kLayoutName);
}

CUIFontProperty::~CUIFontProperty()
{
    // The members are destroyed after this body ends, so the child windows are taken down here
    // while their control objects are still whole. Controls that never got a window are skipped.
    for (CUControls* control :
         std::initializer_list<CUControls*>{&lineHeight_, &styles_, &align_, &colour_, &size_, &face_})
        if (control->m_hWnd)
            control->DestroyWindow();
}

int CUIFontProperty::GetDefaultHeight()
{
    // A fixed height that does not depend on the target: 5 pixels of padding plus 251 of content
    // gives 256.
    return padding_.top + kContentHeight;
}

void CUIFontProperty::CreateContent()
{
    // A second call does nothing, and neither does a call made before the pane has a window to be
    // the parent of the controls.
    if (face_.m_hWnd || !m_hWnd)
        return;
    // The controls start with empty rectangles. LayoutContent gives them their real places once
    // they have all been created.
    const os::RECT none{0, 0, 0, 0};
    face_.SetText(L"字体", kLabelGap, L"", kTextColour, 12);
    face_.SetCaptionWidth(kFaceCaptionWidth, 1);
    face_.SetUnderlineColors(kLine, kLineFocused);
    face_.SetFont(kDefaultFace, CUIFontText::kNameSize, os::RGB(0x39, 0x39, 0x39));
    face_.Create(this, none, kFaceId);
    face_.UpdateTextMetrics();

    StyleEdit(size_, L"大小");
    size_.Create(this, none, kSizeId, CUIEdit::kCombo);
    // The inherited entry comes first with the value -1, followed by the sizes 9 to 30.
    size_.AddOption(kDefaultText, kInheritedSize, -1, -1);
    for (int size = kFirstSize; size <= kLastSize; ++size)
        size_.AddOption(std::to_wstring(size), size, -1, -1);

    colour_.SetText(L"颜色", kLabelGap, L"", kTextColour, 12);
    colour_.Create(this, none, kColourId);
    colour_.SetColor(CColorRGBA::FromRGBA(35, 147, 250, 0));

    MakeIconButtons(align_, L"位置", kAlignRow, kAlignCells, kAlignButtons.data(), kAlignButtons.size());
    align_.SetPadding(0, 4, 4, 4);
    align_.SetKeepSelection(false);
    align_.Create(this, none, kAlignId);
    align_.SetSelected(1, true, false);

    MakeIconButtons(styles_, L"样式", kStylesRow, kStyleCells, kStyleButtons.data(), kStyleButtons.size());
    styles_.SetPadding(2, 4, 2, 4);
    styles_.SetMultiSelect(true);
    styles_.Create(this, none, kStylesId);

    // The caption is spelt as users of earlier versions know it.
    StyleEdit(lineHeight_, L"Line-Hieght");
    lineHeight_.Create(this, none, kLineHeightId, CUIEdit::kCombo);
    lineHeight_.AddOption(L"Normal", 0, -1, -1);

    AddTabStop(&size_);
    AddTabStop(&lineHeight_);
    // The controls start out disabled, and the target that SetElement or SetPage stored before the
    // windows existed is then applied again. That second call fills and enables them, so it has to
    // come last.
    LayoutContent();
    ShowControls(state_ != kCollapsed);
    EnableControls(false);
    if (pageMode_)
        SetPage(view_);
    else if (element_)
        SetElement(element_);
}

void CUIFontProperty::LayoutContent()
{
    if (!face_.m_hWnd)
        return;
    const int x0 = padding_.left;
    const int right = GetClientRect().Width() - padding_.right;
    int y = padding_.top + kCaptionHeight;
    // Places one control across the pane's width and moves y down past it, so the order of the
    // calls below is the order on screen.
    const auto row = [&](CUControls& control, int height, int gap) {
        control.MoveWindow({x0, y, right, y + height}, true);
        y += height + gap;
    };
    row(face_, 25, kRowGap);
    row(size_, 25, kRowGap);
    row(colour_, 30, kRowGap);
    row(align_, 38, kRowGap);
    // The row is 32 high and the gap is 43 - 32 = 11, so the line height row starts 43 pixels
    // below the top of this one.
    row(styles_, 32, kAfterStyles - 32);
    row(lineHeight_, 30, kRowGap);
}

void CUIFontProperty::SetExpanded(bool expand)
{
    CUIDockPane::SetExpanded(expand);
    ShowControls(expand);
}

void CUIFontProperty::OnShowChanged(bool show)
{
    // A floating pane is left alone here. A docked one changes its visibility first and then
    // reports that the layout changed.
    if (state_ != kFloating && m_hWnd) {
        ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
        NotifyLayoutChanged();
    }
}

void CUIFontProperty::ShowControls(bool show)
{
    for (CUControls* control :
         std::initializer_list<CUControls*>{&face_, &size_, &colour_, &align_, &styles_, &lineHeight_})
        if (control->m_hWnd)
            control->ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
}

void CUIFontProperty::EnableControls(bool enable)
{
    for (CUIBaseWnd* control :
         std::initializer_list<CUIBaseWnd*>{&face_, &size_, &colour_, &align_, &styles_, &lineHeight_})
        control->Enable(enable, true);
}

void CUIFontProperty::SetCaption(const wchar_t* caption)
{
    // The text is kept even without a window, so a target chosen early still has its caption
    // later. With a window, just the caption strip is invalidated and the controls below it are
    // left out of the repaint.
    text_ = caption;
    if (!m_hWnd)
        return;
    UpdateTextMetrics();
    const os::RECT strip{0, 0, GetClientRect().Width(), kCaptionHeight};
    InvalidateRect(&strip, false);
}

// ---- Showing a font ----

void CUIFontProperty::SetElement(CElemeBaseAttrModel* element)
{
    // The target is stored before the window check, because CreateContent reads it to fill the
    // controls when they are made later.
    SetCaption(kElementCaption);
    pageMode_ = false;
    element_ = element;
    pageData_ = nullptr;
    if (!face_.m_hWnd)
        return;
    if (!element || element->kind == ElemeKind::Image || element->IsEditBlocked()) {
        EnableControls(false);
        return;
    }
    // Without a current view the controls stay disabled, and CanCommit refuses changes as well
    // because view_ is null.
    view_ = CanvasServices().GetCurrentView();
    EnableControls(view_ != nullptr);
    // The font the element is drawn with; its own record is merged over it
    // here as well, so a change shows before the canvas paints again.
    const CFontStyle* own = element->GetFont();
    if (CElementDraw* draw = element->GetDrawObject()) {
        // This is a copy, so merging the element's own record into it does not alter the font held
        // by the draw object.
        CFontStyle shown = *draw->GetFont();
        MergeFontStyleInto(draw->GetFont(), own, shown, false);
        ShowFont(shown);
    }
    // An inherited size reads as the list's "(默认)", not as the parent's number.
    if (!own || own->size < 0)
        size_.SetValueText(kDefaultText);
}

void CUIFontProperty::SetPage(CPageView* view)
{
    SetCaption(kPageCaption);
    pageMode_ = true;
    element_ = nullptr;
    view_ = view;
    if (!view) {
        // No page: nothing to show or change.
        pageData_ = nullptr;
        if (face_.m_hWnd)
            EnableControls(false);
        return;
    }
    // Stored ahead of the window check for the same reason as in SetElement: CreateContent calls
    // back with view_ when the page was chosen first.
    pageData_ = &view->GetPageData();
    if (!face_.m_hWnd)
        return;
    // A page laid out in a master page cannot change its font here and its controls are disabled.
    // The master page itself stays editable.
    const bool usesMaster = pageData_->pageType != PageType::Master && view->GetDocument().GetMasterPageData();
    EnableControls(!usesMaster);
    if (usesMaster)
        return;
    // The canvas's page font is preferred. Without a canvas the page's stored record is shown, if
    // it has one.
    if (CWorkView* canvas = view->GetWorkView())
        ShowFont(canvas->GetPageFont());
    else if (pageData_->font)
        ShowFont(*pageData_->font);
}

// Translates the inherit codes of a record into what the controls can show. An empty family and a
// negative size become the default text, and an unset line height becomes an empty box.
void CUIFontProperty::ShowFont(const CFontStyle& font)
{
    face_.SetFontName(font.family.empty() ? std::wstring(kDefaultText) : font.family);
    colour_.SetColor(font.color);
    size_.SetValueText(font.size < 0 ? std::wstring(kDefaultText) : std::to_wstring(font.size));
    // The style constants serve as item indexes here, so the order of kStyleButtons must follow
    // the StyleButton enum.
    styles_.SetItemChecked(kBold, ShowsBold(font.weight), false);
    // The flags have three states: 1 is on, 0 is off and -1 is inherited. A button is lit for 1
    // alone, so an inherited flag shows as off.
    styles_.SetItemChecked(kItalic, font.italic == 1, false);
    styles_.SetItemChecked(kUnderline, font.underline == 1, false);
    styles_.SetItemChecked(kLineThrough, font.lineThrough == 1, true);
    // Stays -1 when the alignment matches none of the buttons, as with TextAlign::None. The loop
    // below then unchecks all three.
    int chosen = -1;
    for (std::size_t i = 0; i < kAlignButtons.size(); ++i)
        if (kAlignButtons[i].value == font.alignment)
            chosen = int(i);
    for (std::size_t i = 0; i < kAlignButtons.size(); ++i)
        align_.SetItemChecked(int(i), int(i) == chosen, false);
    align_.SetSelected(chosen, chosen >= 0, true);
    lineHeight_.SetValueText(font.lineHeight.IsUnset() ? std::wstring() : font.lineHeight.ToCssText());
}

// ---- The record edited and the one compared with ----

bool CUIFontProperty::CanCommit() const
{
    // Page mode needs the page's data and element mode needs the element. Both need the view,
    // which supplies the undo history and the refresh.
    return view_ && (pageMode_ ? pageData_ != nullptr : element_ != nullptr);
}

// Creates the record on first use, so a commit can write to an element or page that had no font of
// its own. The element or page owns it and callers get a reference, which must not outlive that
// record.
CFontStyle& CUIFontProperty::GetTargetFont()
{
    if (pageMode_) {
        if (!pageData_->font)
            pageData_->font = std::make_unique<CFontStyle>();
        return *pageData_->font;
    }
    // The element owns the record; its draw object points at it.
    if (!element_->GetFont())
        element_->SetFont(std::make_unique<CFontStyle>());
    return *element_->GetFont();
}

// Finds the font a value is compared with before it is stored. A child element uses the font of
// its parent's draw object, and a top-level element uses the page's own record. The result is null
// for a page, for a parent that has no draw object and for a page without a record, so callers
// test it first.
const CFontStyle* CUIFontProperty::GetInheritedFont() const
{
    if (pageMode_)
        return nullptr;
    if (const CElemeBaseAttrModel* parent = element_->parent) {
        const CElementDraw* draw = parent->GetDrawObject();
        return draw ? &draw->font : nullptr;
    }
    return view_->GetPageData().font.get();
}

// The commits call this before they write to the record, while it still holds the old value.
void CUIFontProperty::RecordUndo()
{
    if (pageMode_)
        view_->GetHistory().AddPageStyleFont(pageData_);
    else
        view_->GetHistory().AddStyleFont(element_, 1);
}

// The commits that change the face, size or line height pass true, the others pass false. In page
// mode element_ is null, and that null is what the view receives.
void CUIFontProperty::Refresh(bool relayoutText)
{
    view_->RefreshElement(relayoutText, element_, true);
}

// ---- Commits ----

os::LRESULT CUIFontProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::FontChosen:
        if (CanCommit())
            CommitFace();
        return 1;
    case ToolkitMsg::ColorChosen:
        if (CanCommit())
            CommitColour();
        return 1;
    case ToolkitMsg::SelectButtonClicked:
        if (CanCommit()) {
            // The message carries the sender's address in lParam, which tells the alignment row
            // from the style row.
            if (reinterpret_cast<const CUISelectButtom*>(lParam) == &align_)
                CommitAlignment();
            else
                CommitStyle();
            CanvasServices().Notify<kNotifyValueCommitted>();
        }
        return 1;
    case ToolkitMsg::EditChanged: OnEditChanged(wParam, reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::EditFocusLost:
        // Text typed into the size or line height box is committed when the box loses focus.
        // Unchanged text ends early in the commit, so leaving a box untouched adds no undo step.
        if (CanCommit()) {
            if (reinterpret_cast<const CUIEdit*>(lParam) == &size_)
                CommitSize();
            else if (reinterpret_cast<const CUIEdit*>(lParam) == &lineHeight_)
                CommitLineHeight();
        }
        return 1;
    default: return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}

void CUIFontProperty::OnEditChanged(os::WPARAM what, const CUIEdit* edit)
{
    // A code of 0 is ignored. A code of 2 commits the box that sent it, while other codes just
    // send the notification below.
    if (what == 0 || !CanCommit())
        return;
    if (what == 2 && edit == &size_)
        CommitSize();
    else if (what == 2 && edit == &lineHeight_)
        CommitLineHeight();
    CanvasServices().Notify<kNotifyValueCommitted>();
}

void CUIFontProperty::CommitFace()
{
    std::wstring face;
    face_.GetFontName(face);
    // The default text stands for no family of its own, and a record stores that as an empty name.
    if (face == kDefaultText)
        face.clear();
    CFontStyle& target = GetTargetFont();
    if (IsSameTextNoCase(face, target.family))
        return;
    RecordUndo();
    const CFontStyle* inherited = GetInheritedFont();
    // If the parent already draws with the chosen face, the name is stored empty, so the element
    // keeps following its parent when that face changes later.
    target.family = inherited && inherited->family == face ? std::wstring() : face;
    Refresh(true);
}

void CUIFontProperty::CommitColour()
{
    CColorRGBA chosen;
    colour_.GetColor(chosen);
    CFontStyle& target = GetTargetFont();
    if (chosen.Equals(target.color))
        return;
    RecordUndo();
    GetTargetFont().color = chosen;
    Refresh(false);
    CanvasServices().Notify<kNotifyValueCommitted>();
}

void CUIFontProperty::CommitAlignment()
{
    RecordUndo();
    const ButtonItem* clicked = align_.GetSelectedItem();
    // Clicking the lit button releases it. The clicked item is then no longer selected, and the
    // alignment goes back to None.
    const int wanted = clicked && clicked->selected ? clicked->value : TextAlign::None;
    CFontStyle& target = GetTargetFont();
    if (wanted == target.alignment)
        return;
    const CFontStyle* inherited = GetInheritedFont();
    // If the parent is centred and the user picks centre, None is stored instead of Center.
    target.alignment = inherited && inherited->alignment == wanted ? TextAlign::None : wanted;
    Refresh(false);
}

void CUIFontProperty::CommitStyle()
{
    const ButtonItem* clicked = styles_.GetSelectedItem();
    if (!clicked)
        return;
    RecordUndo();
    CFontStyle& target = GetTargetFont();
    const CFontStyle* inherited = GetInheritedFont();
    const bool on = clicked->selected != 0;
    // Picks the value for a style being switched off. Where the inherited record leaves the field
    // at -1, -1 is stored again. Otherwise an explicit normal value is needed to override the
    // parent: under a bold parent, switching bold off stores FontWeight::Normal.
    const auto offValue = [&](int CFontStyle::*field, int normal) {
        return inherited && inherited->*field == -1 ? -1 : normal;
    };
    switch (clicked->value) {
    case kBold: target.weight = on ? FontWeight::Bold : offValue(&CFontStyle::weight, FontWeight::Normal); break;
    case kItalic: target.italic = on ? 1 : offValue(&CFontStyle::italic, 0); break;
    case kUnderline: target.underline = on ? 1 : offValue(&CFontStyle::underline, 0); break;
    default: target.lineThrough = on ? 1 : offValue(&CFontStyle::lineThrough, 0); break;
    }
    Refresh(false);
}

void CUIFontProperty::CommitSize()
{
    const std::wstring text = size_.GetText();
    CUnitValue value = ParseUnitValue(text);
    // The default text is not a number, so whatever the parser made of it is replaced by the
    // inherit code.
    if (text == kDefaultText) {
        value.unit = UnitCode::Number;
        value.value = float(kInheritedSize);
    }
    if (value.unit != UnitCode::Px && value.unit != UnitCode::Number)
        return;
    // The fraction is cut off, so a parsed 12.7 is stored as 12.
    int size = int(value.value);
    CFontStyle& target = GetTargetFont();
    if (size == target.size)
        return;
    // Values below -1 have no meaning in a record, so -5 becomes -1, the inherited size.
    if (size < kInheritedSize)
        size = kInheritedSize;
    RecordUndo();
    const CFontStyle* inherited = GetInheritedFont();
    // With an inherited size of 14, choosing 14 stores -1 and choosing 15 stores 15.
    GetTargetFont().size = inherited && inherited->size == size ? kInheritedSize : size;
    Refresh(true);
}

void CUIFontProperty::CommitLineHeight()
{
    CUnitValue value = ParseUnitValue(lineHeight_.GetText());
    const bool taken = value.unit == UnitCode::Px || value.unit == UnitCode::Number
                       || value.unit == UnitCode::Normal || value.unit == UnitCode::Unset;
    CFontStyle& target = GetTargetFont();
    // Unset is accepted for an empty box, where it means that the line height is cleared. Other
    // text that parses as Unset, or that has a unit not listed above, is replaced by the stored
    // value.
    if (!taken || (value.unit == UnitCode::Unset && !lineHeight_.GetText().empty())) {
        lineHeight_.SetValueText(target.lineHeight.IsUnset() ? std::wstring() : target.lineHeight.ToCssText());
        return;
    }
    if (value.Equals(target.lineHeight))
        return;
    // A negative height becomes 0. The number is held in four fields, and all of them are reset so
    // that they still describe the same value. Normal is a keyword and is left as it is.
    if (value.unit != UnitCode::Normal && value.value < 0) {
        value.value = 0;
        value.pixel = 0;
        value.intPart = 0;
        value.fracPart = 0;
    }
    RecordUndo();
    const CFontStyle* inherited = GetInheritedFont();
    // A height equal to the inherited one is cleared rather than stored, and ShowFont shows a
    // cleared height as an empty box.
    if (inherited && inherited->lineHeight.Equals(value))
        GetTargetFont().lineHeight.Clear();
    else
        GetTargetFont().lineHeight = value;
    Refresh(true);
}
