/*
 * Runs the settings dialog, which shows one page at a time beside a tree. All pages edit
 * workingCopy_ through a pointer: a page writes its controls back when another replaces it or when
 * OK is pressed, and modified_ remembers whether anything differed. The live settings change only
 * after a confirmed OK or a confirmed restore of the defaults. Both then save, refresh the open
 * views and close the dialog.
 */
#include "editors/CDialogPSetting.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/CTabSettingAuxiliary.h"
#include "editors/CTabSettingCommon.h"
#include "editors/CTabSettingDefaultBorder.h"
#include "editors/CTabSettingIISExpress.h"
#include "editors/CTabSettingMPPB.h"
#include "editors/CTabSettingMoveStyle.h"
#include "platform/os/UserPrompt.h"

namespace {

using Kind = os::CDialogTemplate::Kind;

// The dialog's own size in dialog units: its controls plus their margin.
constexpr int kWidth = 427;
// The Cancel button ends at 370 + 50 = 420 and at 213 + 18 = 231; a margin of 7 gives 427 by 238.
constexpr int kHeight = 238;

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {os::IDOK, Kind::DefPushButton, L"确定", 315, 213, 50, 18},
    {os::IDCANCEL, Kind::PushButton, L"取消", 370, 213, 50, 18},
    {CDialogPSetting::kIdRestoreDefaults, Kind::PushButton, L"还原默认(&D)", 7, 215, 58, 16},
    {CDialogPSetting::kIdTree, Kind::Tree, nullptr, 7, 7, 111, 200},
    {CDialogPSetting::kIdBottomRule, Kind::Rule, nullptr, 125, 207, 295, 1},
    {CDialogPSetting::kIdTopRule, Kind::Rule, nullptr, 126, 23, 295, 1},
    {CDialogPSetting::kIdTitle, Kind::Static, L"Static", 129, 11, 205, 8},
};

struct PageEntry {
    const wchar_t* text;
    int number;
};

// The order here is the order in the tree, while the number selects the page in MakePage and the
// title in TitleOf. The two are independent: the first entry has number 8.
constexpr PageEntry kPages[] = {
    {L"基本", 8},     {L"Margin", 0},   {L"Padding", 1},  {L"Position", 2}, {L"Box", 3},
    {L"默认边框", 4}, {L"绘制边框", 5}, {L"辅助线", 6},   {L"移动样式", 7}, {L"IISExpress", 9},
};

const wchar_t* TitleOf(int number)
{
    for (const PageEntry& entry : kPages)
        if (entry.number == number)
            return entry.text;
    return L"";
}

os::PromptAnswer AskOkCancel(const wchar_t* text)
{
    os::Prompt prompt;
    prompt.text = text;
    prompt.caption = L"配置";
    prompt.type = os::kPromptOkCancel;
    prompt.style = os::PromptStyle::Plain;
    return os::AskUser(prompt);
}

}

CDialogPSetting::CDialogPSetting(os::CWnd* parent)
    : os::CDialogEx(kResource, parent)
{
}

CDialogPSetting::~CDialogPSetting() = default;

void CDialogPSetting::DoDataExchange(os::CDialogTemplate& dx)
{
    dx.Bind(kIdTree, tree_);
}

bool CDialogPSetting::OnInitDialog()
{
    os::CDialogEx::OnInitDialog();
    // Taken before the first page is shown, since pages load their controls from this copy.
    workingCopy_ = CanvasServices().GetConfig();
    SetWindowText(L"配置");
    os::DialogUnits units;
    os::RECT size = units.ToPixels(0, 0, kWidth, kHeight);
    os::RECT work = os::GetWorkArea();
    SetWindowPos(nullptr, work.left + (work.right - work.left - size.right) / 2,
                 work.top + (work.bottom - work.top - size.bottom) / 2, size.right, size.bottom,
                 os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    // tree_ has to be bound before Create makes the controls, because the measuring below and
    // BuildPageTree use it.
    DoDataExchange(template_);
    template_.Create(*this, kTemplate, units);

    os::RECT tree = tree_.GetWindowRect();
    os::RECT bottomRule;
    os::RECT topRule;
    os::GetWindowRect(os::GetDlgItem(m_hWnd, kIdBottomRule), &bottomRule);
    os::GetWindowRect(os::GetDlgItem(m_hWnd, kIdTopRule), &topRule);
    // The page area lies between the ends of the bottom rule, from one pixel below the top of the
    // upper rule down to the bottom of the tree. The rectangles are in screen coordinates, but a
    // child window is placed in client coordinates, hence the conversion.
    os::POINT topLeft{bottomRule.left, topRule.top + 1};
    os::POINT bottomRight{bottomRule.right, tree.bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    pageRect_ = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};

    BuildPageTree();
    ShowPage(kGeneralPage);
    return true;
}

void CDialogPSetting::BuildPageTree()
{
    // The root is not entered in pageMap_, so selecting it leaves the current page in place.
    root_ = tree_.InsertItem(L"常规", os::TVI_ROOT);
    for (const PageEntry& entry : kPages)
        InsertPageItem(entry.text, entry.number);
    tree_.Expand(root_, os::TVE_EXPAND);
}

void CDialogPSetting::InsertPageItem(const std::wstring& text, int number)
{
    os::HTREEITEM item = tree_.InsertItem(text, root_);
    // An item with a negative number would be a mere heading that opens no page.
    if (number >= 0)
        pageMap_[item] = number;
}

std::unique_ptr<CTabSettingBase> CDialogPSetting::MakePage(int number)
{
    // Numbers 0 to 3 share one class and 5 and 6 another, told apart by kind or mode. These are
    // set here because the page's window is made later, and its initialisation may depend on them.
    // Number 8 has no case of its own and gets its page from the default branch.
    switch (number) {
    case 0:
    case 1:
    case 2:
    case 3: {
        auto page = std::make_unique<CTabSettingMPPB>();
        page->SetKind(number);
        return page;
    }
    case 4:
        return std::make_unique<CTabSettingDefaultBorder>();
    case 5:
    case 6: {
        auto page = std::make_unique<CTabSettingAuxiliary>();
        page->SetMode(number == 5 ? CTabSettingAuxiliary::kDrawnBorder : CTabSettingAuxiliary::kGuideLines);
        return page;
    }
    case 7:
        return std::make_unique<CTabSettingMoveStyle>();
    case 9:
        return std::make_unique<CTabSettingIISExpress>();
    default:
        return std::make_unique<CTabSettingCommon>();
    }
}

void CDialogPSetting::ShowPage(int number)
{
    // The outgoing page stores its values before it is destroyed, so edits survive a change of
    // page. modified_ is never set back to 0, even if a later edit restores the old value.
    if (page_) {
        if (page_->ApplyToConfig())
            modified_ = 1;
        page_.reset();
    }
    page_ = MakePage(number);
    if (!page_->CreatePage(*this)) {
        // After a failure no page is left; OnOK and the next ShowPage both test for that.
        page_.reset();
        return;
    }
    std::wstring title = TitleOf(number);
    os::SendMessage(os::GetDlgItem(m_hWnd, kIdTitle), os::WM_SETTEXT, 0, os::LPARAM(title.c_str()));
    // The page reads and writes through this pointer, so it comes before loading. Placing and
    // showing come last, so the page appears with its values already filled in.
    page_->SetConfig(&workingCopy_);
    page_->LoadFromConfig();
    page_->MoveWindow(pageRect_, true);
    page_->ShowWindow(os::SW_SHOW);
}

void CDialogPSetting::OnTreeSelChanged(const os::NMTREEVIEW& notice)
{
    auto it = pageMap_.find(notice.itemNew);
    if (it != pageMap_.end())
        ShowPage(it->second);
}

bool CDialogPSetting::RefreshViewCallback(CPageView* view, bool isActive)
{
    // Reads the live settings, so these must be updated before the views are visited.
    view->SetOverlayColors(CanvasServices().GetConfig().colors);
    if (isActive)
        view->SetModified(false);
    return false;
}

void CDialogPSetting::RefreshViewsAndClose()
{
    // The settings are already saved at this point, so a result of IDCANCEL does not tell the
    // caller that they are unchanged.
    if (!CanvasServices().GetCurrentView()) {
        EndDialog(os::IDCANCEL);
        return;
    }
    CanvasServices().ForEachView(&CDialogPSetting::RefreshViewCallback);
    EndDialog(os::IDOK);
}

void CDialogPSetting::OnOK()
{
    if (!page_)
        return;
    // Earlier pages were stored when they were replaced; only the visible one is still
    // outstanding.
    if (page_->ApplyToConfig())
        modified_ = 1;
    if (!modified_) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Declining keeps the dialog open, with the edits still in the working copy and modified_
    // still set.
    if (AskOkCancel(L"确定要修改配置？") != os::PromptAnswer::Ok)
        return;
    CanvasServices().GetConfig() = workingCopy_;
    CanvasServices().GetConfig().Save();
    RefreshViewsAndClose();
}

void CDialogPSetting::OnRestoreDefaults()
{
    if (AskOkCancel(L"确定要还原默认配置？") != os::PromptAnswer::Ok)
        return;
    // Works on the live settings directly, so edits waiting in the working copy are dropped when
    // the dialog closes.
    CanvasServices().GetConfig().SetDefaults();
    CanvasServices().GetConfig().Save();
    RefreshViewsAndClose();
}

os::LRESULT CDialogPSetting::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const os::NMHDR*>(lParam);
        // lParam is read as the larger tree notice only once id and code show that it is one.
        if (header && header->idFrom == os::UINT_PTR(kIdTree) && header->code == os::TVN_SELCHANGED)
            OnTreeSelChanged(*reinterpret_cast<const os::NMTREEVIEW*>(lParam));
        return 0;
    }
    case os::WM_COMMAND:
        if (os::LOWORD(wParam) == unsigned(kIdRestoreDefaults) && os::HIWORD(wParam) == os::BN_CLICKED) {
            OnRestoreDefaults();
            return 0;
        }
        // Other commands, those of OK and Cancel among them, are left to the base class.
        return os::CDialogEx::WindowProc(message, wParam, lParam);
    default:
        return os::CDialogEx::WindowProc(message, wParam, lParam);
    }
}
