/*
 * Turns three cascading pairs of column and direction lists into the sort order of a binding's
 * query. OnInitDialog looks up the table named by source_, collects its columns in entries_ and
 * replays the stored levels. After that, each choice in the upper two column lists runs
 * OpenLevelBelow, which rebuilds what lies beneath. OnOK reads the levels from the top and
 * replaces the stored order.
 */
#include "editors/dynamic/CDialogDataDBOrder.h"

#include "editors/DialogLookServices.h"
#include "editors/dynamic/QueryDialogFrame.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/controls/ControlMessages.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;
constexpr QueryDialogFrame kFrame{L"添加排序", 220, 122, false};
constexpr int kDropHeight = 100;
// The query's name for kAddedEntry: ShowItem translates from it and ReadColumn back to it.
const wchar_t kKeyColumn[] = L"id";

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"排列方式", 10, 8, 100, 8},
    {CDialogDataDBOrder::kColumnIds[0], Kind::DropList, nullptr, 10, 19, 130, kDropHeight},
    {CDialogDataDBOrder::kDirectionIds[0], Kind::DropList, nullptr, 150, 19, 60, kDropHeight},
    {kNoId, Kind::Static, L"然后依据", 10, 38, 100, 8},
    {CDialogDataDBOrder::kColumnIds[1], Kind::DropList, nullptr, 10, 49, 130, kDropHeight},
    {CDialogDataDBOrder::kDirectionIds[1], Kind::DropList, nullptr, 150, 49, 60, kDropHeight},
    {kNoId, Kind::Static, L"然后依据", 10, 68, 100, 8},
    {CDialogDataDBOrder::kColumnIds[2], Kind::DropList, nullptr, 10, 79, 130, kDropHeight},
    {CDialogDataDBOrder::kDirectionIds[2], Kind::DropList, nullptr, 150, 79, 60, kDropHeight},
    {os::IDOK, Kind::DefPushButton, L"确定", 105, 100, 50, 16},
    {os::IDCANCEL, Kind::PushButton, L"取消", 160, 100, 50, 16},
};

}

// The binding must not be null: OnInitDialog and OnOK dereference it without a test.
CDialogDataDBOrder::CDialogDataDBOrder(const std::wstring& source, CDataSourceBinding* binding, os::CWnd* parent)
    : os::CDialogEx(kResource, parent), source_(source), binding_(binding)
{
}

bool CDialogDataDBOrder::OnInitDialog()
{
    os::CDialogEx::OnInitDialog();
    for (int level = 0; level < kLevels; ++level) {
        template_.Bind(kColumnIds[level], columns_[level]);
        template_.Bind(kDirectionIds[level], directions_[level]);
    }
    PlaceQueryDialog(*this, kFrame, caption_, template_, kTemplate);
    const CProjectModel* project = StoreServices().GetCurrentProject();
    const auto found = project ? project->GetTables().find(source_) : CProjectModel::TableMap::const_iterator{};
    // Without a project, found is a default iterator that belongs to no map, so the project test
    // has to come first.
    if (!project || found == project->GetTables().end()) {
        dialoglook::PlainAlert(L"找不到数据对象:" + source_);
        EndDialog(os::IDCANCEL);
        return true;
    }
    entries_.push_back(kAddedEntry);
    for (const CDataFieldInfo& field : found->second.fields)
        entries_.push_back(field.name);
    columns_[0].AddString(kNone);
    for (const std::wstring& entry : entries_)
        columns_[0].AddString(entry);
    columns_[0].SetCurSel(0);
    // The positions carry meaning: index 0 is descending and index 1 ascending, matching the
    // stored direction values 0 and 1 in ShowItem and OnOK.
    for (os::CComboBox& direction : directions_) {
        direction.AddString(L"降序");
        direction.AddString(L"升序");
        direction.SetCurSel(0);
    }
    OpenLevelBelow(0);
    const std::vector<OrderType>& order = binding_->script.order;
    // The order of the two calls matters. OpenLevelBelow reads the selection ShowItem has just
    // made, and the next ShowItem can only find its column in a list already filled.
    for (int level = 0; level < kLevels && level < int(order.size()); ++level) {
        ShowItem(level, order[std::size_t(level)]);
        if (level + 1 < int(order.size()))
            OpenLevelBelow(level);
    }
    return true;
}

void CDialogDataDBOrder::ShowItem(int level, const OrderType& item)
{
    const std::wstring shown = IsSameTextNoCase(item.column, kKeyColumn) ? kAddedEntry : item.column;
    os::CComboBox& list = columns_[level];
    // Clearing first means that a stored column no longer in the list leaves the level without a
    // selection, instead of keeping an earlier one.
    list.SetCurSel(-1);
    for (int i = 0; i < list.GetCount(); ++i)
        if (IsSameTextNoCase(list.GetLBText(i), shown))
            list.SetCurSel(i);
    directions_[level].SetCurSel(item.direction != 0 ? 1 : 0);
}

std::wstring CDialogDataDBOrder::ReadColumn(int level) const
{
    // No selection and "(无)" both read as empty, which OpenLevelBelow and OnOK take as the end of
    // the levels.
    const int index = columns_[level].GetCurSel();
    if (index < 0)
        return {};
    const std::wstring text = columns_[level].GetLBText(index);
    if (text == kNone)
        return {};
    return text == kAddedEntry ? kKeyColumn : text;
}

void CDialogDataDBOrder::OpenLevelBelow(int level)
{
    // Every lower level is emptied, not just the next one, because each list depends on the
    // choices above it. A new choice at level 0 therefore drops those at levels 1 and 2.
    for (int below = level + 1; below < kLevels; ++below) {
        columns_[below].ResetContent();
        columns_[below].SetCurSel(-1);
        columns_[below].EnableWindow(false);
    }
    if (level + 1 >= kLevels)
        return;
    const int index = columns_[level].GetCurSel();
    const std::wstring chosen = index < 0 ? std::wstring() : columns_[level].GetLBText(index);
    if (ReadColumn(level).empty())
        return;
    os::CComboBox& below = columns_[level + 1];
    below.EnableWindow(true);
    below.AddString(kNone);
    // The comparison uses the shown text, as entries_ does, not the name from ReadColumn. With
    // "添加", "name" and "age" as entries and "name" chosen, the list below offers "(无)", "添加" and
    // "age", none of them selected yet.
    for (const std::wstring& entry : entries_)
        if (entry != chosen)
            below.AddString(entry);
}

void CDialogDataDBOrder::ChooseColumn(int level, int index)
{
    // Setting a selection in code sends no CBN_SELCHANGE, so the level below has to be opened
    // explicitly.
    columns_[level].SetCurSel(index);
    OpenLevelBelow(level);
}

void CDialogDataDBOrder::OnOK()
{
    std::vector<OrderType>& order = binding_->script.order;
    order.clear();
    for (int level = 0; level < kLevels; ++level) {
        const std::wstring column = ReadColumn(level);
        // Stopping at the first empty level keeps the order free of gaps; if that is level 0, the
        // query ends up with no sort order at all.
        if (column.empty())
            break;
        order.push_back({column, directions_[level].GetCurSel() == 1 ? 1 : 0});
    }
    EndDialog(os::IDOK);
}

os::LRESULT CDialogDataDBOrder::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The last level is left out of the loop, as nothing lies below it to open.
    if (message == os::WM_COMMAND && os::HIWORD(wParam) == os::CBN_SELCHANGE)
        for (int level = 0; level + 1 < kLevels; ++level)
            if (os::LOWORD(wParam) == unsigned(kColumnIds[level]))
                OpenLevelBelow(level);
    return os::CDialogEx::WindowProc(message, wParam, lParam);
}
