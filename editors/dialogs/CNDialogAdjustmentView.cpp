/*
 * Lets the user change the page size of the current canvas view and moves the page content
 * according to a chosen anchor cell. OnInitDialog takes the current view and fills the two size
 * boxes from its page data. OnOK reads the boxes back, asks for confirmation, puts the old size
 * and the shift into the history, and then has CElementResizer apply the new size. The page stays
 * untouched until that last step, so each earlier return leaves it as it was.
 */
#include "editors/dialogs/CNDialogAdjustmentView.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/DialogLookServices.h"
#include "model/CActionViewSize.h"
#include "model/CAppServices.h"
#include "model/CElementResizer.h"
#include "model/CPageData.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CAdjustPosView.h"
#include "uikit/controls/CUWndElemeValue.h"

namespace {

const wchar_t kTitle[] = L"调整视图大小";
const wchar_t kNoPageText[] = L"请先打开页面";
const wchar_t kBadWidthText[] = L"无效宽度";
const wchar_t kBadHeightText[] = L"无效高度";
const wchar_t kAskResize[] = L"确定要修改视图大小？";
const wchar_t kPixels[] = L"像素";
constexpr int kLeft = 20;
constexpr int kRight = 320;
constexpr int kCaptionSize = 13;
constexpr os::COLORREF kCaptionColour = os::RGB(57, 57, 57);
constexpr int kLabelGap = 10;
constexpr int kLabelWidth = 50;
constexpr os::RECT kAnchorRect{80, 230, 200, 350};

}

CNDialogAdjustmentView::CNDialogAdjustmentView() = default;

CNDialogAdjustmentView::~CNDialogAdjustmentView() = default;

// The cell splits into a column (cell % 3) and a row (cell / 3), each taking its own share of the
// change. Cell 5 with a change of (100, -51) is column 2, row 1: the shift is (100, -25).
std::pair<int, int> CNDialogAdjustmentView::AnchorShift(int cell, int dx, int dy)
{
    // Column 0 keeps the left edge, 1 the centre, 2 the right; rows likewise.
    const auto share = [](int position, int delta) { return position == 0 ? 0 : position == 1 ? delta / 2 : delta; };
    return {share(cell % 3, dx), share(cell / 3, dy)};
}

std::pair<int, int> CNDialogAdjustmentView::GetAnchorShift(int dx, int dy) const
{
    // Before the picker exists cell 0 is assumed, which yields a shift of (0, 0) for any size
    // change.
    return AnchorShift(anchor_ ? anchor_->GetSelectedCell() : 0, dx, dy);
}

bool CNDialogAdjustmentView::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // Kept for the life of the dialog: OnOK resizes this view and does not ask for the current one
    // again.
    view_ = CanvasServices().GetCurrentView();
    sizeCaption_ = std::make_unique<CUIText>();
    sizeCaption_->SetText(L"像素尺寸", 0, dialoglook::UiFace(), kCaptionColour, kCaptionSize);
    sizeCaption_->Create(this, {kLeft, 50, kRight, 75}, kSizeCaptionId);
    const auto makeBox = [this](std::unique_ptr<CUWndElemeValue>& box, const wchar_t* label, int top, os::UINT id,
                                int value) {
        box = std::make_unique<CUWndElemeValue>();
        box->SetLabel(label, kLabelGap, CUIEdit::kLabelLeft, kLabelWidth, 0, CUIEdit::kNumber);
        box->SetKeywordList(kPixels);
        box->Create(this, {kLeft, top, kRight, top + 25}, id);
        box->ValueEdit().SetText(std::to_wstring(value), false);
    };
    // Without a view both boxes show 0. OnOK tests the view before it reads them, so the user is
    // told about the page and not about a bad width.
    const CPageData* page = view_ ? &view_->GetPageData() : nullptr;
    makeBox(width_, L"宽度：", 90, kWidthId, page ? page->width : 0);
    makeBox(height_, L"高度：", 130, kHeightId, page ? page->height : 0);
    anchorCaption_ = std::make_unique<CUIText>();
    anchorCaption_->SetText(L"锁定方向", 0, dialoglook::UiFace(), kCaptionColour, kCaptionSize);
    anchorCaption_->Create(this, {kLeft, 190, kRight, 215}, kAnchorCaptionId);
    anchor_ = std::make_unique<CAdjustPosView>();
    anchor_->Create(this, kAnchorRect);
    return result;
}

std::optional<int> CNDialogAdjustmentView::ReadSize(CUWndElemeValue& box)
{
    // Whole pixels within 32 bits only: "99.5" or a 12-digit number is no size.
    int value = 0;
    // The minimum itself passes: 100 is accepted, 99 is not. The comparison runs only after a
    // successful parse.
    if (!TryParseInt(TrimText(box.ValueEdit().GetText()), &value) || value < kMinimumSize)
        return std::nullopt;
    return value;
}

void CNDialogAdjustmentView::OnOK()
{
    if (!view_) {
        AppServices().ShowAlert(kNoPageText, os::kPromptOk);
        return;
    }
    const std::optional<int> width = ReadSize(*width_);
    if (!width) {
        dialoglook::PlainAlert(kBadWidthText);
        width_->ValueEdit().SetFocus();
        return;
    }
    const std::optional<int> height = ReadSize(*height_);
    if (!height) {
        dialoglook::PlainAlert(kBadHeightText);
        height_->ValueEdit().SetFocus();
        return;
    }
    CPageData& page = view_->GetPageData();
    // An unchanged size closes with the OK result but without a question or an undo step.
    if (*width == page.width && *height == page.height) {
        CUIDialogShadow::OnOK();
        return;
    }
    if (AppServices().ShowAlert(kAskResize, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // page refers to the view's live data, so the differences and the old size must be read before
    // the resizer runs. Going from 1000 x 600 to 1200 x 600 with the centre cell 4 gives a shift
    // of (100, 0).
    const auto [shiftX, shiftY] = GetAnchorShift(*width - page.width, *height - page.height);
    auto record = std::make_unique<CActionViewSize::PageSize>();
    // The record holds the size before the change, together with the shift that the change
    // applies.
    record->width = page.width;
    record->height = page.height;
    record->dx = shiftX;
    record->dy = shiftY;
    view_->GetHistory().AddViewSize(std::move(record));
    CElementResizer(nullptr, view_).SetPageSize(*width, *height, shiftX, shiftY);
    CUIDialogShadow::OnOK();
}
