// The common pane itself: its controls and their layout, the display of an
// element, and the commits of the size and place edits, the opacity slider
// and the background colour.
#include "editors/panes/CUICommonProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "model/CActionHistory.h"
#include "model/CActionStyleFont.h"
#include "model/CActionStyleTable.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <array>

namespace {

const wchar_t kCaption[] = L"属性";
const wchar_t kLayoutName[] = L"CommonProperty";
const wchar_t kLeftLabel[] = L"左边";
const wchar_t kRightLabel[] = L"右边";
const wchar_t kTemplateRootRefused[] = L"模板文件的根元素的属性（Left,Width）不能设置为 '%'或'Auto'";
const wchar_t kTopPercentRefused[] = L"Margin-Top 暂不能设置%！";
const wchar_t kHeightPercentRefused[] = L" Height,暂不能设置%！";
const wchar_t kCentredMaxRefused[] = L"当前元素已经设置为“居中”，不能设置为Max(Min)!";

constexpr int kPadLeft = 10;
constexpr int kPadTop = 5;
constexpr int kPadRight = 10;
// Below the caption PlaceControls uses 6 * 33 + 2 * 46 + 33 + 30 = 353 pixels of this. A further
// row there needs this raised by its step, or the pane opens too low to show it.
constexpr int kContentHeight = 396;
constexpr int kColumnGap = 10;
// Left padding, column gap and right padding together: 10 + 10 + 10.
constexpr int kTwoColumnMargin = 30;
constexpr int kEditHeight = 25;
constexpr int kEditStep = 33;
constexpr int kButtonsHeight = 38;
constexpr int kButtonsStep = 46;
constexpr int kColourHeight = 30;
constexpr int kLabelGap = 8;
constexpr int kIdLabelGap = 18;
constexpr int kIconSize = 20;
constexpr int kBottomSide = 3;
constexpr int kSolid = 0;
constexpr int kInitialOpacity = 35;
constexpr os::COLORREF kLine = os::RGB(0x90, 0x90, 0x90);
constexpr os::COLORREF kLineFocused = os::RGB(0x39, 0x39, 0x39);
constexpr os::COLORREF kSelectedBack = 0x1553EE;
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr os::COLORREF kNoColour = 0xFFFFFFFF;

struct TypeOption {
    const wchar_t* text;
    int kind;
};
// The kind goes into the pick list as the option's value, and ChangeTag reads it back as the new
// kind. The texts are for display alone, so they may carry a remark such as the one behind "A-".
constexpr std::array<TypeOption, 14> kTypeOptions{{
    {L"DIV", ElemeKind::Div},
    {L"UL", ElemeKind::Ul},
    {L"LI", ElemeKind::Li},
    {L"DL", ElemeKind::Dl},
    {L"DT", ElemeKind::Dt},
    {L"DD", ElemeKind::Dd},
    {L"A-(超链接)", ElemeKind::Link},
    {L"I", ElemeKind::I},
    {L"B", ElemeKind::B},
    {L"S", ElemeKind::S},
    {L"EM", ElemeKind::Em},
    {L"LABEL", ElemeKind::Label},
    {L"SPAN", ElemeKind::Span},
    {L"FORM-(表单)", ElemeKind::Form},
}};

// The float strip: normal cells 0-2, selected 3-5, disabled 6-8.
struct FloatButton {
    const wchar_t* text;
    int cell;
    int value;
};
constexpr std::array<FloatButton, 3> kFloatButtons{{
    {L"左边", 0, CUICommonProperty::kFloatLeft},
    {L"居中", 1, CUICommonProperty::kFloatCentre},
    {L"右边", 2, CUICommonProperty::kFloatRight},
}};
// Added to a button's normal cell: the centre button, cell 1, takes cell 4 when selected and cell
// 7 when disabled.
constexpr int kSelectedCells = 3;
constexpr int kDisabledCells = 6;

// The units ApplyGeometry refuses for an element without a parent on a template page.
bool IsPercentOrMax(int unit)
{
    return unit == UnitCode::Percent || unit == UnitCode::Max;
}

}

// Sets up the pane alone. The controls have no windows until CreateContent runs, which is why
// several methods test m_hWnd first.
CUICommonProperty::CUICommonProperty()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    SetPadding(kPadLeft, kPadTop, kPadRight, 0);
    LoadLayout(kLayoutName);
}

// The window test lets a pane go whose CreateContent never ran.
CUICommonProperty::~CUICommonProperty()
{
    // The controls go before the pane's own window, last made first.
    for (CUControls* control : std::initializer_list<CUControls*>{&colour_, &opacity_, &float_, &type_, &positioning_,
                                                                   &name_, &class_, &htmlId_, &top_, &left_,
                                                                   &height_, &width_})
        if (control->m_hWnd)
            control->DestroyWindow();
}

int CUICommonProperty::GetDefaultHeight()
{
    return padding_.top + kContentHeight;
}

// Gives the edits one look: a line along the bottom side that leaves out the label and darkens
// with the focus. The gap between label and text differs only for the id edit, 18 instead of 8.
void CUICommonProperty::StyleEdit(CUIEdit& edit, const wchar_t* label, int gap)
{
    edit.SetLabel(label, gap, CUIEdit::kLabelLeft);
    edit.SetPadding(0, 5, 5, 5);
    edit.SetBorder(1, kLine, kSolid, kBottomSide);
    edit.SetFocusBorder(1, kLineFocused, kSolid, kBottomSide);
    edit.SetBorderAroundLabel(false);
}

void CUICommonProperty::StyleButtons(CUISelectButtom& buttons, const wchar_t* label)
{
    buttons.SetText(label, kLabelGap, L"", kTextColour, 12);
    buttons.SetPadding(0, 4, 4, 4);
    buttons.SetColors(kSelectedBack, kSelectedText, kNoColour);
}

void CUICommonProperty::CreateContent()
{
    // The width edit stands for all controls: once it has a window the content exists, and a
    // second call must not create it again. Without a pane window there is no parent to create it
    // in.
    if (width_.m_hWnd || !m_hWnd)
        return;
    // The controls start with empty rectangles; PlaceControls below gives them their real ones.
    const os::RECT none{0, 0, 0, 0};
    StyleEdit(width_, L"宽度", kLabelGap);
    width_.Create(this, none, kWidthId, CUIEdit::kText);
    StyleEdit(height_, L"高度", kLabelGap);
    height_.Create(this, none, kHeightId, CUIEdit::kText);
    StyleEdit(left_, kLeftLabel, kLabelGap);
    left_.Create(this, none, kLeftId, CUIEdit::kText);
    StyleEdit(top_, L"顶部", kLabelGap);
    top_.Create(this, none, kTopId, CUIEdit::kText);
    StyleEdit(htmlId_, L"ID名称", kIdLabelGap);
    htmlId_.Create(this, none, kHtmlIdId, CUIEdit::kText);
    StyleEdit(class_, L"样式名称", kLabelGap);
    class_.Create(this, none, kClassId, CUIEdit::kText);
    StyleEdit(name_, L"元素名称", kLabelGap);
    name_.Create(this, none, kNameId, CUIEdit::kText);
    StyleEdit(type_, L"元素类型", kLabelGap);
    type_.Create(this, none, kTypeId, CUIEdit::kPickList);
    for (const TypeOption& option : kTypeOptions)
        type_.AddOption(option.text, option.kind, -1, -1);
    type_.SetValueText(L"DIV");

    StyleButtons(positioning_, L"定位类型");
    positioning_.AddItem(L"None", 0);
    positioning_.AddItem(L"Absolute", 1);
    positioning_.Create(this, none, kPositioningId);
    positioning_.SetSelected(0, true, false);

    StyleButtons(float_, L"浮动");
    float_.SetImageStrip(kFloatStrip, kIconSize, kIconSize);
    for (const FloatButton& button : kFloatButtons) {
        ButtonItem item;
        item.text = button.text;
        item.value = button.value;
        item.normalIcon = button.cell;
        item.selectedIcon = button.cell + kSelectedCells;
        item.disabledIcon = button.cell + kDisabledCells;
        float_.AddItemRecord(item);
    }
    float_.Create(this, none, kFloatId);
    // An index, not a value: 1 is the centre button, whose value is kFloatCentre. It stands only
    // until SetElement shows the state of an element.
    float_.SetSelected(1, true, false);

    opacity_.SetText(L"透明度", kLabelGap, L"", kTextColour, 12);
    opacity_.SetPadding(0, 0, 5, 0);
    opacity_.Create(this, none, kOpacityId);
    opacity_.SetValue(kInitialOpacity);

    colour_.SetText(L"背景颜色", kLabelGap, L"", kTextColour, 12);
    colour_.SetPadding(0, 3, 5, 3);
    colour_.Create(this, none, kColourId);
    colour_.SetColor(CColorRGBA::FromRGBA(35, 147, 250, 100));

    for (CUIEdit* edit : {&width_, &height_, &left_, &top_, &htmlId_, &class_, &name_})
        AddTabStop(edit);
    PlaceControls();
    // The pane may already be collapsed when its content is made, and the new controls must then
    // stay hidden.
    ShowControls(state_ != kCollapsed);
    // Nothing can be edited until an element is shown. SetElement may have been called before the
    // windows existed; it then only stored the element, and the display is made up for here.
    EnableControls(false);
    if (element_)
        SetElement(element_);
}

// A layout can be asked for before CreateContent has run; there is nothing to place then.
void CUICommonProperty::LayoutContent()
{
    if (width_.m_hWnd)
        PlaceControls();
}

// Lays the controls out from top to bottom: two rows of two edits, then one control per row over
// the full width. Each row moves y on by its own step, so a row put in between shifts all the rows
// below it.
void CUICommonProperty::PlaceControls()
{
    const int client = GetClientRect().Width();
    // A client 300 wide gives (300 - 30) / 2 = 135 for each column, the second running from 155 to
    // 290. At the threshold of 230 the formula would give 100 as well, so the width does not jump
    // there. Narrower panes keep 100 and the second column may run past the edge.
    editWidth_ = client > columnThreshold_ ? (client - kTwoColumnMargin) / 2 : 100;
    const int x0 = padding_.left;
    const int right = client - padding_.right;
    int y = padding_.top + kCaptionHeight;
    const int second = x0 + editWidth_ + kColumnGap;
    width_.MoveWindow({x0, y, x0 + editWidth_, y + kEditHeight}, true);
    height_.MoveWindow({second, y, second + editWidth_, y + kEditHeight}, true);
    y += kEditStep;
    left_.MoveWindow({x0, y, x0 + editWidth_, y + kEditHeight}, true);
    top_.MoveWindow({second, y, second + editWidth_, y + kEditHeight}, true);
    y += kEditStep;
    for (CUIEdit* edit : {&htmlId_, &class_, &name_, &type_}) {
        edit->MoveWindow({x0, y, right, y + kEditHeight}, true);
        y += kEditStep;
    }
    positioning_.MoveWindow({x0, y, right, y + kButtonsHeight}, true);
    y += kButtonsStep;
    float_.MoveWindow({x0, y, right, y + kButtonsHeight}, true);
    y += kButtonsStep;
    opacity_.MoveWindow({x0, y, right, y + kEditHeight}, true);
    y += kEditStep;
    colour_.MoveWindow({x0, y, right, y + kColourHeight}, true);
}

// The base class changes the pane's state first; the child controls then follow it.
void CUICommonProperty::SetExpanded(bool expand)
{
    CUIDockPane::SetExpanded(expand);
    ShowControls(expand);
}

void CUICommonProperty::OnShowChanged(bool show)
{
    // A floating pane is left as it is; only a pane in another state shows or hides its window
    // here and reports the changed layout.
    if (state_ != kFloating && m_hWnd) {
        ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
        NotifyLayoutChanged();
    }
}

// Controls without a window are passed over, so this may run before CreateContent, for instance
// through SetExpanded.
void CUICommonProperty::ShowControls(bool show)
{
    for (CUControls* control : std::initializer_list<CUControls*>{&width_, &height_, &left_, &top_, &htmlId_, &class_,
                                                                   &name_, &positioning_, &type_, &float_, &opacity_,
                                                                   &colour_})
        if (control->m_hWnd)
            control->ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
}

// Unlike ShowControls this does not test for windows; its callers run it only once the controls
// exist.
void CUICommonProperty::EnableControls(bool enable)
{
    for (CUIBaseWnd* control : std::initializer_list<CUIBaseWnd*>{&width_, &height_, &left_, &top_, &htmlId_, &class_,
                                                                   &name_, &positioning_, &type_, &float_, &opacity_,
                                                                   &colour_})
        control->Enable(enable, true);
}

// ---- Showing an element ----

void CUICommonProperty::SetElement(CElemeBaseAttrModel* element)
{
    // Stored before the window test, so that CreateContent can show it later. The pane does not
    // own the element: it keeps a plain pointer and never deletes it.
    element_ = element;
    if (!width_.m_hWnd)
        return;
    // Without an element, or with one blocked for editing, the display ends here, before the view
    // and page data are fetched.
    if (!element || element->IsEditBlocked()) {
        EnableControls(false);
        // Nothing selected: no value of an element shown before may linger.
        if (!element)
            ClearValues();
        return;
    }
    EnableControls(true);
    view_ = CanvasServices().GetCurrentView();
    // Reset before the view is tested, so that no page data of an earlier view remains when there
    // is no current one. A null view_ also makes CanCommit fail, which stops the commits.
    pageData_ = nullptr;
    if (!view_)
        return;
    // These three narrow what EnableControls(true) has just opened and so must come after it. An
    // image gets no background colour and no other tag, a positioned element cannot float, and a
    // form input keeps its tag.
    colour_.Enable(element->kind != ElemeKind::Image, true);
    float_.Enable(!element->IsPositioned(), true);
    type_.Enable(element->kind != ElemeKind::Image && !element->IsFormInput(), true);
    pageData_ = &view_->GetPageData();
    // Sets the label along with the value, since the same edit serves the left and the right
    // margin.
    RefreshLeftEdit();
    top_.SetValueText(element->GetTopText());
    width_.SetValueText(element->GetWidthText());
    height_.SetValueText(element->GetHeightText());
    htmlId_.SetValueText(element->htmlId);
    class_.SetValueText(element->className);
    name_.SetValueText(element->GetLayerName());
    type_.SetValueText(element->GetTagName());
    // Index 0 is "None" and 1 is "Absolute", in the order CreateContent added them.
    positioning_.SetSelected(element->IsPositioned() ? 1 : 0, true, true);
    ShowFloatState();
    // The element's own record first: the draw object takes it at its next paint.
    if (const CFontStyle* own = element->GetFont())
        opacity_.SetValue(own->opacity);
    else if (const CElementDraw* draw = element->GetDrawObject())
        opacity_.SetValue(draw->GetOpacity(true));
    colour_.SetColor(element->GetBackgroundColor());
}

void CUICommonProperty::ClearValues()
{
    for (CUIEdit* edit : {&width_, &height_, &left_, &top_, &htmlId_, &class_, &name_, &type_})
        edit->SetValueText(L"");
    colour_.SetColor(CColorRGBA());
}

void CUICommonProperty::RefreshLeftEdit()
{
    if (!element_)
        return;
    // The label is more than display: ApplyGeometry reads it back to decide whether the typed text
    // is a left or a right value. An element's arrangement must therefore not change without a
    // call of this method, or the next commit goes to the wrong side.
    if (element_->arrangement == Arrangement::FloatRight) {
        left_.SetLabelText(kRightLabel, true);
        left_.SetValueText(element_->GetMarginRightText());
    } else {
        left_.SetLabelText(kLeftLabel, true);
        left_.SetValueText(element_->GetLeftText());
    }
}

void CUICommonProperty::ShowFloatState()
{
    // Positions in kFloatButtons, not the buttons' values 1, 16 and 4. Centred is tested first and
    // wins over the arrangement. SetFloat also calls this to put the buttons back when the user
    // declines a change.
    const int index = element_->centred ? 1 : element_->arrangement == Arrangement::FloatRight ? 2 : 0;
    float_.SetSelected(index, true, true);
}

// ---- Notifications ----

os::LRESULT CUICommonProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // lParam carries the address of the control that sent the message, and comparing it with the
    // members tells which one it was. Handled messages return 1; the rest go to the base class.
    switch (message) {
    case ToolkitMsg::EditChanged: OnEditChanged(wParam, reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::EditFocusLost: OnEditCommitted(reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::SelectButtonClicked: OnButtonsClicked(reinterpret_cast<const CUISelectButtom*>(lParam)); return 1;
    case ToolkitMsg::SliderValue:
        if (CanCommit() && reinterpret_cast<const CUISplit*>(lParam) == &opacity_)
            SetOpacity();
        return 1;
    // No CanCommit here, since CommitBackground makes that test itself.
    case ToolkitMsg::ColorChosen:
        if (reinterpret_cast<const CUIColorButtom*>(lParam) == &colour_)
            CommitBackground();
        return 1;
    default: return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}

void CUICommonProperty::OnEditChanged(os::WPARAM what, const CUIEdit* edit)
{
    // Code 0 is ignored. Code 2 from the type list is a new choice and changes the tag at once;
    // every other code from any edit goes straight to the notification below.
    if (!CanCommit() || what == 0)
        return;
    if (what == 2 && edit == &type_)
        ChangeTag(type_);
    // The edit loses the focus to the document and sends its commit.
    CanvasServices().Notify<kNotifyValueCommitted>();
}

void CUICommonProperty::OnEditCommitted(const CUIEdit* edit)
{
    // The type list is missing from this chain on purpose of its path: its choice is committed by
    // OnEditChanged, and losing the focus does nothing more to it.
    if (!CanCommit())
        return;
    using Key = CElementResizer::EditKey;
    if (edit == &width_)
        ApplyGeometry(width_, Key::Width);
    else if (edit == &height_)
        ApplyGeometry(height_, Key::Height);
    else if (edit == &left_)
        ApplyGeometry(left_, Key::Left);
    else if (edit == &top_)
        ApplyGeometry(top_, Key::Top);
    else if (edit == &htmlId_)
        CommitHtmlId(htmlId_);
    else if (edit == &name_)
        CommitLayerName(name_);
    else if (edit == &class_)
        CommitClass(class_);
}

void CUICommonProperty::OnButtonsClicked(const CUISelectButtom* buttons)
{
    if (!CanCommit())
        return;
    // The group already shows the clicked button by now. The handlers read the choice from the
    // group, and SetFloat has to set it back if the change is refused.
    if (buttons == &positioning_)
        SetPositioning();
    else if (buttons == &float_)
        SetFloat();
}

// ---- Size and place ----

std::wstring CUICommonProperty::GetGeometryText(int key) const
{
    using Key = CElementResizer::EditKey;
    // Gives the same texts that SetElement shows, so that ApplyGeometry can compare the typed text
    // with the current one and put it back. Any key not listed is read as the height.
    switch (key) {
    case Key::Left: return element_->GetLeftText();
    case Key::Top: return element_->GetTopText();
    case Key::Right: return element_->GetMarginRightText();
    case Key::Width: return element_->GetWidthText();
    default: return element_->GetHeightText();
    }
}

void CUICommonProperty::ApplyGeometry(CUIEdit& edit, int key)
{
    using Key = CElementResizer::EditKey;
    std::wstring label;
    edit.GetLabelText(label);
    // For a right float the edit is labelled "右边" and holds the right margin. The key has to
    // change before the comparison below, which would otherwise look at the left value.
    if (key == Key::Left && label == kRightLabel)
        key = Key::Right;
    const std::wstring typed = edit.GetText();
    // The commit comes whenever the edit loses the focus, also when nothing was typed. Equal text,
    // whatever its case, ends here and leaves the element alone.
    if (IsSameTextNoCase(typed, GetGeometryText(key)))
        return;
    CUnitValue value = ParseUnitValue(typed);
    // Takes key by reference, so a right float gets its right margin back and not its left.
    const auto restore = [&] { edit.SetValueText(GetGeometryText(key)); };
    // Tested ahead of the switch, so it holds for every edit and for positioned elements too. Only
    // an element without a parent on a template page is affected.
    if (pageData_ && pageData_->pageType == PageType::Template && !element_->parent && IsPercentOrMax(value.unit)) {
        CanvasServices().ShowAlert(kTemplateRootRefused, os::kPromptOk);
        restore();
        return;
    }
    const bool isSize = key == Key::Width || key == Key::Height;
    // A case that breaks accepts the value, changed where needed, and goes on to ApplyEdit at the
    // end. A case that returns has dealt with the edit itself, mostly by putting the old text
    // back.
    switch (value.unit) {
    case UnitCode::Px: break;
    case UnitCode::Percent:
        // A positioned element takes a percentage in any edit. In the flow it is accepted for the
        // width and the left or right margin, but refused for top and height.
        if (element_->IsPositioned())
            break;
        if (key == Key::Top || key == Key::Height) {
            CanvasServices().ShowAlert(key == Key::Top ? kTopPercentRefused : kHeightPercentRefused, os::kPromptOk);
            restore();
            return;
        }
        break;
    case UnitCode::Max:
    case UnitCode::Min:
        // A centred element needs a width of its own, so both units are refused with a message,
        // and the stored width is shown again.
        if (key == Key::Width && element_->centred) {
            CanvasServices().ShowAlert(kCentredMaxRefused, os::kPromptOk);
            edit.SetValueText(element_->width.ToCssText());
            return;
        }
        // "max" on a floated element is turned down without a message; "min" passes.
        if (key == Key::Width && value.unit == UnitCode::Max
            && (element_->IsFloatLeft() || element_->arrangement == Arrangement::FloatRight)) {
            edit.SetValueText(element_->width.ToCssText());
            return;
        }
        // Both units describe sizes only, so the place edits get their old text back.
        if (!isSize) {
            restore();
            return;
        }
        if (key == Key::Height && value.unit == UnitCode::Max) {
            // A height that already follows its content would not change, so only its text is
            // shown again. Otherwise "max" is taken as "min", and the edit shows what was really
            // applied.
            if (element_->height.unit == UnitCode::Min) {
                edit.SetValueText(element_->height.ToCssText());
                return;
            }
            // A height cannot fill its container: "max" means its content.
            value.unit = UnitCode::Min;
            edit.SetValueText(L"min");
        }
        break;
    // A bare number counts as pixels: typing 120 shows "120px". The shown text drops any fraction.
    case UnitCode::Number:
        value.unit = UnitCode::Px;
        edit.SetValueText(std::to_wstring(int(value.value)) + L"px");
        break;
    case UnitCode::None:
        // Without a unit, left hands a positioned element over to its right side and top to its
        // bottom side; the edit then shows what the element reports. ApplyEdit is not used for
        // this, and in all other cases the element stays as it is.
        if (element_->IsPositioned() && (key == Key::Left || key == Key::Top)) {
            CElementResizer resizer(element_, view_);
            if (key == Key::Left)
                resizer.AnchorRight();
            else
                resizer.AnchorBottom();
            edit.SetValueText(GetGeometryText(key));
        }
        return;
    case UnitCode::Auto:
        // Only the width and height of a positioned element may become automatic. Elsewhere the
        // edit gets the current text back.
        if (isSize && element_->IsPositioned())
            break;
        if (key == Key::Width)
            edit.SetValueText(element_->width.ToCssText());
        else if (key == Key::Height)
            edit.SetValueText(element_->height.ToCssText());
        else
            restore();
        return;
    default:
        restore();
        return;
    }
    view_->MarkTitle();
    CElementResizer(element_, view_).ApplyEdit({value, key, true, true});
}

// Marks the title and hands out the history in one step. Callers add their undo step through it
// before they touch the element, while the old value can still be read.
CActionHistory& CUICommonProperty::GetHistoryMarked()
{
    view_->MarkTitle();
    return view_->GetHistory();
}

void CUICommonProperty::SetOpacity()
{
    const int percent = opacity_.GetValue();
    GetHistoryMarked().AddStyleFont(element_, 1);
    // An element may have no font record of its own yet. It is made only after the undo step was
    // added, so that step still meets the element without one.
    if (!element_->GetFont())
        element_->SetFont(std::make_unique<CFontStyle>());
    element_->GetFont()->opacity = percent;
    // The draw object has a font of its own; setting both lets the repaint below show the new
    // opacity at once.
    if (CElementDraw* draw = element_->GetDrawObject())
        draw->GetFont()->opacity = percent;
    RepaintSelection();
}

void CUICommonProperty::CommitBackground()
{
    if (!CanCommit())
        return;
    CColorRGBA chosen;
    colour_.GetColor(chosen);
    const CStyleTable* style = element_->GetStyleTable();
    // Without a style table the default colour counts as the current one, so choosing that colour
    // adds neither a table nor an undo step.
    const CColorRGBA current = style ? style->backgroundColor : CColorRGBA();
    if (current.Equals(chosen))
        return;
    GetHistoryMarked().AddStyleTable(element_, 1);
    // The plain call above may return null, whereas this one is relied on to return a table for an
    // element that had none.
    element_->GetStyleTable(true)->backgroundColor = chosen;
    RepaintSelection();
}

// Repaints the bounds of the whole selection, not just of the element shown, and does nothing when
// there is no selection.
void CUICommonProperty::RepaintSelection()
{
    const CPageSelection& selection = view_->GetSelection();
    if (selection.HasSelection())
        view_->SetModifiedRect(selection.GetBounds(), false);
}
