/*
 * Collects export choices for the current page and has its canvas write the picture. Five selector
 * rows are indexed by the Row enum, and the name and folder edits take the two rows below them.
 * OnInitDialog sets defaults first and then lets LoadSettings replace them with what the page
 * remembers. OnOK stores the choices in the page before it exports, so they are kept even when the
 * export fails.
 */
#include "editors/dialogs/CNDialogSaveImage.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileChooser.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUISelectButtom.h"

#include <filesystem>

namespace {

const wchar_t kTitle[] = L"保存图片";
const wchar_t kBrowseText[] = L"浏览(B)...";
const wchar_t kBrowseTitle[] = L"请选择需要保存的目录：";
const wchar_t kEmptyText[] = L"请填写文件名称或文件的路径！";
const wchar_t kBadFolderText[] = L"当前文件夹无效！";
const wchar_t kQuestion[] = L"确定要将当前页面保存为图片？";
const wchar_t kNotWrittenText[] = L"无法保存图片！";
constexpr int kLeft = 10;
constexpr int kRight = 370;
constexpr int kTop = 40;
constexpr int kRowHeight = 36;
constexpr int kRowInner = 30;
constexpr int kCaptionGap = 10;
constexpr int kCaptionSize = 12;
constexpr int kIconSize = 20;
constexpr int kYesNoIconRow = 60;
constexpr int kBrowseWidth = 80;
constexpr int kLabelGap = 10;
constexpr os::COLORREF kText = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedText = os::RGB(255, 255, 255);
constexpr os::COLORREF kSelectedBack = os::RGB(238, 83, 21);
constexpr int kYes = 1;
constexpr int kNo = 0;

struct TypeItem {
    const wchar_t* text;
    int value;
};
// The order is the display order and the value is what gets stored, and the two differ: JPG is at
// index 1 but has value 2. Convert between them through this table, and keep the values in step
// with GetExtension.
constexpr TypeItem kTypes[] = {{L"PNG", 0}, {L"JPG", 2}, {L"GIF", 1}, {L"BMP", 3}};
constexpr int kPng = 0;

// Rows are 36 apart and 30 high: row 2 starts at 40 + 2 * 36 = 112 and ends at 142.
os::RECT RowRect(int row)
{
    const int top = kTop + row * kRowHeight;
    return {kLeft, top, kRight, top + kRowInner};
}

void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id)
{
    const CUITheme theme;
    slot = std::make_unique<CUIEdit>();
    slot->SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    slot->SetPadding(5, 2, 2, 2);
    slot->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    slot->SetBorderAroundLabel(false);
    slot->Create(parent, rect, id, CUIEdit::kText);
}

bool IsExistingFolder(const std::wstring& folder)
{
    return os::IsFolder(std::filesystem::path(os::ToUtf8(folder)));
}

}

CNDialogSaveImage::CNDialogSaveImage() = default;

CNDialogSaveImage::~CNDialogSaveImage() = default;

std::wstring CNDialogSaveImage::GetExtension(int type)
{
    switch (type) {
    case 0: return L"png";
    case 1: return L"gif";
    case 2: return L"jpg";
    case 3: return L"bmp";
    default: return {};
    }
}

// Builds one row and stores it under its Row number. The type row gets the picture formats; the
// others get a yes and a no item.
void CNDialogSaveImage::MakeSelector(int row, const wchar_t* caption, os::UINT id)
{
    auto& slot = selectors_[row];
    slot = std::make_unique<CUISelectButtom>();
    slot->SetText(caption, kCaptionGap, L"", kText, kCaptionSize);
    slot->SetColors(kSelectedBack, kSelectedText, kText);
    slot->SetImage(CUITheme().GetIconSheet(), kIconSize, kIconSize, kYesNoIconRow);
    slot->Create(this, RowRect(row), id);
    slot->SetKeepSelection(true);
    if (row == kTypeRow) {
        for (const TypeItem& type : kTypes)
            slot->AddItem(type.text, type.value);
        return;
    }
    // Yes is item 0 with value 1, and no is item 1 with value 0. SetSelected takes the item index,
    // so selecting yes means passing 0.
    slot->AddIconItem(L"是", 0, 2, kYes);
    slot->AddIconItem(L"否", 3, 5, kNo);
}

bool CNDialogSaveImage::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
    MakeSelector(kTypeRow, L"图片类型：", kTypeId);
    MakeSelector(kMaxSizeRow, L"最大宽高：", kFlagId);
    MakeSelector(kGuidesRow, L"辅助线：", kFlagId);
    MakeSelector(kBorderRow, L"默认边框：", kBorderId);
    MakeSelector(kTransparentRow, L"透明背景：", kTransparentId);
    // These are item indexes: PNG, yes for the maximum size, and no for guides, border and
    // transparency.
    selectors_[kTypeRow]->SetSelected(0, true, false);
    selectors_[kMaxSizeRow]->SetSelected(0, true, false);
    selectors_[kGuidesRow]->SetSelected(1, true, false);
    selectors_[kBorderRow]->SetSelected(1, true, false);
    selectors_[kTransparentRow]->SetSelected(1, true, false);
    // kRowCount is 5, so the name edit starts at 40 + 5 * 36 = 220 and the folder edit at 256.
    const os::RECT nameRect = RowRect(kRowCount);
    MakeEdit(name_, this, L"文件名称：", nameRect, kNameId);
    os::RECT folderRect = RowRect(kRowCount + 1);
    // Leaves room for the button: the edit ends at 370 - 90 = 280, and the button runs from 290 to
    // 370.
    folderRect.right -= kBrowseWidth + kLabelGap;
    MakeEdit(folder_, this, L"文件路径：", folderRect, kFolderId);
    browse_ = std::make_unique<CUIImageTextButton>();
    browse_->SetText(kBrowseText);
    browse_->Create(this, {folderRect.right + kLabelGap, folderRect.top, kRight, folderRect.bottom}, kBrowseId);
    // Must come last, since it writes to the selectors and edits created above.
    LoadSettings();
    return result;
}

void CNDialogSaveImage::LoadSettings()
{
    // A page with no earlier export has no settings, and the defaults then stay in place.
    const CImageExportSettings* settings = view_ ? view_->GetPageData().imageExport.get() : nullptr;
    if (!settings)
        return;
    // Looks up the item index by stored value; a value that is not in the table leaves PNG
    // selected.
    for (int i = 0; i < int(std::size(kTypes)); ++i)
        if (kTypes[i].value == settings->imageType)
            selectors_[kTypeRow]->SetSelected(i, true, false);
    // The leading 0 fills the type row's place, so that a Row number can index the array directly.
    const std::int32_t flags[] = {0, settings->limitSize, settings->guides, settings->defaultBorder,
                                  settings->transparent};
    // Turns a flag into an item index: a flag of 1 selects item 0 (yes), and 0 selects item 1
    // (no).
    for (int row = kMaxSizeRow; row < kRowCount; ++row)
        selectors_[row]->SetSelected(flags[row] != 0 ? 0 : 1, true, false);
    name_->SetText(settings->fileName, false);
    folder_->SetText(settings->folder, false);
}

int CNDialogSaveImage::SelectedValue(int row, int fallback) const
{
    // An item that is returned but not marked as selected is treated like no item at all.
    const ButtonItem* item = selectors_[row]->GetSelectedItem();
    return item && item->selected ? item->value : fallback;
}

os::LRESULT CNDialogSaveImage::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The sender is not examined: each click message that arrives here opens the folder chooser.
    if (message == ToolkitMsg::ButtonClicked) {
        OnBrowse();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogSaveImage::OnBrowse()
{
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::Folder;
    choice.title = kBrowseTitle;
    choice.owner = m_hWnd;
    // A cancelled chooser gives no value, and the folder typed so far is kept.
    if (const std::optional<std::wstring> folder = os::ChooseFile(choice); folder && !folder->empty())
        folder_->SetText(*folder, true);
}

void CNDialogSaveImage::OnOK()
{
    // Trimmed before the test, so a name or folder made only of blanks counts as empty. The
    // trimmed texts are also the ones stored.
    const std::wstring name = TrimText(name_->GetText());
    const std::wstring folder = TrimText(folder_->GetText());
    if (name.empty() || folder.empty()) {
        CanvasServices().ShowAlert(kEmptyText, os::kPromptOk);
        return;
    }
    if (!IsExistingFolder(folder)) {
        CanvasServices().ShowAlert(kBadFolderText, os::kPromptOk);
        return;
    }
    // Asked only after the input has passed, so the user never confirms an export that is then
    // refused for its name or folder.
    if (CanvasServices().ShowAlert(kQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    CWorkView* canvas = view_ ? view_->GetWorkView() : nullptr;
    if (!canvas) {
        CUIDialogShadow::OnCancel();
        return;
    }
    // A reference to the page's own pointer, so settings created here belong to the page and
    // outlive the dialog.
    std::unique_ptr<CImageExportSettings>& settings = view_->GetPageData().imageExport;
    if (!settings)
        settings = std::make_unique<CImageExportSettings>();
    settings->imageType = SelectedValue(kTypeRow, kPng);
    settings->limitSize = SelectedValue(kMaxSizeRow, kNo);
    settings->guides = SelectedValue(kGuidesRow, kNo);
    settings->defaultBorder = SelectedValue(kBorderRow, kNo);
    // Transparency is kept only for PNG: with JPG and yes chosen, 0 is stored, and the selector
    // shows no the next time.
    settings->transparent = SelectedValue(kTransparentRow, kNo) == kYes && settings->imageType == kPng ? 1 : 0;
    settings->fileName = name;
    settings->folder = folder;
    // An empty page, one over the size the canvas renders, or a refused
    // write leaves no file: the user can change the choices and try again.
    if (!canvas->ExportPageImage(*settings, GetExtension(settings->imageType))) {
        CanvasServices().ShowAlert(kNotWrittenText, os::kPromptOk);
        return;
    }
    CUIDialogShadow::OnOK();
}
