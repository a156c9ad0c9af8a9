/*
 * Lets the user tick which of a page's column names are its global fields. OnInitDialog fills the
 * grid from page_ and keeps the starting names in initialNames_; OnOK compares the ticked rows
 * with them and writes to page_ only after a confirmed change. The page is edited through the
 * pointer, so it must outlive the dialog.
 */
#include "editors/dynamic/CNDialogGlobalFields.h"

#include <algorithm>
#include <set>

#include "editors/dynamic/DialogGridStyle.h"
#include "model/CAppServices.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"

namespace {

const wchar_t kTitle[] = L"页面全局字段";
const wchar_t kAskSave[] = L"确定要保存页面全局字段？";
const wchar_t kColumnTitle[] = L"字段列表(F)";
constexpr int kMargin = 10;
constexpr int kTop = 40;
constexpr int kBottomGap = 60;
constexpr float kCheckBoxSize = 14;
constexpr int kCheckColumnWidth = 30;
constexpr int kCheckColumnRoom = 40;
constexpr os::COLORREF kCheckBoxColour = os::RGB(57, 57, 57);

// Lists of different lengths are unequal, and order counts: a, b does not match b, a.
bool SameNames(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), IsSameTextNoCase);
}

}

CNDialogGlobalFields::CNDialogGlobalFields(CPageData* page) : page_(page) {}

CNDialogGlobalFields::~CNDialogGlobalFields() = default;

bool CNDialogGlobalFields::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const int right = Width() - kMargin;
    grid_.Create(this, {kMargin, kTop, right, Height() - kBottomGap}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.SetCheckColumn(true, kCheckBoxSize, kCheckColumnWidth, kCheckBoxColour, L"#");
    // With a Width() of 400, right is 390 and the grid is 380 wide; less 40 for the check column,
    // the name column gets 340.
    grid_.AddColumn(kColumnTitle, std::max(0, right - kMargin - kCheckColumnRoom));
    if (page_)
        FillGrid();
    grid_.Relayout();
    return result;
}

void CNDialogGlobalFields::FillGrid()
{
    // A stored name that no binding offers gets no row and so is absent from TickedNames: stored
    // a, x with columns a, b yields just a, which OnOK takes as a change.
    const std::set<std::wstring> chosen(page_->globalFields.begin(), page_->globalFields.end());
    initialNames_ = page_->globalFields;
    for (const CDataSourceBinding& binding : page_->dataLists) {
        if (binding.mode == BindingMode::List)
            continue;
        for (const std::wstring& name : binding.script.columns) {
            CGridViewWnd::TR row;
            row.checked = chosen.count(name) != 0 ? 1 : 0;
            grid_.AddCell(&row, name);
            grid_.AddRow(row, false);
        }
    }
}

std::vector<std::wstring> CNDialogGlobalFields::TickedNames()
{
    std::vector<std::wstring> names;
    for (const CGridViewWnd::TR& row : *grid_.GetRows()) {
        // Cell 0 is the name, because the tick is a field of the row and not a cell.
        if (row.checked != 0)
            names.push_back(row.cells[0].text);
    }
    return names;
}

void CNDialogGlobalFields::OnOK()
{
    if (!page_) {
        EndDialog(os::IDCANCEL);
        return;
    }
    std::vector<std::wstring> names = TickedNames();
    // Judged name by name: ticking "a" and "bc" instead of "ab" and "c" is a
    // change.
    if (SameNames(names, initialNames_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return;
    page_->globalFields = std::move(names);
    CUIDialogShadow::OnOK();
}
