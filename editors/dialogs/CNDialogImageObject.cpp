/*
 * Edits the named picture record attached to an element. OnInitDialog builds the controls and then
 * loads the existing record into them; picking a file replaces the path, sizes and preview held in
 * the members. OnOK validates, builds a fresh record from controls and members, and compares it
 * with the old one. If they differ and the user agrees, it records an undo step before writing the
 * record and refreshing the element's image. The element itself is not modified before that point.
 */
#include "editors/dialogs/CNDialogImageObject.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/ElementDataImages.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/ElemeKind.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/LoadThumbnail.h"

#include <climits>

namespace {

const wchar_t kTitle[] = L"图片对象";
const wchar_t kNoPictureText[] = L"请选择图片";
const wchar_t kNoNameText[] = L"请填写名称，该名称为整个项目中唯一值！";
const wchar_t kBadPictureText[] = L"不是一张有效的图片！";
const wchar_t kQuestion[] = L"确定要保存图片对象？";
const wchar_t kIdSuffix[] = L"5";
constexpr os::RECT kNameRect{10, 55, 390, 80};
constexpr os::RECT kSelectRect{10, 92, 190, 122};
constexpr os::RECT kUploadRect{10, 134, 190, 164};
constexpr os::RECT kHandlingRect{10, 176, 190, 206};
constexpr os::RECT kInfoRect{10, 218, 390, 243};
constexpr os::COLORREF kBorder = os::RGB(101, 101, 101);
constexpr os::COLORREF kText = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr int kLabelGap = 10;
constexpr int kCaptionGap = 5;
constexpr int kCaptionSize = 12;
constexpr int kIconSize = 20;
constexpr int kUploadIconRow = 40;
constexpr int kUploadOffIcon = 0;
constexpr int kUploadOnIcon = 1;
constexpr int kResultUnchanged = 2;

struct Handling {
    const wchar_t* text;
    int value;
};
// The numbers are saved as the record's type and looked up again on loading, so changing one would
// alter the meaning of existing records. The order here is merely the order in the list.
constexpr Handling kHandlings[] = {{L"不处理", 0}, {L"按高等比例", 1}, {L"按宽等比例", 2}, {L"自动判断", 3}};

void PlainMessage(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int type)
{
    slot = std::make_unique<CUIEdit>();
    slot->SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    slot->SetPadding(2, 2, 2, 2);
    slot->SetLineBorders(kBorder, kBorder);
    slot->SetBorderAroundLabel(false);
    slot->Create(parent, rect, id, type);
}

std::unique_ptr<CUISelectButtom> MakeSelector(os::CWnd* parent, const wchar_t* caption, const os::RECT& rect,
                                              os::UINT id)
{
    auto selector = std::make_unique<CUISelectButtom>();
    selector->SetText(caption, kCaptionGap, L"", kText, kCaptionSize);
    selector->SetColors(kBorder, kSelectedText, kText);
    selector->SetPadding(10, 0, 10, 0);
    selector->Create(parent, rect, id);
    return selector;
}

// The extension of a path's file name, dot included; empty without one.
std::wstring ExtensionOf(const std::wstring& path)
{
    const std::wstring name = GetFileNameOfPath(path);
    const std::size_t dot = name.rfind(L'.');
    // "photo.tar.png" gives ".png". A name that starts with its only dot, such as ".png", counts
    // as having no extension.
    return dot == std::wstring::npos || dot == 0 ? std::wstring() : name.substr(dot);
}

}

CNDialogImageObject::CNDialogImageObject(CElemeBaseAttrModel* element) : element_(element) {}

CNDialogImageObject::~CNDialogImageObject() = default;

bool CNDialogImageObject::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
    // The controls must exist before LoadImageObject, which writes the record into them.
    CreateControls();
    LoadImageObject();
    return result;
}

void CNDialogImageObject::CreateControls()
{
    MakeEdit(name_, this, L"图片名称：", kNameRect, kNameId, CUIEdit::kText);
    select_ = MakeSelector(this, L"选择图片：", kSelectRect, kSelectId);
    select_->AddItem(L"选择图片", 1);
    upload_ = MakeSelector(this, L"允许上传：", kUploadRect, kUploadId);
    upload_->SetImage(CUITheme().GetIconSheet(), kIconSize, kIconSize, kUploadIconRow);
    upload_->SetKeepSelection(false);
    upload_->AddIconItem(L"上次图片", kUploadOffIcon, kUploadOnIcon, 1);
    MakeEdit(handling_, this, L"处理方式：", kHandlingRect, kHandlingId, CUIEdit::kPickList);
    for (const Handling& handling : kHandlings)
        handling_->AddOption(handling.text, handling.value, -1, -1);
    // Gives a new object the handling value 0; LoadImageObject overrides it when there is a
    // record.
    handling_->SelectOptionByValue(0, false);
    MakeEdit(info_, this, L"图片属性：", kInfoRect, kInfoId, CUIEdit::kText);
    // For display only: BuildRecord takes the size from the element, not from this text.
    info_->EnableWindow(false);
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    // Uploading and resizing are offered only in a project with a server language. The disabled
    // controls still receive a loaded record's values and BuildRecord still reads them, so saving
    // here keeps the earlier settings.
    const bool serverSide = project && GetProjectServerLang(*project) != 0;
    upload_->EnableWindow(serverSide);
    handling_->EnableWindow(serverSide);
}

void CNDialogImageObject::LoadImageObject()
{
    // The size the image object takes is the element's, shown for a new
    // object too: the field is the only place the dialog tells it.
    if (element_)
        info_->SetText(L"宽度：" + std::to_wstring(element_->GetWidth()) + L"px，高度：" +
                           std::to_wstring(element_->GetHeight()) + L"px",
                       false);
    // A new object has no record yet and keeps the defaults set by CreateControls.
    const CImageAttr* record = element_ ? element_->imageAttr.get() : nullptr;
    if (!record)
        return;
    handling_->SelectOptionByValue(record->type, false);
    name_->SetText(record->name, false);
    upload_->SetSelected(0, record->flag, false);
    // Kept even if the path is rejected below. In that case fullPath_ stays empty, and OnOK asks
    // for a picture before it saves.
    relativePath_ = record->path;
    // The stored path comes from the page file: one that climbs out of the
    // HTML folder names nothing of the project and shows no preview.
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    std::wstring normalised;
    fullPath_.clear();
    // The preview needs an open project, an element of the image kind and a path that normalises.
    // Otherwise fullPath_ stays empty.
    if (project && element_->kind == ElemeKind::Image && NormaliseRelativePath(record->path, normalised))
        fullPath_ = project->MakeHtmlPath(normalised);
    // Clearing the path on failure keeps a rule that OnSelectImage follows as well: a non-empty
    // fullPath_ has a loaded preview.
    if (!fullPath_.empty() && !LoadPreview(fullPath_))
        fullPath_.clear();
}

bool CNDialogImageObject::LoadPreview(const std::wstring& fullPath)
{
    // Dropped first, so a failed load does not leave the previous picture on show.
    preview_.reset();
    os::SIZE size{0, 0};
    // One pixel on each side is left for the frame: the 110 x 110 preview rectangle gives a
    // picture area of 108 x 108, the same one Draw fills.
    preview_ = LoadThumbnail(os::ResolveWinPath(fullPath), kPreviewRect.right - kPreviewRect.left - 2,
                             kPreviewRect.bottom - kPreviewRect.top - 2, &size);
    if (!preview_)
        return false;
    // Taken over only on success; a failed load leaves the earlier size in the member.
    pictureSize_ = size;
    return true;
}

os::LRESULT CNDialogImageObject::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::SelectButtonClicked) {
        // Both selectors send this message and lParam tells which one did. A click on the upload
        // selector needs no action, because BuildRecord reads its state when saving.
        if (reinterpret_cast<const CUISelectButtom*>(lParam) == select_.get())
            OnSelectImage();
        return 0;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogImageObject::OnSelectImage()
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (project) {
        CNDialogSelectFile picker(CNDialogSelectFile::kPictures, project->folder);
        // The picker can close with OK and still have no file selected, so both are tested before
        // the path is read.
        if (picker.RunModal(true) == os::IDOK && picker.GetSelectedFile()) {
            fullPath_ = picker.GetSelectedFile()->path;
            relativePath_ = project->MakeHtmlRelativePath(fullPath_);
            if (const std::optional<std::uintmax_t> size = os::FileSize(os::ResolveWinPath(fullPath_)))
                fileSize_ = int(std::min<std::uintmax_t>(*size, INT_MAX));
            // LoadPreview has already dropped the old preview at this point, so a bad file leaves
            // the dialog without a picture and OnOK will not save.
            if (!LoadPreview(fullPath_)) {
                fullPath_.clear();
                CanvasServices().ShowAlert(kBadPictureText, os::kPromptOk);
            }
            // Needed after success and failure alike, since the preview has changed in both cases.
            Invalidate(false);
        }
    }
    // The item acts as a push button.
    select_->SetSelected(0, false, true);
}

void CNDialogImageObject::Draw(gfx::Graphics* g)
{
    // The base class paints first, so the frame and picture end up on top of the dialog's own
    // drawing.
    CUIDialogShadow::Draw(g);
    const gfx::Pen grey(gfx::Color::FromRgb(101, 101, 101), 1.0f);
    const float left = float(kPreviewRect.left);
    const float top = float(kPreviewRect.top);
    const float width = float(kPreviewRect.right - kPreviewRect.left);
    const float height = float(kPreviewRect.bottom - kPreviewRect.top);
    g->DrawRectangle(grey, left, top, width, height);
    // Inset by the frame's one pixel, matching the size requested in LoadPreview.
    if (preview_)
        g->DrawImage(*preview_, gfx::RectF{left + 1, top + 1, width - 2, height - 2});
}

// Dereferences element_, so it may be called only once OnOK has ruled out null. It changes neither
// the element nor the dialog.
CImageAttr CNDialogImageObject::BuildRecord() const
{
    CImageAttr record;
    // The id derives from the element's: "Img12" becomes "img125".
    record.imageId = LowerCaseAZ(element_->elementId) + kIdSuffix;
    record.name = TrimText(name_->GetText());
    record.path = ToForwardSlashes(relativePath_);
    const ButtonItem* upload = upload_->GetItem(0);
    record.flag = upload && upload->selected != 0;
    const CUIDropOption* handling = handling_->GetSelectedOption();
    // Without a selected option the value is 0, the same as the default choice.
    record.type = handling ? handling->value : 0;
    record.extension = ExtensionOf(fullPath_);
    // Two different sizes are stored: width and height are the element's, xValue and yValue the
    // picture file's own.
    record.width = element_->GetWidth();
    record.height = element_->GetHeight();
    record.xValue = pictureSize_.cx;
    record.yValue = pictureSize_.cy;
    record.length = fileSize_;
    return record;
}

bool CNDialogImageObject::IsUnchanged(const CImageAttr& record) const
{
    // Without a record there is nothing to equal, so a new object counts as changed and goes on to
    // the question.
    const CImageAttr* old = element_ ? element_->imageAttr.get() : nullptr;
    // Width and height come from the element, so resizing it after the last save is enough to make
    // the records differ. The id, extension, picture size and file length are not compared.
    return old && old->flag == record.flag && old->type == record.type && old->width == record.width &&
           old->height == record.height && IsSameTextNoCase(old->path, record.path) &&
           IsSameTextNoCase(old->name, record.name);
}

void CNDialogImageObject::OnOK()
{
    // With no element to change or no view to record the step, OK acts as Cancel.
    if (!element_ || !view_) {
        CUIDialogShadow::OnCancel();
        return;
    }
    // The picture is checked before the name, so with both absent the user hears about the picture
    // first. The dialog stays open after either message.
    if (fullPath_.empty() || !preview_) {
        PlainMessage(kNoPictureText);
        return;
    }
    if (TrimText(name_->GetText()).empty()) {
        PlainMessage(kNoNameText);
        name_->SetFocus();
        return;
    }
    const CImageAttr record = BuildRecord();
    // Tested before the question, so an unchanged object closes without a prompt and without an
    // undo step.
    if (IsUnchanged(record)) {
        EndDialog(kResultUnchanged);
        return;
    }
    if (CanvasServices().ShowAlert(kQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Must come before the record is written: the history is given the element and can see the old
    // record only while it is still there.
    view_->GetHistory().AddImage(element_);
    // An existing record is overwritten in place, so its address stays the same; a new one is
    // allocated only for an element without any.
    if (!element_->imageAttr)
        element_->imageAttr = std::make_unique<CImageAttr>();
    *element_->imageAttr = record;
    // Runs after the assignment because it is handed the element, not the record, and has to find
    // the new values there.
    RefreshElementImage(element_, view_, true);
    view_->SetModified(true);
    CUIDialogShadow::OnOK();
}
