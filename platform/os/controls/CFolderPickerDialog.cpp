/*
 * Runs a small dialog that asks for a folder path. OnInitDialog creates the controls and fills the
 * edit from folder_, and OnOK checks what was typed. folder_ changes only when a path is accepted,
 * so until then GetFolderPath returns the starting folder.
 */
#include "platform/os/controls/CFolderPickerDialog.h"

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/controls/ControlMessages.h"

namespace os {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 120;

std::wstring Trimmed(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L" \t");
    // Blank text ends here, since the length below cannot be computed from npos.
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}

CFolderPickerDialog::CFolderPickerDialog(std::wstring title, std::filesystem::path start, CWnd* parent)
    : CDialogEx(kEmptyPopupTemplate, parent)
    , title_(std::move(title))
    , folder_(std::move(start))
{
}

bool CFolderPickerDialog::OnInitDialog()
{
    SetWindowText(L"浏览文件夹");
    RECT work = GetWorkArea();
    // Centres the dialog in the work area: a width of 1920 puts the left edge 750 pixels in.
    SetWindowPos(nullptr, work.left + (work.right - work.left - kWidth) / 2, work.top + (work.bottom - work.top - kHeight) / 2,
                 kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    prompt_.Create(title_, WS_VISIBLE, {12, 12, kWidth - 12, 30}, this, UINT(-1));
    path_.Create(WS_VISIBLE | WS_TABSTOP, {12, 34, kWidth - 12, 56}, this, kIdPath);
    path_.SetWindowText(folder_.wstring());
    ok_.Create(L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {kWidth - 168, 82, kWidth - 93, 105}, this, UINT(IDOK));
    cancel_.Create(L"取消", WS_VISIBLE | WS_TABSTOP, {kWidth - 87, 82, kWidth - 12, 105}, this, UINT(IDCANCEL));
    path_.SetFocus();
    // Selects the whole path so that typing replaces it. It must follow SetWindowText, which
    // collapses the selection to the end.
    path_.SetSel(0, -1);
    // False tells the dialog that the focus has already been set here.
    return false;
}

void CFolderPickerDialog::OnOK()
{
    std::filesystem::path chosen(Trimmed(path_.GetWindowText()));
    if (chosen.empty() || !IsFolder(chosen)) {
        Prompt prompt;
        prompt.text = L"文件夹不存在，请重新选择！";
        prompt.caption = L"浏览文件夹";
        prompt.style = PromptStyle::Plain;
        AskUser(prompt);
        // Returning before the base OnOK keeps the dialog open with the typed text intact.
        return;
    }
    folder_ = chosen;
    CDialogEx::OnOK();
}

}
