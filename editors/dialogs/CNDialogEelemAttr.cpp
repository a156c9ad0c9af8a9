/*
 * Edits an element's attributes on a copy held as grid rows. OnInitDialog fills the grid from the
 * element's map, and the popup menu's commands then change rows alone. OnOK gathers the rows into
 * a map, and only if that differs from the element's does it record an undo step and replace the
 * attributes. Cancelling therefore needs no rollback.
 */
#include "editors/dialogs/CNDialogEelemAttr.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/dialogs/CNDialogKeyValue.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"

namespace {

const wchar_t kTitle[] = L"元素属性";
const wchar_t kAskDelete[] = L"确定要删除节点属性？";
constexpr int kNameWidth = 150;
constexpr int kValueWidth = 300;
constexpr int kGridTop = 30;

}

CNDialogEelemAttr::CNDialogEelemAttr(CElemeBaseAttrModel* element) : element_(element) {}

CNDialogEelemAttr::~CNDialogEelemAttr() = default;

// Every kind gets "title" first and some add their own: a link is offered title, target and href,
// while a kind without a case gets title alone.
std::vector<std::wstring> CNDialogEelemAttr::CollectNameSuggestions(int kind)
{
    std::vector<std::wstring> names{L"title"};
    switch (kind) {
    case ElemeKind::Image: names.push_back(L"alt"); break;
    case ElemeKind::Link: names.insert(names.end(), {L"target", L"href"}); break;
    case ElemeKind::TextInput: names.insert(names.end(), {L"name", L"value"}); break;
    default: break;
    }
    return names;
}

bool CNDialogEelemAttr::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    grid_.Create(this, {0, kGridTop, kBodyWidth, kGridTop + kBodyHeight}, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.AddColumn(L"属性名称", kNameWidth);
    grid_.AddColumn(L"对应值", kValueWidth);
    // Editing and deleting dereference the row and so need one; adding ignores it, so it also
    // works on an empty grid.
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        switch (command) {
        case CGridItemMenu::kAdd: AddRow(); break;
        case CGridItemMenu::kEdit: EditRow(*row); break;
        case CGridItemMenu::kDelete: DeleteRow(*row); break;
        }
    });
    // The grid draws nothing, header included, and takes no added row until
    // it has been laid out once, so an element without attributes lays it
    // out too.
    if (element_ && !element_->attributes.empty())
        FillGrid();
    else
        grid_.Relayout();
    return result;
}

os::LRESULT CNDialogEelemAttr::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The popup menu's owner messages arrive at this dialog and must be passed on to menu_, which
    // answers them; the rest go to the base class.
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogEelemAttr::FillGrid()
{
    // The map iterates in key order, so the rows start out sorted by name. Rows added later go
    // through AppendRow without sorting. element_ must not be null here; OnInitDialog checks it.
    for (const auto& [name, value] : element_->attributes)
        AppendRow(name, value);
    grid_.Relayout();
}

void CNDialogEelemAttr::AppendRow(const std::wstring& name, const std::wstring& value)
{
    CGridViewWnd::TR row;
    grid_.AddCell(&row, name);
    grid_.AddCell(&row, value);
    // Layout is left to the caller, so FillGrid can add a whole batch and lay out once.
    grid_.AddRow(row, false);
}

void CNDialogEelemAttr::AddRow()
{
    CNDialogKeyValue dialog(L"", L"");
    // Without an element the suggestions are those of a div, which is "title" alone.
    for (const std::wstring& name : CollectNameSuggestions(element_ ? element_->kind : ElemeKind::Div))
        dialog.AddNameSuggestion(name);
    if (dialog.RunModal(false) != os::IDOK || TrimText(dialog.GetName()).empty())
        return;
    // " Title " is stored as "title"; the value is trimmed but keeps its case. A name already in
    // the grid gets a second row, and RowsMap later settles which one counts.
    AppendRow(LowerCaseAZ(TrimText(dialog.GetName())), TrimText(dialog.GetValue()));
    grid_.RelayoutAndRedraw();
}

// Cells 0 and 1 are name and value, in the order AppendRow adds them. Cancelling or leaving a
// blank name keeps the row as it was.
void CNDialogEelemAttr::EditRow(CGridViewWnd::TR& row)
{
    CNDialogKeyValue dialog(row.cells[0].text, row.cells[1].text);
    if (dialog.RunModal(false) != os::IDOK || TrimText(dialog.GetName()).empty())
        return;
    row.cells[0].text = LowerCaseAZ(TrimText(dialog.GetName()));
    row.cells[1].text = TrimText(dialog.GetValue());
    grid_.RelayoutAndRedraw();
}

void CNDialogEelemAttr::DeleteRow(CGridViewWnd::TR& row)
{
    if (AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    grid_.DeleteRow(&row);
    grid_.RelayoutAndRedraw();
}

std::map<std::wstring, std::wstring> CNDialogEelemAttr::RowsMap()
{
    std::map<std::wstring, std::wstring> rows;
    for (const CGridViewWnd::TR& row : *grid_.GetRows())
        rows.emplace(row.cells[0].text, row.cells[1].text);
    return rows;
}

void CNDialogEelemAttr::OnOK()
{
    std::map<std::wstring, std::wstring> rows = RowsMap();
    CPageView* view = CanvasServices().GetCurrentView();
    // Compared entry by entry: a digest of the texts run together misses
    // edits that keep the run ("titl"="ex" against "title"="x").
    if (!element_ || rows == element_->attributes) {
        EndDialog(os::IDCANCEL);
        return;
    }
    // Must come before the assignment: the history is handed the element, not the old map, so the
    // old attributes have to be still in place. Without a view the change is made with no undo
    // step.
    if (view)
        view->GetHistory().AddChangeDataValue(element_, kAttributeMapKind);
    element_->attributes = std::move(rows);
    if (view)
        view->MarkTitle();
    CUIDialogShadow::OnOK();
}
