/*
 * Shows the selected element's object properties in seven controls and writes edits back to it.
 * SetElement keeps the element, picks up the current view with its page and calls Refresh, which
 * fills the controls and enables those that apply. The controls report through OnUserMessage,
 * which passes them to handlers that change the element, the undo history or the view. Element,
 * page and view are borrowed pointers shared by these steps. The controls exist only after
 * CreateContent, which shows an element set earlier as its last step.
 */
#include "editors/panes/CUIObjectProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CFunCallParser.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "uikit/base/ToolkitMessages.h"

#include <array>
#include <initializer_list>

namespace {

const wchar_t kCaption[] = L"对象";
const wchar_t kLayoutName[] = L"ObjectProperty";
const wchar_t kMore[] = L"...";
const wchar_t kContainerNotDiv[] = L"容器元素名称必须为DIV！";
const wchar_t kContainerNotEmpty[] = L"容器不能拥有子节点或文本";
const wchar_t kContainerText[] = L"容器节点不能添加文本！";
const wchar_t kBadCall[] = L"无效函数！";
const wchar_t kCallMark[] = L"@fun";

constexpr int kPadLeft = 10;
constexpr int kPadTop = 5;
constexpr int kPadRight = 10;
// Below the caption the rows take 46 + 4 * 33 + 46 + 90 = 314 pixels, so 357 leaves 43 for the
// caption and the gap under the picture. Adding a row means raising this value too.
constexpr int kContentHeight = 357;
constexpr int kButtonsHeight = 38;
// A step is the row's height plus an 8 pixel gap: 38 + 8 for buttons, 25 + 8 for edits.
constexpr int kButtonsStep = 46;
constexpr int kEditHeight = 25;
constexpr int kEditStep = 33;
constexpr int kPictureHeight = 90;
constexpr int kLabelGap = 8;
constexpr int kPictureGap = 3;
constexpr int kBottomSide = 3;
constexpr int kSolid = 0;
constexpr int kDialogOk = 1;
constexpr int kDataValueKind = 18;
constexpr int kInputTypeKind = 7;
constexpr os::COLORREF kLine = os::RGB(0x90, 0x90, 0x90);
constexpr os::COLORREF kLineFocused = os::RGB(0x39, 0x39, 0x39);
// A COLORREF holds its bytes as blue, green, red from the top, so this is red 0xEE, green 0x53,
// blue 0x15: an orange.
constexpr os::COLORREF kSelectedBack = 0x1553EE;
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr os::COLORREF kNoColour = 0xFFFFFFFF;

struct InputOption {
    const wchar_t* text;
    int code;
};
// The codes are independent of the list order: PassWord stands third but carries 9.
// ChangeInputType stores the picked option's value in the element, so a changed code changes what
// elements hold.
constexpr std::array<InputOption, 6> kInputOptions{{
    {L"Text", 1},
    {L"File", 2},
    {L"PassWord", 9},
    {L"Button", 7},
    {L"Submit", 10},
    {L"Reset", 8},
}};

void StyleEdit(CUIEdit& edit, const wchar_t* label)
{
    edit.SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    edit.SetPadding(0, 5, 5, 5);
    edit.SetBorder(1, kLine, kSolid, kBottomSide);
    edit.SetFocusBorder(1, kLineFocused, kSolid, kBottomSide);
    edit.SetBorderAroundLabel(false);
}

void StyleButtons(CUISelectButtom& buttons, const wchar_t* label)
{
    buttons.SetText(label, kLabelGap, L"", CUControls::kTextColour, 12);
    buttons.SetPadding(0, 4, 4, 4);
    buttons.SetColors(kSelectedBack, kSelectedText, kNoColour);
}

}

CUIObjectProperty::CUIObjectProperty()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    SetPadding(kPadLeft, kPadTop, kPadRight, 0);
    LoadLayout(kLayoutName);
}

CUIObjectProperty::~CUIObjectProperty()
{
    // The windows go while all the control members are still alive, in the reverse of their
    // declaration order. A control that was never created has no handle and is skipped.
    for (CUControls* control : std::initializer_list<CUControls*>{&inputType_, &picture_, &container_, &dataValue_,
                                                                   &href_, &attributes_, &border_})
        if (control->m_hWnd)
            control->DestroyWindow();
}

int CUIObjectProperty::GetDefaultHeight()
{
    return padding_.top + kContentHeight;
}

void CUIObjectProperty::CreateContent()
{
    // Runs once: border_ is the first control created, so its handle tells whether the content
    // exists. Without the pane's own window there is no parent to create the controls in.
    if (border_.m_hWnd || !m_hWnd)
        return;
    const os::RECT none{0, 0, 0, 0};
    StyleButtons(border_, L"默认边框");
    border_.AddItem(L"True", 0);
    border_.AddItem(L"False", 1);
    border_.Create(this, none, kBorderId);
    // The first argument is a position in the button row. For container_ below the positions and
    // values differ: True is at position 0 with value 1, False at position 1 with value 0.
    border_.SetSelected(0, true, false);

    StyleEdit(inputType_, L"Input类型");
    inputType_.Create(this, none, kInputTypeId, CUIEdit::kPickList);
    for (const InputOption& option : kInputOptions)
        inputType_.AddOption(option.text, option.code, -1, -1);
    StyleEdit(attributes_, L"属性值");
    attributes_.Create(this, none, kAttributesId, CUIEdit::kReadOnlyWithButton);
    attributes_.SetValueText(kMore);
    StyleEdit(href_, L"超链接");
    href_.Create(this, none, kHrefId, CUIEdit::kText);
    StyleEdit(dataValue_, L"数据值");
    dataValue_.Create(this, none, kDataValueId, CUIEdit::kTextWithButton);

    StyleButtons(container_, L"容器值");
    container_.AddItem(L"True", 1);
    container_.AddItem(L"False", 0);
    container_.Create(this, none, kContainerId);
    container_.SetSelected(1, true, false);

    picture_.SetText(L"图片值", kPictureGap, L"", kTextColour, 12);
    picture_.Create(this, none, kPictureId);

    AddTabStop(&href_);
    AddTabStop(&dataValue_);
    LayoutContent();
    ShowControls(state_ != kCollapsed);
    EnableControls(false);
    // SetElement stops early while the controls have no windows, so an element given before this
    // point is applied again now that they can show it.
    if (element_)
        SetElement(element_);
}

void CUIObjectProperty::LayoutContent()
{
    if (!border_.m_hWnd)
        return;
    const int x0 = padding_.left;
    const int right = GetClientRect().Width() - padding_.right;
    // y walks down the rows from just under the caption; each row starts where the step of the one
    // before it ends. The four edits share one height and step, so their order in the list is
    // their order on screen.
    int y = padding_.top + kCaptionHeight;
    border_.MoveWindow({x0, y, right, y + kButtonsHeight}, true);
    y += kButtonsStep;
    for (CUIEdit* edit : {&inputType_, &attributes_, &href_, &dataValue_}) {
        edit->MoveWindow({x0, y, right, y + kEditHeight}, true);
        y += kEditStep;
    }
    container_.MoveWindow({x0, y, right, y + kButtonsHeight}, true);
    y += kButtonsStep;
    picture_.MoveWindow({x0, y, right, y + kPictureHeight}, true);
}

void CUIObjectProperty::SetExpanded(bool expand)
{
    CUIDockPane::SetExpanded(expand);
    ShowControls(expand);
}

void CUIObjectProperty::OnShowChanged(bool show)
{
    if (state_ != kFloating && m_hWnd) {
        ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
        NotifyLayoutChanged();
    }
}

void CUIObjectProperty::ShowControls(bool show)
{
    for (CUControls* control : std::initializer_list<CUControls*>{&border_, &inputType_, &attributes_, &href_,
                                                                   &dataValue_, &container_, &picture_})
        if (control->m_hWnd)
            control->ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
}

void CUIObjectProperty::EnableControls(bool enable)
{
    for (CUIBaseWnd* control : std::initializer_list<CUIBaseWnd*>{&border_, &inputType_, &attributes_, &href_,
                                                                   &dataValue_, &container_, &picture_})
        control->Enable(enable, true);
    // A disabled picture control would go on showing the last element's image, so the image is
    // taken out as well.
    if (!enable && picture_.m_hWnd)
        picture_.SetImage(nullptr, 0, 0, 0);
}

// ---- Showing an element ----

void CUIObjectProperty::SetElement(CElemeBaseAttrModel* element)
{
    element_ = element;
    if (!border_.m_hWnd)
        return;
    // Everything is disabled first, so each early return below leaves the pane without editable
    // controls.
    EnableControls(false);
    // Refresh will not run without an element, so the texts of the last one are cleared here.
    if (!element) {
        dataValue_.SetValueText(L"");
        href_.SetValueText(L"");
    }
    if (!element || element->IsEditBlocked())
        return;
    view_ = CanvasServices().GetCurrentView();
    // The page belongs to the view, so the old pointer is dropped before the new view is tested
    // and set again only when there is one.
    pageData_ = nullptr;
    dataValue_.SetValueText(L"");
    if (!view_)
        return;
    // This has to come before Refresh, which disables the controls that do not apply, such as the
    // link field for an element that is no link. The other way round, its choices would be lost.
    EnableControls(true);
    pageData_ = &view_->GetPageData();
    Refresh();
}

std::wstring& CUIObjectProperty::DataText()
{
    // Returns a reference, so the same choice serves for reading and for the assignment in
    // CommitDataValue. An image keeps its data value in a field of its own. element_ must not be
    // null.
    return element_->kind == ElemeKind::Image ? element_->imageDataTemplate : element_->dataTextTemplate;
}

void CUIObjectProperty::Refresh()
{
    if (!element_ || !view_ || !border_.m_hWnd)
        return;
    RefreshPicture();
    border_.SetSelected(element_->defaultBorder != 0 ? 0 : 1, true, true);
    // Comes after RefreshPicture, which also sets the state of these buttons; the later call
    // decides, so they are usable only for an element with children.
    border_.Enable(!element_->children.empty(), true);
    attributes_.SetValueText(element_->attributes.empty() ? std::wstring() : std::wstring(kMore));

    const CProjectModel* project = CanvasServices().GetCurrentProject();
    const bool dynamicProject = project && GetServerLangOfProjectKind(project->kind) != 0;
    // A data value can be edited when the project has a server language or the page is a template.
    // In other cases the field is emptied and disabled, while the element keeps its stored text.
    if (dynamicProject || pageData_->pageType == PageType::Template) {
        dataValue_.Enable(true, true);
        dataValue_.SetValueText(DataText());
    } else {
        dataValue_.SetValueText(L"");
        dataValue_.Enable(false, true);
    }

    // Enables the buttons on each page type but Normal, for elements that can hold children.
    // SetContainer narrows this further when a button is clicked.
    if (pageData_->pageType != PageType::Normal && element_->CanHoldChildren(false)) {
        container_.Enable(true, true);
        SetContainerButtons(element_->masterContainer != 0);
    } else {
        container_.Enable(false, true);
    }

    const bool link = element_->kind == ElemeKind::Link;
    href_.Enable(link, true);
    const auto href = element_->attributes.find(L"href");
    // The iterator is read only after both tests pass: a link without an href attribute shows an
    // empty but editable field.
    href_.SetValueText(link && href != element_->attributes.end() ? href->second : std::wstring());

    if (element_->IsFormInput()) {
        inputType_.Enable(true, true);
        inputType_.SetValueText(InputTypeName(element_->GetInputType()));
    } else {
        inputType_.SetValueText(L"");
        inputType_.Enable(false, true);
    }
}

void CUIObjectProperty::RefreshPicture()
{
    if (element_->kind != ElemeKind::Image) {
        picture_.SetImage(nullptr, 0, 0, 0);
        picture_.Enable(false, true);
        border_.Enable(true, true);
        return;
    }
    picture_.Enable(true, true);
    // The attributes and the loaded image are independent and either may be missing: no attributes
    // give zero sizes, no image gives a null picture. The bitmap stays owned by the element's
    // holder.
    const CImageAttr* attr = element_->imageAttr.get();
    const gfx::Bitmap* image = element_->imageHolder ? element_->imageHolder->gdiImage.get() : nullptr;
    picture_.SetImage(image, attr ? attr->width : 0, attr ? attr->height : 0, attr ? float(attr->length) : 0.0f);
}

void CUIObjectProperty::SetContainerButtons(bool on)
{
    container_.SetSelected(on ? 0 : 1, true, true);
}

// ---- Notifications ----

os::LRESULT CUIObjectProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // lParam carries the address of the control that sent the message, and the handlers compare it
    // with the members' addresses. Answering 1 ends the handling here; other messages go to the
    // base pane.
    switch (message) {
    case ToolkitMsg::SelectButtonClicked: OnButtonsClicked(reinterpret_cast<const CUISelectButtom*>(lParam)); return 1;
    case ToolkitMsg::EditButton: OnEditButton(reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::EditFocusLost: OnEditCommitted(reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::EditChanged: OnEditChanged(wParam, reinterpret_cast<const CUIEdit*>(lParam)); return 1;
    case ToolkitMsg::ImageLabelClicked:
        if (element_ && view_)
            OpenPictureDialog();
        return 1;
    default: return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}

void CUIObjectProperty::OnButtonsClicked(const CUISelectButtom* buttons)
{
    if (!element_ || !view_)
        return;
    if (buttons == &border_) {
        // Either button flips the mark of the whole selection.
        CWorkView* canvas = view_->GetWorkView();
        if (canvas && CanvasServices().GetConfig().colors.defaultBorderShown != 0)
            canvas->ToggleDefaultBorder();
        // The click has already moved the button, while the mark may not have changed, for example
        // when default borders are switched off in the settings. Reading the element again makes
        // the buttons show its real state.
        Refresh();
    } else if (buttons == &container_) {
        SetContainer();
    }
}

void CUIObjectProperty::OnEditButton(const CUIEdit* edit)
{
    if (!element_ || !view_)
        return;
    if (edit == &dataValue_)
        EditDataValueInDialog();
    else if (edit == &attributes_)
        CanvasServices().OpenElementDialog(ElementDialog::Attributes, *view_);
}

void CUIObjectProperty::OnEditCommitted(const CUIEdit* edit)
{
    if (!element_)
        return;
    if (edit == &dataValue_)
        CommitTypedDataValue();
    else if (edit == &href_ && view_)
        CElementResizer(element_, view_).SetHref(href_.GetText());
}

void CUIObjectProperty::OnEditChanged(os::WPARAM what, const CUIEdit* edit)
{
    // Code 0 is ignored. Code 2 from the type list applies the picked type; each other non-zero
    // code, from whichever edit, only sends the notification below.
    if (!element_ || !view_ || what == 0)
        return;
    if (what == 2 && edit == &inputType_)
        ChangeInputType();
    CanvasServices().Notify<kNotifyValueCommitted>();
}

// ---- Container ----

void CUIObjectProperty::SetContainer()
{
    const ButtonItem* clicked = container_.GetSelectedItem();
    // True is recognised by its value 1, not by its position. With nothing selected the request
    // counts as False.
    const bool want = clicked && clicked->selected && clicked->value == 1;
    // The buttons are also enabled on pages that are neither Normal nor Master, so a click there
    // gets this far and is put back to False.
    if (pageData_->pageType != PageType::Master) {
        ShowContainerFalse();
        return;
    }
    if (want && element_->kind != ElemeKind::Div) {
        CanvasServices().ShowAlert(kContainerNotDiv, os::kPromptOk);
        ShowContainerFalse();
        return;
    }
    // Only turning the mark on needs an empty DIV. Turning it off skips this test and the one
    // above.
    if (want && (!element_->children.empty() || !element_->GetText().empty())) {
        CanvasServices().ShowAlert(kContainerNotEmpty, os::kPromptOk);
        ShowContainerFalse();
        return;
    }
    if (!view_->SetContainer(*element_, want))
        ShowContainerFalse();
}

// ---- Data value ----

void CUIObjectProperty::CommitTypedDataValue()
{
    const std::wstring text = LowerCaseAZ(dataValue_.GetText());
    // The comparison ignores case, so typing "ABC" over a stored "abc" is no change and leaves no
    // undo step. It also keeps a mere loss of focus from being recorded as an edit.
    if (IsSameTextNoCase(text, DataText()))
        return;
    CommitDataValue(text);
}

void CUIObjectProperty::EditDataValueInDialog()
{
    std::wstring text = DataText();
    if (!CanvasServices().AskText(text))
        return;
    text = LowerCaseAZ(text);
    if (IsSameTextNoCase(text, DataText()))
        return;
    // The field is filled before the commit because the commit may blank it again when it refuses
    // the text.
    dataValue_.SetValueText(text);
    CommitDataValue(text);
}

void CUIObjectProperty::CommitDataValue(const std::wstring& text)
{
    // A container must stay without text, so only an empty value gets past here. A refused text
    // leaves the element and its history untouched.
    if (!text.empty() && element_->masterContainer != 0) {
        CanvasServices().ShowAlert(kContainerText, os::kPromptOk);
        dataValue_.SetValueText(L"");
        return;
    }
    view_->MarkTitle();
    // The undo step is added while the element still holds its old text and call record; both are
    // replaced below.
    view_->GetHistory().AddChangeDataValue(element_, kDataValueKind);
    // The old call record belongs to the old text and goes in any case. A new one is made only if
    // the text contains the mark and parses; otherwise the element ends up without one.
    element_->calls.reset();
    if (text.find(kCallMark) != std::wstring::npos) {
        // The parser works on a copy, so what is stored below is the text as committed. A call
        // that fails to parse is reported, but its text is still stored.
        std::wstring parsed = text;
        CFunCallRecord record;
        if (CFunCallParser::ParseCallExpression(parsed, record) == 1)
            element_->calls = std::make_unique<CFunCallRecord>(std::move(record));
        else
            CanvasServices().ShowAlert(kBadCall, os::kPromptOk);
    }
    DataText() = text;
    view_->MarkTitle();
}

// ---- Input type and picture ----

void CUIObjectProperty::ChangeInputType()
{
    const CUIDropOption* option = inputType_.GetSelectedOption();
    if (!option)
        return;
    view_->MarkTitle();
    view_->GetHistory().AddChangeDataValue(element_, kInputTypeKind);
    // The type is written to the draw object when the element has one, and to the element itself
    // only when it has none.
    if (CElementDraw* draw = element_->GetDrawObject())
        draw->inputType = option->value;
    else
        element_->inputType = option->value;
    std::wstring id = element_->GetId();
    // The id itself is unchanged here; the notification carries it so that listeners can find the
    // element whose type has changed.
    CanvasServices().Notify<kNotifyElementRenamed>(id);
    RepaintSelection();
}

void CUIObjectProperty::OpenPictureDialog()
{
    CanvasServices().OpenElementDialog(ElementDialog::ImageObject, *view_);
    // How the dialog ended is not asked, so the picture is read again and the selection repainted
    // in either case.
    RefreshPicture();
    RepaintSelection();
    view_->SendSetFocus();
}

void CUIObjectProperty::RepaintSelection()
{
    const CPageSelection& selection = view_->GetSelection();
    if (selection.HasSelection())
        view_->SetModifiedRect(selection.GetBounds(), false);
}
