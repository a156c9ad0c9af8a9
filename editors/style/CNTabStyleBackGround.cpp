/*
 * Shows the background part of a style record in a column of controls with a picture preview, and
 * edits it on a private copy. Building ends with a load, which copies the handle's record into
 * edited_ and fills the controls from it. Edits stay in the controls until ReadControls gathers
 * them into edited_, which CTabIsModified does before comparing, and CTabCommit then hands that
 * copy and the decoded picture to the handle. CTabCommit reads no control itself, so one of the
 * two must have run since the last edit. The picture's URL travels separately: storedUrl_ is
 * written back while keepStoredUrl_ holds, otherwise the URL is derived from imagePath_.
 */
#include "editors/style/CNTabStyleBackGround.h"

#include "canvas/CCanvasServices.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/style/CStyleHandle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

const wchar_t kColourCaption[] = L"颜色：";
const wchar_t kTransparentText[] = L"透明";
const wchar_t kPickText[] = L"选择背景图片";
const wchar_t kClearText[] = L"清除背景图片";
const wchar_t kRepeatCaption[] = L"Repea：";
const wchar_t kAttachmentCaption[] = L"Attachment：";
const wchar_t kNoneOption[] = L"(无)";
const wchar_t kBadAttachment[] = L"Attachment 只能选择列表中的值：(无)、inherit、fixed 或 scroll";
const wchar_t kBadPositionX[] = L"Position(X) 只能填写数字，或 center、left、right、inherit";
const wchar_t kBadPositionY[] = L"Position(Y) 只能填写数字，或 center、top、bottom、inherit";
// The first entry must stay equal to kNoneOption: CTabRefusal accepts the texts of this list,
// while ReadControls compares with kNoneOption to store an empty value.
const wchar_t* const kAttachments[] = {L"(无)", L"inherit", L"fixed", L"scroll"};
const wchar_t* const kXWords[] = {L"center", L"left", L"right", L"inherit", nullptr};
const wchar_t* const kYWords[] = {L"center", L"top", L"bottom", L"inherit", nullptr};
// Holds just the terminator, so BuildValueRow finds no first keyword and makes a plain number box.
const wchar_t* const kNoWords[] = {nullptr};
constexpr int kRowHeight = 25;
constexpr int kRowStep = 35;
constexpr int kRowWidth = 250;
constexpr int kCaptionWidth = 90;
constexpr int kCaptionGap = 10;
constexpr int kColourWidth = 130;
constexpr int kColourHeight = 30;
constexpr int kToggleWidth = 70;
constexpr int kButtonLeft = 270;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 20;
constexpr int kPreviewRight = 490;
constexpr int kPreviewTopGap = 5;
constexpr int kTextSize = 12;
constexpr int kIconSize = 20;
constexpr int kIconGap = 5;
constexpr int kCheckIconRow = 60;
constexpr int kFirstValueRow = 1;
constexpr int kLastValueRow = 6;
constexpr os::COLORREF kWarningText = os::RGB(238, 83, 21);
constexpr os::COLORREF kWarningBorder = os::RGB(238, 83, 21);
constexpr os::COLORREF kWarningHoverBack = os::RGB(253, 236, 230);

// The box's length into the target; the number shown for the target
// leaves it as it was (with its pixel value).
void ReadLength(const CUWndElemeValue& box, CUnitValue& target, std::wstring& text)
{
    CUnitValue length;
    box.GetValue(&length, &text);
    // Returning here keeps target.pixel, which a fresh read of the box would lose. With 12 px
    // stored and 12 px shown nothing is written; two unset lengths also count as equal, whatever
    // their values.
    if (length.unit == target.unit && (length.IsUnset() || length.value == target.value))
        return;
    // For pixels the two numbers are the same, so typing 20 px over 12 px gives value 20 and pixel
    // 20.
    if (length.unit == UnitCode::Px)
        length.pixel = length.value;
    target = length;
}

// Reads one axis as a length first and falls back to the box's text only when no length is set.
// The text "left" therefore ends as a keyword with an unset length, while 10 px returns early.
void ReadPosition(const CUWndElemeValue& box, CBackgroundPosition& axis)
{
    std::wstring text;
    ReadLength(box, axis.length, text);
    if (!axis.length.IsUnset())
        return;
    // A keyword (or nothing) replaces the length, so the stylesheet says
    // what the user chose.
    axis.keyword = ParsePositionKey(text);
    ResetUnitValue(&axis.length, UnitCode::Unset);
}

}

CNTabStyleBackGround::CNTabStyleBackGround() = default;

CNTabStyleBackGround::~CNTabStyleBackGround() = default;

// Row 0 is the line of the colour button. Row 3, for example, starts 3 * 35 = 105 below the top
// padding and ends at 130, leaving a gap of 10 before row 4.
os::RECT CNTabStyleBackGround::Row(int row) const
{
    const int top = padding_.top + row * kRowStep;
    return {padding_.left, top, padding_.left + kRowWidth, top + kRowHeight};
}

// The keywords array must end with nullptr, since both the choice of box kind and the loop below
// rely on it. A keyword's option value is its index in the array.
void CNTabStyleBackGround::BuildValueRow(CUWndElemeValue& box, const wchar_t* caption,
                                         const wchar_t* const* keywords, int row, os::UINT id)
{
    box.SetLabel(caption, kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1,
                 keywords[0] ? CUIEdit::kCombo : CUIEdit::kNumber);
    box.SetBackColor(backColour_);
    box.Create(this, Row(row), id);
    for (int i = 0; keywords[i]; ++i)
        box.AddKeyword(keywords[i], i);
}

void CNTabStyleBackGround::CTabBuild()
{
    const CUITheme theme;
    const int x = padding_.left;
    const int y = padding_.top;
    colour_.SetText(kColourCaption, kCaptionGap, L"", kTextColour, kTextSize);
    colour_.SetCaptionWidth(kCaptionWidth, 1);
    colour_.Create(this, {x, y, x + kColourWidth, y + kColourHeight}, kColourId);

    transparent_.SetText(kTransparentText, 0, L"", kTextColour, kTextSize);
    transparent_.SetToggle(true);
    transparent_.SetIconLayout(kIconGap, true);
    transparent_.SetIconIndexes(3, 5, 4);
    transparent_.SetCheckedIconIndexes(2, 2, 1);
    transparent_.Create(this, {x + kColourWidth, y, x + kColourWidth + kToggleWidth, y + kRowHeight},
                        kTransparentId);
    transparent_.SetIcon(theme.GetIconSheet(), kIconSize, kIconSize, kCheckIconRow);

    pick_.SetText(kPickText, 0, L"", kTextColour, kTextSize);
    pick_.Create(this, {x + kButtonLeft, y, x + kButtonLeft + kButtonWidth, y + kButtonHeight}, kPickId);
    // The button starts at 270 + 100 + 20 = 390 and ends at 490 from the left padding, flush with
    // the preview's right edge kPreviewRight.
    const int clearLeft = x + kButtonLeft + kButtonWidth + kButtonGap;
    clear_.SetText(kClearText, 0, L"", kWarningText, kTextSize);
    clear_.SetBorder(1, kWarningBorder, kWarningBorder);
    clear_.SetHoverColors(kWarningHoverBack, kWarningText, kWarningBorder);
    clear_.Create(this, {clearLeft, y, clearLeft + kButtonWidth, y + kButtonHeight}, kClearId);

    repeat_.SetLabel(kRepeatCaption, kCaptionGap, CUIEdit::kLabelLeft);
    repeat_.SetCaptionWidth(kCaptionWidth, 1);
    repeat_.SetLineBorders(theme.editBorder, theme.editBorderFocused);
    repeat_.SetBorderAroundLabel(false);
    repeat_.Create(this, Row(1), kRepeatId, CUIEdit::kPickList);
    repeat_.AddOption(kNoneOption, BackgroundRepeat::Unset, -1, -1);
    // Needs the repeat codes from NoRepeat to Inherit to be consecutive. Each option carries the
    // code itself as its value, so ShowRecord can select by it and ReadControls can store it
    // without a lookup.
    for (int code = BackgroundRepeat::NoRepeat; code <= BackgroundRepeat::Inherit; ++code)
        repeat_.AddOption(RepeatCodeName(code), code, -1, -1);

    attachment_.SetLabel(kAttachmentCaption, kCaptionGap, CUIEdit::kLabelLeft);
    attachment_.SetCaptionWidth(kCaptionWidth, 1);
    attachment_.SetLineBorders(theme.editBorder, theme.editBorderFocused);
    attachment_.SetBorderAroundLabel(false);
    // A combo also takes typed text, unlike the pick list above, which is why CTabRefusal checks
    // this box. The option values are plain indexes; loading and reading go by the text.
    attachment_.Create(this, Row(2), kAttachmentId, CUIEdit::kCombo);
    int value = 0;
    for (const wchar_t* option : kAttachments)
        attachment_.AddOption(option, value++, -1, -1);

    BuildValueRow(positionX_, L"Position(X)：", kXWords, 3, kPositionXId);
    BuildValueRow(positionY_, L"Position(Y)：", kYWords, 4, kPositionYId);
    BuildValueRow(sizeX_, L"Size(X)：", kNoWords, 5, kSizeXId);
    BuildValueRow(sizeY_, L"Size(Y)：", kNoWords, 6, kSizeYId);

    // Spans the value rows 1 to 6: from 35 + 5 = 40 to 6 * 35 + 25 = 235 below the top padding,
    // and 220 wide.
    previewPanel_.Create(this,
                         {x + kButtonLeft, Row(kFirstValueRow).top + kPreviewTopGap, x + kPreviewRight,
                          Row(kLastValueRow).bottom},
                         kPreviewId);
    // Has to come last, because loading writes into the controls created above.
    CTabLoad();
}

// Starts again from an empty copy, so a reload drops unsaved edits. loaded_ only points at the
// handle's record and serves as the reference for CTabIsModified; without a handle or record the
// tab shows the defaults of a new CStyleTable.
void CNTabStyleBackGround::CTabLoad()
{
    edited_ = std::make_unique<CStyleTable>();
    loaded_ = handle_ ? handle_->GetStyleRecord() : nullptr;
    if (loaded_)
        CopyStyleTable(edited_.get(), loaded_);
    ShowRecord();
}

void CNTabStyleBackGround::ShowRecord()
{
    // Drops the previous picture first, as SetImage leaves the old one in place when the new file
    // does not decode.
    ClearImage();
    const CStyleTable& record = *edited_;
    colour_.SetColor(record.backgroundColor);
    storedUrl_ = record.backgroundImage;
    // Set whether or not the picture can be shown below, so a missing or unreadable file does not
    // erase the URL from the record.
    keepStoredUrl_ = true;
    std::wstring relative;
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    // Only a picture inside the project's HTML folder is shown.
    if (!storedUrl_.empty() && project && NormaliseRelativePath(storedUrl_, relative))
        SetImage(project->MakeHtmlPath(relative));
    repeat_.SelectOptionByValue(record.backgroundRepeat, true);
    attachment_.SetValueText(record.backgroundAttachment);
    positionX_.SetValue(&record.backgroundPositionX.length, PositionKeyName(record.backgroundPositionX.keyword));
    positionY_.SetValue(&record.backgroundPositionY.length, PositionKeyName(record.backgroundPositionY.keyword));
    sizeX_.SetValue(&record.backgroundSizeX, L"");
    sizeY_.SetValue(&record.backgroundSizeY, L"");
    reservedWord_ = record.reservedWord;
    const bool transparent = record.backgroundColor.IsTransparent();
    transparent_.SetChecked(transparent);
    // A transparent background has no colour to choose, so the colour button is disabled with it;
    // OnButtonClicked keeps the two in step afterwards.
    colour_.Enable(!transparent, true);
}

// Checks the attachment, then the X and Y positions, and stops at the first refusal, so the focus
// lands in the field the returned message names.
std::wstring CNTabStyleBackGround::CTabRefusal()
{
    const std::wstring attachment = TrimText(attachment_.GetText());
    const bool listed = std::any_of(std::begin(kAttachments), std::end(kAttachments),
                                    [&](const wchar_t* option) { return attachment == option; });
    // An empty box passes, because ReadControls stores it just as it stores the none option, as an
    // empty string.
    if (!attachment.empty() && !listed) {
        attachment_.SetFocus();
        return kBadAttachment;
    }
    for (auto [box, text] : {std::pair{&positionX_, kBadPositionX}, std::pair{&positionY_, kBadPositionY}}) {
        if (!box->TakesTypedText()) {
            box->ValueEdit().SetFocus();
            return text;
        }
    }
    return {};
}

// Overwrites the background fields of edited_ from the controls and leaves its other fields as
// they were copied.
void CNTabStyleBackGround::ReadControls()
{
    CStyleTable& record = *edited_;
    colour_.GetColor(record.backgroundColor);
    // The tick overrides the colour button: whatever colour it holds, the record gets white with
    // alpha 0.
    if (transparent_.IsChecked())
        record.backgroundColor = CColorRGBA::FromRGBA(255, 255, 255, 0);
    const CUIDropOption* repeat = repeat_.GetSelectedOption();
    record.backgroundRepeat = repeat ? repeat->value : BackgroundRepeat::Unset;
    const std::wstring attachment = attachment_.GetText();
    record.backgroundAttachment = attachment == kNoneOption ? L"" : attachment;
    ReadPosition(positionX_, record.backgroundPositionX);
    ReadPosition(positionY_, record.backgroundPositionY);
    std::wstring text;
    ReadLength(sizeX_, record.backgroundSizeX, text);
    ReadLength(sizeY_, record.backgroundSizeY, text);
    // After a clear imagePath_ is empty, so ImageUrl returns an empty string and the record loses
    // its picture.
    record.backgroundImage = keepStoredUrl_ ? storedUrl_ : ImageUrl();
    record.reservedWord = reservedWord_;
}

// Turns the full path of the shown picture back into a URL. The result is empty without a picture
// or a project, or when the path cannot be normalised; the project test must precede the call that
// uses it.
std::wstring CNTabStyleBackGround::ImageUrl() const
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    std::wstring url;
    // The URL in the project's own form, "\"-separated under HTML.
    if (imagePath_.empty() || !project || !NormaliseRelativePath(project->MakeHtmlRelativePath(imagePath_), url))
        return L"";
    return url;
}

bool CNTabStyleBackGround::CTabIsModified()
{
    // Leaves edited_ up to date as a side effect, ready for CTabCommit.
    ReadControls();
    return IsSameBackground(edited_.get(), loaded_);
}

void CNTabStyleBackGround::CTabCommit()
{
    // The address of preview_ is passed so that the handle can take the bitmap over; what it
    // leaves is released below.
    if (handle_)
        handle_->SetStyleRecord(edited_.get(), &preview_);
    // Taken by the handle, or freed here: the panel shows neither.
    previewPanel_.SetIcon(nullptr, 0, 0, 0);
    preview_.reset();
}

bool CNTabStyleBackGround::SetImage(const std::wstring& path)
{
    // Decoded into a local first, so a failure leaves the path, the bitmap and the panel untouched
    // and in agreement.
    auto picture = std::make_unique<gfx::Bitmap>(gfx::ImageFile::Load(os::ResolveWinPath(path)));
    if (!picture->IsValid())
        return false;
    imagePath_ = path;
    preview_ = std::move(picture);
    // The panel gets a raw pointer while preview_ keeps ownership. Moving the new bitmap in has
    // just freed the old one, so the panel must be redirected before it can paint again.
    previewPanel_.SetIcon(preview_.get(), preview_->Width(), preview_->Height(), 0);
    if (previewPanel_.m_hWnd)
        previewPanel_.Invalidate(false);
    return true;
}

void CNTabStyleBackGround::ClearImage()
{
    // The panel lets go of the bitmap before it is freed, otherwise it would keep a dangling
    // pointer.
    previewPanel_.SetIcon(nullptr, 0, 0, 0);
    preview_.reset();
    imagePath_.clear();
    if (previewPanel_.m_hWnd)
        previewPanel_.Invalidate(false);
}

void CNTabStyleBackGround::PickImage()
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project)
        return;
    CNDialogSelectFile picker(CNDialogSelectFile::kPictures, project->folder);
    if (picker.RunModal(true) != os::IDOK || !picker.GetSelectedFile())
        return;
    // The stored URL is given up only once the chosen file has decoded; cancelling or picking an
    // unreadable file keeps both URL and preview.
    if (SetImage(picker.GetSelectedFile()->path))
        keepStoredUrl_ = false;
}

// The sender is the address of the clicked control, compared with the members. Ticking transparent
// only switches the colour button here; the colour in the record changes in ReadControls.
void CNTabStyleBackGround::OnButtonClicked(os::LPARAM sender)
{
    if (sender == os::LPARAM(&pick_)) {
        PickImage();
    } else if (sender == os::LPARAM(&clear_)) {
        ClearImage();
        keepStoredUrl_ = false;
    } else if (sender == os::LPARAM(&transparent_)) {
        colour_.Enable(!transparent_.IsChecked(), true);
    }
}

os::LRESULT CNTabStyleBackGround::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Handled without passing it on, since the base class answers a button click with
    // CTabSetAllSame.
    if (message == ToolkitMsg::ButtonClicked) {
        OnButtonClicked(lParam);
        return 1;
    }
    return CNTabStyleBase::OnUserMessage(message, wParam, lParam);
}
