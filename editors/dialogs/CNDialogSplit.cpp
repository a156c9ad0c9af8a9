/*
 * Turns the dialog's fields into a SplitRequest and carries it out on the first selected element.
 * Opening stores the view, the element and its size; OK then reads both directions, asks for
 * confirmation and calls Split, which builds the pieces row by row. The page stays untouched until
 * Split runs, so each refusal or cancelled prompt before it just leaves the dialog open. The
 * canvas selection doubles as the list of new elements: it is cleared before pieces are made, each
 * piece adds itself, and the notifications and the repaint area are read from it.
 */
#include "editors/dialogs/CNDialogSplit.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <cstdint>
#include <vector>

namespace {

const wchar_t kTitle[] = L"拆分元素";
const wchar_t kNoElementText[] = L"请选择要拆分的元素";
const wchar_t kAskSplit[] = L"确定要拆分节点？";
const wchar_t kAskList[] = L"LI 需要父节点为\"UL\",是否创建？";
const wchar_t kNoDirectionText[] = L"请选择水平拆分或垂直拆分";

// The refusal messages of one direction. ReadDirection picks the set, so rows and columns share
// the same checks.
struct DirectionTexts {
    const wchar_t* badCount;
    const wchar_t* badSize;
    const wchar_t* tooLarge;  // takes the extent
};
const DirectionTexts kRowTexts{L"请填写水平拆分的个数", L"请填写水平拆分的高度",
                               L"拆分的总高度大于当前父类元素的高度“%d”"};
const DirectionTexts kColumnTexts{L"请填写垂直拆分的个数", L"请填写垂直拆分的宽度",
                                  L"拆分的总宽度大于当前父类元素的宽度“%d”"};

struct KindOption {
    const wchar_t* text;
    int kind;
};
// The first entry is the one shown when the dialog opens. Its kind, Div, is also what
// ReadSplitRequest falls back to when no option is selected.
constexpr KindOption kKinds[] = {
    {L"DIV", ElemeKind::Div}, {L"LI", ElemeKind::Li}, {L"SPAN", ElemeKind::Span}, {L"A", ElemeKind::Link}};

constexpr os::RECT kTypeRect{20, 50, 330, 80};
constexpr int kRowHeight = 30;
constexpr int kRowGap = 10;
constexpr int kHorizontalTop = 90;
constexpr int kVerticalTop = 220;
constexpr int kToggleLeft = 30;
constexpr int kToggleWidth = 100;
constexpr int kEditLeft = 25;
constexpr int kEditRight = 120;
constexpr int kHintLeft = 130;
constexpr int kHintRight = 330;
// Each frame starts 15 below its group's top, halfway down the 30 high toggle, so the toggle sits
// on the frame's upper edge like a caption. For the horizontal group at 90, the toggle spans 90 to
// 120, the count row 130 to 160, the size row 170 to 200, and the frame 105 to 210. Moving a
// group's top means moving its frame too.
constexpr CIntRect kHorizontalFrame{20, 105, 330, 210};
constexpr CIntRect kVerticalFrame{20, 235, 330, 340};
constexpr int kIconRow = 60;
constexpr int kIconSize = 20;
constexpr int kIconGap = 5;
constexpr int kHintSize = 12;
// The icons for hover and checked are white: those states sit on dark and
// accent backgrounds.
constexpr os::COLORREF kToggleBack = os::RGB(255, 255, 255);
constexpr os::COLORREF kHoverBack = os::RGB(57, 57, 57);
constexpr os::COLORREF kCheckedBack = os::RGB(238, 83, 21);
constexpr os::COLORREF kLightText = os::RGB(255, 255, 255);

// The pattern must contain "%d": without it find returns npos and replace throws. Only the first
// "%d" is replaced.
std::wstring WithNumber(const wchar_t* pattern, int number)
{
    std::wstring text = pattern;
    text.replace(text.find(L"%d"), 2, std::to_wstring(number));
    return text;
}

// A new element of the kind with the outer box, fixed pixel sizes and its
// draw object, attached to the parent and selected.
CElemeBaseAttrModel* AddPiece(CPageView& view, CElemeBaseAttrModel& parent, int kind, const CIntRect& box)
{
    auto* piece = new CElemeBaseAttrModel();
    piece->kind = kind;
    piece->page = parent.page;
    piece->SetRect(box.left, box.top, box.right, box.bottom);
    // The draw object first: it carries the rectangle the flow places.
    view.GetDrawObject(*piece);
    piece->ResetLocalRect();
    piece->AttachToParent(&parent);
    piece->GetWidthText();
    piece->GetHeightText();
    view.GetSelection().Add(piece, false);
    return piece;
}

// Announces whatever is selected at the moment, so the selection must hold exactly the new
// elements. Both notifications get a pointer to a local copy of the list, which is gone when this
// returns; a receiver must not keep it.
void NotifyInserted(CPageView& view)
{
    std::vector<CElemeBaseAttrModel*> pieces(view.GetSelection().GetList().begin(), view.GetSelection().GetList().end());
    CanvasServices().Notify<kNotifyElementMoved>(&pieces);
    CanvasServices().Notify<kNotifyElementsInserted>(&pieces);
}

}

CNDialogSplit::CNDialogSplit() : framePen_(gfx::Color::FromRgb(173, 173, 173), 1) {}

// Defined here because the header only declares the control classes, and the unique_ptr members
// need them complete to be destroyed.
CNDialogSplit::~CNDialogSplit() = default;

bool CNDialogSplit::TakeSelection(CPageView* view)
{
    view_ = view;
    // Both pointers are borrowed. Without a view or a selected element, element_ is null, which
    // OnOK checks before anything else. The stored width and height are the limits ReadDirection
    // tests against.
    element_ = view_ ? view_->GetSelection().GetFirst() : nullptr;
    if (!element_)
        return false;
    width_ = element_->GetWidth();
    height_ = element_->GetHeight();
    return true;
}

bool CNDialogSplit::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(type_, this, L"类型：", kTypeRect, kTypeId, CUIEdit::kPickList);
    for (const KindOption& option : kKinds)
        type_->AddOption(option.text, option.kind, -1, -1);
    type_->SetText(kKinds[0].text, false);
    CreateGroup(horizontal_, kHorizontalTop, L"水平拆分", L"水平DIV个数", L"高度：", L"高度(像素)，如果未0表示平均");
    CreateGroup(vertical_, kVerticalTop, L"垂直拆分", L"垂直DIV个数", L"宽度：", L"宽度(像素)，如果未0表示平均");
    // The result is ignored on purpose of the flow: the dialog opens without an element as well,
    // and OnOK is where the user is told.
    TakeSelection(CanvasServices().GetCurrentView());
    return result;
}

void CNDialogSplit::CreateGroup(Group& group, int top, const wchar_t* toggleText, const wchar_t* countHint,
                                const wchar_t* sizeLabel, const wchar_t* sizeHint)
{
    group.toggle = std::make_unique<CUIImageTextButton>();
    group.toggle->SetToggle(true);
    group.toggle->SetText(toggleText);
    group.toggle->SetBackColor(kToggleBack);
    group.toggle->SetBorder(0, kToggleBack, kToggleBack);
    group.toggle->SetHoverColors(kHoverBack, kLightText, kHoverBack);
    group.toggle->SetCheckedColors(kCheckedBack, kLightText, kCheckedBack);
    group.toggle->SetIconLayout(kIconGap, true);
    group.toggle->SetIconIndexes(3, 5, 4);
    group.toggle->SetCheckedIconIndexes(2, 2, 1);
    group.toggle->Create(this, {kToggleLeft, top, kToggleLeft + kToggleWidth, top + kRowHeight}, kToggleId);
    group.toggle->SetSheetIcon(kIconSize, kIconSize, kIconRow);

    const int countTop = top + kRowHeight + kRowGap;
    const int sizeTop = countTop + kRowHeight + kRowGap;
    dialoglook::MakeEdit(group.count, this, L"个数：", {kEditLeft, countTop, kEditRight, countTop + kRowHeight}, kCountId,
                         CUIEdit::kNumber);
    dialoglook::MakeEdit(group.size, this, sizeLabel, {kEditLeft, sizeTop, kEditRight, sizeTop + kRowHeight}, kSizeId,
                         CUIEdit::kNumber);
    group.size->SetText(L"0", false);
    group.countHint = std::make_unique<CUIText>();
    group.countHint->Create(this, {kHintLeft, countTop, kHintRight, countTop + kRowHeight}, kCountHintId);
    group.countHint->SetVerticalCenter();
    group.countHint->SetText(countHint, kHintSize, false);
    group.sizeHint = std::make_unique<CUIText>();
    group.sizeHint->Create(this, {kHintLeft, sizeTop, kHintRight, sizeTop + kRowHeight}, kSizeHintId);
    group.sizeHint->SetVerticalCenter();
    group.sizeHint->SetText(sizeHint, kHintSize, false);
    // The fields start disabled and follow the toggle from then on, through OnDirectionToggled.
    EnableGroup(group, false);
}

void CNDialogSplit::EnableGroup(Group& group, bool enable)
{
    group.count->Enable(enable, true);
    group.countHint->Enable(enable, true);
    group.size->Enable(enable, true);
    group.sizeHint->Enable(enable, true);
}

os::LRESULT CNDialogSplit::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        // lParam carries the window handle of the clicked button. Both toggles are created with
        // the same id, so only the handle tells them apart.
        OnDirectionToggled(reinterpret_cast<os::HWND>(lParam));
        return 0;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogSplit::OnDirectionToggled(os::HWND sender)
{
    // Any sender but the horizontal toggle is taken for the vertical one. For some other button
    // this merely applies the vertical toggle's present state again.
    Group& group = horizontal_.toggle && sender == horizontal_.toggle->m_hWnd ? horizontal_ : vertical_;
    EnableGroup(group, group.toggle->IsChecked());
}

void CNDialogSplit::Draw(gfx::Graphics* g)
{
    CUIDialogShadow::Draw(g);
    for (const CIntRect& frame : {kHorizontalFrame, kVerticalFrame})
        g->DrawRectangle(framePen_, float(frame.left), float(frame.top), float(frame.Width()), float(frame.Height()));
}

bool CNDialogSplit::Refuse(const std::wstring& text, CUIEdit* field)
{
    // The focus moves only after the alert has been answered, so the user lands in the field to
    // correct. A null field leaves the focus alone. The result is constantly false, which lets
    // ReadDirection return the call directly.
    AppServices().ShowAlert(text, os::kPromptOk);
    if (field)
        field->SetFocus();
    return false;
}

bool CNDialogSplit::ReadDirection(Group& group, bool rows, int extent, bool& chosen, int& count, int& size)
{
    const DirectionTexts& texts = rows ? kRowTexts : kColumnTexts;
    chosen = group.toggle->IsChecked();
    // A direction that is off counts as read successfully, and its count and size keep the values
    // the request came with. Its fields are not parsed, so leftover text in them cannot block OK.
    if (!chosen)
        return true;
    if (!TryParseInt(group.count->GetText(), &count) || count < 1)
        return Refuse(texts.badCount, group.count.get());
    if (!TryParseInt(group.size->GetText(), &size))
        return Refuse(texts.badSize, group.size.get());
    // Equal division needs at least a pixel per piece; a given size must
    // fit as a whole. Counted in 64 bits: 65536 x 65536 must not wrap.
    const std::int64_t total = size > 0 ? std::int64_t(count) * size : count;
    if (total > extent)
        return Refuse(WithNumber(texts.tooLarge, extent), size > 0 ? group.size.get() : group.count.get());
    return true;
}

std::optional<SplitRequest> CNDialogSplit::ReadSplitRequest()
{
    SplitRequest request;
    const CUIDropOption* option = type_->GetSelectedOption();
    request.kind = option ? option->value : ElemeKind::Div;
    // Rows are limited by the element's height, columns by its width. The || stops at the first
    // refusal, so the user gets one message at a time.
    if (!ReadDirection(horizontal_, true, height_, request.horizontal, request.rowCount, request.rowHeight) ||
        !ReadDirection(vertical_, false, width_, request.vertical, request.columnCount, request.columnWidth))
        return std::nullopt;
    if (!request.horizontal && !request.vertical) {
        Refuse(kNoDirectionText, nullptr);
        return std::nullopt;
    }
    return request;
}

void CNDialogSplit::OnOK()
{
    if (!element_ || !view_) {
        Refuse(kNoElementText, nullptr);
        return;
    }
    const std::optional<SplitRequest> request = ReadSplitRequest();
    // The fields are checked before the question is asked, so the user never confirms a split that
    // is then refused. LI needs a second consent because it also adds a UL.
    if (!request || AppServices().ShowAlert(kAskSplit, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    if (request->kind == ElemeKind::Li
        && AppServices().ShowAlert(kAskList, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    Split(*request);
    CUIDialogShadow::OnOK();
}

CElemeBaseAttrModel* CNDialogSplit::CreateListParent()
{
    CPageSelection& selection = view_->GetSelection();
    // The bounds must be read before the selection is cleared; Split adds them to the area it
    // repaints at the end.
    repaint_ = selection.GetBounds();
    selection.Clear(false);
    const int left = element_->GetLeft();
    const int top = element_->GetTop();
    auto* list = new CElemeBaseAttrModel();
    list->kind = ElemeKind::Ul;
    list->page = element_->page;
    list->SetRect(left, top, left + element_->GetWidth(), top + element_->GetHeight());
    view_->GetDrawObject(*list);
    list->ResetLocalRect();
    // The UL becomes a child of the split element, and Split then attaches the LI pieces to the
    // UL, not to the element.
    list->AttachToParent(element_);
    list->Relayout();
    list->GetWidthText();
    list->GetHeightText();
    // The selection was cleared above, so this notification names the UL alone. Split clears it
    // again and announces the pieces separately.
    selection.Add(list, false);
    NotifyInserted(*view_);
    return list;
}

void CNDialogSplit::Split(const SplitRequest& request)
{
    // Taken before a UL is attached, so one undo takes the UL away with
    // its pieces.
    view_->GetHistory().AddSplit(element_);
    CElemeBaseAttrModel* parent = request.kind == ElemeKind::Li ? CreateListParent() : element_;

    const int w = element_->GetWidth();
    const int h = element_->GetHeight();
    // A direction that is off counts as one piece over the full extent. Splitting 200 x 100 into 4
    // rows of size 0 gives rows 4, columns 1, rowHeight 100 / 4 = 25 and columnWidth 200 / 1 =
    // 200.
    const int rows = request.horizontal ? std::max(1, request.rowCount) : 1;
    const int columns = request.vertical ? std::max(1, request.columnCount) : 1;
    const int rowHeight = request.horizontal && request.rowHeight >= 1 ? request.rowHeight : h / rows;
    const int columnWidth = request.vertical && request.columnWidth >= 1 ? request.columnWidth : w / columns;
    // A piece of no extent would divide by zero below; the read refuses it.
    if (rowHeight < 1 || columnWidth < 1)
        return;

    CPageSelection& selection = view_->GetSelection();
    // From here the selection collects only the new pieces, which NotifyInserted and GetBounds
    // below rely on.
    selection.Clear(false);
    const int left = parent->GetLeft();
    const int top = parent->GetTop();
    // Pieces are attached left to right, then top to bottom, so the order of the loops sets the
    // order in which the parent receives its children.
    for (int i = 0; i < rows; ++i) {
        const int pieceHeight = rowHeight + (request.horizontal && i == rows - 1 ? h % rowHeight : 0);
        for (int j = 0; j < columns; ++j) {
            const int pieceWidth = columnWidth + (request.vertical && j == columns - 1 ? w % columnWidth : 0);
            // Positions step by the plain column width and row height; whatever the last piece
            // gets on top never shifts another one.
            const int x = left + j * columnWidth;
            const int y = top + i * rowHeight;
            AddPiece(*view_, *parent, request.kind, {x, y, x + pieceWidth, y + pieceHeight});
        }
    }
    if (!element_->children.empty())
        element_->children.front()->Relayout();
    NotifyInserted(*view_);
    view_->SetModifiedRect(UnionRects(selection.GetBounds(), repaint_), true);
}
