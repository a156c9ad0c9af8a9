/*
 * Edits the row limit and paging fields of a binding's SQLScript. The constructor snapshots the
 * script into pagingCopy_, OnInitDialog fills the controls from that copy, and OnOK checks the
 * controls from top to bottom. Paging input passes through pagingCopy_ first, so a refused field
 * leaves the binding's paging untouched. A null binding is accepted, but OnOK then refuses and
 * keeps the dialog open.
 */
#include "editors/dynamic/CDialogDataDBAdvanced.h"

#include "editors/DialogLookServices.h"
#include "editors/dynamic/QueryDialogFrame.h"
#include "model/helpers/ShellHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/controls/ControlMessages.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;
constexpr QueryDialogFrame kFrame{L"高级", 220, 142, true};
// A letter followed by at least one letter, digit or underscore, so the shortest name has two
// characters: "p" is refused, "p1" is accepted.
const char kNamePattern[] = "^[a-zA-Z]\\w+$";

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"返回的数据行数(&T)：", 10, 12, 90, 8},
    {CDialogDataDBAdvanced::kRowLimitId, Kind::Edit, nullptr, 105, 9, 105, 14},
    {CDialogDataDBAdvanced::kPagingId, Kind::CheckBox, L"分页", 10, 32, 60, 10},
    {kNoId, Kind::Static, L"返回总数据个数名称(&N)：", 10, 52, 90, 8},
    {CDialogDataDBAdvanced::kTotalNameId, Kind::Edit, nullptr, 105, 49, 105, 14},
    {kNoId, Kind::Static, L"每页显示数据名称(&N)：", 10, 72, 90, 8},
    {CDialogDataDBAdvanced::kSizeNameId, Kind::Edit, nullptr, 105, 69, 105, 14},
    {kNoId, Kind::Static, L"每页显示数据个数(&N)：", 10, 92, 90, 8},
    {CDialogDataDBAdvanced::kPageSizeId, Kind::Edit, nullptr, 105, 89, 105, 14},
    {os::IDOK, Kind::DefPushButton, L"确定", 105, 118, 50, 16},
    {os::IDCANCEL, Kind::PushButton, L"取消", 160, 118, 50, 16},
};

}

CDialogDataDBAdvanced::CDialogDataDBAdvanced(CDataSourceBinding* binding, os::CWnd* parent)
    : os::CDialogEx(kResource, parent), binding_(binding)
{
    if (binding_)
        pagingCopy_ = binding_->script;
}

os::CEdit& CDialogDataDBAdvanced::Edit(int id)
{
    switch (id) {
    case kTotalNameId: return totalName_;
    case kSizeNameId: return sizeName_;
    case kPageSizeId: return pageSize_;
    // Any id other than the three above yields the row limit edit, unknown ids included.
    default: return rowLimit_;
    }
}

bool CDialogDataDBAdvanced::OnInitDialog()
{
    os::CDialogEx::OnInitDialog();
    template_.Bind(kRowLimitId, rowLimit_);
    template_.Bind(kPagingId, paging_);
    template_.Bind(kTotalNameId, totalName_);
    template_.Bind(kSizeNameId, sizeName_);
    template_.Bind(kPageSizeId, pageSize_);
    PlaceQueryDialog(*this, kFrame, caption_, template_, kTemplate);
    if (!binding_)
        return true;
    // A limit of 0 leaves the edit blank instead of showing "0".
    if (pagingCopy_.rowLimit > 0)
        rowLimit_.SetWindowText(std::to_wstring(pagingCopy_.rowLimit));
    paging_.SetCheck(pagingCopy_.pagingEnabled != 0 ? 1 : 0);
    // The fallback names are only shown here; they enter pagingCopy_ through ReadName when paging
    // is on. As that lowers the case, an untouched "pageCount" is stored as "pagecount".
    totalName_.SetWindowText(pagingCopy_.totalCountName.empty() ? L"pageCount" : pagingCopy_.totalCountName);
    sizeName_.SetWindowText(pagingCopy_.pageSizeName.empty() ? L"pageSize" : pagingCopy_.pageSizeName);
    pageSize_.SetWindowText(std::to_wstring(pagingCopy_.pageSize));
    EnablePagingEdits();
    return true;
}

void CDialogDataDBAdvanced::EnablePagingEdits()
{
    const bool on = paging_.GetCheck() != 0;
    totalName_.EnableWindow(on);
    sizeName_.EnableWindow(on);
    pageSize_.EnableWindow(on);
}

bool CDialogDataDBAdvanced::ReadName(int id, const wchar_t* refusal, std::wstring& name)
{
    const std::wstring text = Edit(id).GetWindowText();
    // On refusal name keeps its former value, since it is assigned only after the match.
    if (text.empty() || !RegexMatchWhole(text, kNamePattern)) {
        dialoglook::PlainAlert(refusal);
        Edit(id).SetFocus();
        return false;
    }
    name = LowerCaseAZ(text);
    return true;
}

void CDialogDataDBAdvanced::OnOK()
{
    if (!binding_) {
        dialoglook::PlainAlert(L"请先配置数据源！");
        return;
    }
    const int rowLimit = ReadSignedNumber(rowLimit_.GetWindowText());
    if (rowLimit < 0) {
        dialoglook::PlainAlert(L"返回的行数不能设置为小于0的值！");
        return;
    }
    // Written before the paging checks, so the new limit stays in the binding even if one of them
    // fails and the user then cancels.
    binding_->script.rowLimit = rowLimit;
    pagingCopy_.pagingEnabled = paging_.GetCheck() != 0 ? 1 : 0;
    // With paging off the names and size are not read. The copy then still holds the values from
    // opening, or names accepted by an earlier OK that failed on a later field.
    if (pagingCopy_.pagingEnabled) {
        // The first bad name ends the checks, so one alert appears at a time and the focus rests
        // on the edit it is about.
        if (!ReadName(kTotalNameId, L"请填写有效的返回数据总个数名称！(字母开头，数字+字母组合)",
                      pagingCopy_.totalCountName) ||
            !ReadName(kSizeNameId, L"请填写有效的每页显示数据名称！(字母开头，数字+字母组合)",
                      pagingCopy_.pageSizeName))
            return;
        const int size = ReadSignedNumber(pageSize_.GetWindowText());
        if (size <= 0) {
            dialoglook::PlainAlert(L"每页显示数据值必须大于0");
            pageSize_.SetFocus();
            return;
        }
        pagingCopy_.pageSize = size;
    }
    // The four fields are copied one by one because pagingCopy_ is a snapshot of the whole script:
    // assigning it entire would put the old row limit back over the one just stored.
    SQLScript& script = binding_->script;
    script.pagingEnabled = pagingCopy_.pagingEnabled;
    script.totalCountName = pagingCopy_.totalCountName;
    script.pageSizeName = pagingCopy_.pageSizeName;
    script.pageSize = pagingCopy_.pageSize;
    EndDialog(os::IDOK);
}

os::LRESULT CDialogDataDBAdvanced::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_COMMAND && os::LOWORD(wParam) == unsigned(kPagingId) &&
        os::HIWORD(wParam) == os::BN_CLICKED)
        EnablePagingEdits();
    else if (message == os::WM_NCLBUTTONDOWN)
        OpenHelpPage(int(wParam), kHelpPage);
    return os::CDialogEx::WindowProc(message, wParam, lParam);
}
