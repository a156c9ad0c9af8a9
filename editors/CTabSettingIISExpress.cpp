/*
 * Lets the user switch IIS Express on, name its folder and choose how pages are handled.
 * OnInitDialog fills four lists whose entry indexes are the very numbers kept in the
 * configuration, and LoadFromConfig selects them. ApplyEnableRule greys the dependent controls
 * whenever the first list says the server is off. OnBrowse changes only the path box; the
 * configuration is written in ApplyToConfig alone.
 */
#include "editors/CTabSettingIISExpress.h"

#include "model/helpers/TextHelpers.h"
#include "platform/os/controls/CFolderPickerDialog.h"
#include "platform/os/controls/ControlMessages.h"

#include <algorithm>

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {CTabSettingIISExpress::kIdStateLabel, Kind::Static, L"状态：", 10, 9, 27, 8},
    {CTabSettingIISExpress::kIdEnabled, Kind::DropList, nullptr, 10, 18, 98, 30},
    {CTabSettingIISExpress::kIdPathLabel, Kind::Static, L"路径(&P)：", 10, 34, 36, 8},
    {CTabSettingIISExpress::kIdPath, Kind::Edit, nullptr, 10, 45, 202, 14},
    {CTabSettingIISExpress::kIdBrowse, Kind::PushButton, L"选择(&B)", 218, 45, 41, 15},
    {CTabSettingIISExpress::kIdAspNetLabel, Kind::Static, L"Asp.Net(&N)：", 10, 64, 45, 8},
    {CTabSettingIISExpress::kIdAspNet, Kind::DropList, nullptr, 10, 75, 98, 30},
    {CTabSettingIISExpress::kIdHtmlLabel, Kind::Static, L"Html(&H)：", 10, 91, 35, 8},
    {CTabSettingIISExpress::kIdHtml, Kind::DropList, nullptr, 10, 102, 98, 30},
    {kNoId, Kind::Static, L"将代码放在单独的文件中(&P)：", 10, 123, 114, 8},
    {CTabSettingIISExpress::kIdPlacement, Kind::DropList, nullptr, 10, 135, 43, 30},
};

// The controls that follow the enabled list.
constexpr int kFollowers[] = {CTabSettingIISExpress::kIdPathLabel, CTabSettingIISExpress::kIdPath,
                              CTabSettingIISExpress::kIdBrowse,    CTabSettingIISExpress::kIdAspNetLabel,
                              CTabSettingIISExpress::kIdAspNet,    CTabSettingIISExpress::kIdHtmlLabel,
                              CTabSettingIISExpress::kIdHtml};

void Fill(os::CComboBox& list, std::initializer_list<const wchar_t*> entries)
{
    for (const wchar_t* entry : entries)
        list.AddString(entry);
}

// A stored choice outside the list shows as its first entry.
void Select(os::CComboBox& list, int index)
{
    // With two entries, 0 and 1 are kept while 2 and -1 select 0. The list must already be filled,
    // since the check uses its count. ApplyToConfig later reads the index shown, so an
    // out-of-range choice is then stored as 0.
    list.SetCurSel(index >= 0 && index < list.GetCount() ? index : 0);
}

}

CTabSettingIISExpress::CTabSettingIISExpress()
    : CTabSettingBase(kResource)
{
}

std::span<const os::CDialogTemplate::Item> CTabSettingIISExpress::Template() const
{
    return kTemplate;
}

void CTabSettingIISExpress::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdEnabled, enabled_);
    dx.Bind(kIdAspNet, aspNet_);
    dx.Bind(kIdHtml, html_);
    dx.Bind(kIdPlacement, placement_);
}

bool CTabSettingIISExpress::OnInitDialog()
{
    CTabSettingBase::OnInitDialog();
    Fill(enabled_, {L"不启用IISExpress", L"启用IISExpress"});
    Fill(aspNet_, {L"无", L"使用IISExpress来解析"});
    Fill(html_, {L"默认", L"使用IISExpress来解析"});
    // The first entry is "yes", so 0 means yes and 1 means no here, the reverse of a usual flag.
    Fill(placement_, {L"是", L"否"});
    return true;
}

void CTabSettingIISExpress::LoadFromConfig()
{
    const CIISExpressSettings& iis = config_->iisExpress;
    Select(enabled_, iis.enabled);
    Select(aspNet_, iis.aspNetHandling);
    Select(html_, iis.htmlHandling);
    Select(placement_, iis.pageCodePlacement);
    // SendMessage returns only after the edit has handled WM_SETTEXT, so the pointer into the
    // stored string is needed no longer than the call.
    os::SendMessage(os::GetDlgItem(m_hWnd, kIdPath), os::WM_SETTEXT, 0, os::LPARAM(iis.folder.c_str()));
    // Selecting an entry from code sends no CBN_SELCHANGE, so the rule has to be applied by hand
    // after loading.
    ApplyEnableRule();
}

void CTabSettingIISExpress::ApplyEnableRule() const
{
    bool enabled = enabled_.GetCurSel() == 1;
    // The enabled list is not among these controls, or it could not be switched back on; the code
    // placement list is left out too, as it applies either way. Disabled controls keep their
    // contents.
    for (int id : kFollowers)
        os::EnableWindow(os::GetDlgItem(m_hWnd, id), enabled);
}

int CTabSettingIISExpress::ApplyToConfig()
{
    // Starts from the default settings and not from the stored ones, which decides what is saved
    // for the fields skipped below.
    CIISExpressSettings shown;
    shown.enabled = enabled_.GetCurSel();
    shown.pageCodePlacement = placement_.GetCurSel();
    // While the server is off, the folder and both handling choices stay at their defaults.
    // Changing the first list from 1 to 0 therefore replaces a stored folder by the default one,
    // even though the path box still shows the text.
    if (shown.enabled == 1) {
        shown.folder = os::GetWindowText(os::GetDlgItem(m_hWnd, kIdPath));
        shown.aspNetHandling = aspNet_.GetCurSel();
        shown.htmlHandling = html_.GetCurSel();
    }
    CIISExpressSettings& stored = config_->iisExpress;
    // The folder is compared without regard to case, so changing only "C:\Tools" to "c:\tools"
    // returns 0 and keeps the stored spelling.
    if (shown.enabled == stored.enabled && shown.pageCodePlacement == stored.pageCodePlacement
        && shown.aspNetHandling == stored.aspNetHandling && shown.htmlHandling == stored.htmlHandling
        && IsSameTextNoCase(shown.folder, stored.folder))
        return 0;
    stored = shown;
    return 1;
}

void CTabSettingIISExpress::OnBrowse()
{
    os::HWND path = os::GetDlgItem(m_hWnd, kIdPath);
    os::CFolderPickerDialog picker(L"请选择IISExpress程序的目录：", std::filesystem::path(os::GetWindowText(path)), this);
    // Cancelling, or a choice without a folder path, leaves the path box as it was.
    if (picker.DoModal() != os::IDOK || picker.GetFolderPath().empty())
        return;
    std::wstring chosen = picker.GetFolderPath().wstring();
    os::SendMessage(path, os::WM_SETTEXT, 0, os::LPARAM(chosen.c_str()));
}

void CTabSettingIISExpress::OnCommand(int id, int code)
{
    // Reacts to the pair of control and notification code; other notifications from the same
    // controls are ignored.
    if (id == kIdEnabled && code == int(os::CBN_SELCHANGE))
        ApplyEnableRule();
    else if (id == kIdBrowse && code == int(os::BN_CLICKED))
        OnBrowse();
}
