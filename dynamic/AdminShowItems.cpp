/*
 * Turns a table's "|"-separated list of shown columns into numbered items, reorders them and
 * stores such a list in the project. Loading leaves the items in column order, so
 * SortAdminShowItems has to run before the moves, which take an index into the sorted list. The
 * moves change positions and let the sort put the items in place.
 */
#include "dynamic/AdminShowItems.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/ProjectRollback.h"

void LoadAdminShowItems(const CDataTableInfo& table, AdminShowItems& items)
{
    std::vector<std::wstring> listed;
    SplitString(listed, table.adminFields, L"|", true);
    std::map<std::wstring, int> numbers;
    // Column names are kept in lower case; a hand-edited text may not be.
    for (std::size_t i = 0; i < listed.size(); ++i)
        numbers.emplace(LowerCaseAZ(listed[i]), int(i));
    // Unlisted columns are numbered after the listed names, repeats included: a, b, a gives a 0
    // and b 1, since emplace keeps the first number, and the first unlisted column gets 3.
    int next = int(listed.size());
    for (const CDataFieldInfo& field : table.fields) {
        auto item = std::make_unique<AdminShowItem>();
        item->name = field.name;
        item->alias = field.alias;
        const auto found = numbers.find(field.name);
        item->shown = found != numbers.end() ? 1 : 0;
        item->position = item->shown ? found->second : next++;
        items.push_back(std::move(item));
    }
}

void SortAdminShowItems(AdminShowItems& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->position < b->position; });
}

bool MoveAdminShowItem(AdminShowItems& items, std::size_t index, bool up)
{
    if (index >= items.size() || (up && index == 0) || (!up && index + 1 >= items.size()))
        return false;
    const std::size_t other = up ? index - 1 : index + 1;
    std::swap(items[index]->position, items[other]->position);
    SortAdminShowItems(items);
    return true;
}

void SetAdminShowPosition(AdminShowItems& items, std::size_t index, int position)
{
    if (index >= items.size() || items[index]->position == position)
        return;
    AdminShowItem& item = *items[index];
    // k becomes the first item at or past the new position, or the last item when there is none.
    // With positions 0 to 3, moving item 3 to position 1 raises items 1 and 2 to 2 and 3; moving
    // item 0 to position 2 lowers items 1 and 2 to 0 and 1.
    std::size_t k = items.size() - 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->position >= position) {
            k = i;
            break;
        }
    }
    if (position < item.position) {
        for (std::size_t i = k; i < index; ++i)
            ++items[i]->position;
    } else {
        // This range includes the moved item itself, whose lowered position is overwritten below.
        for (std::size_t i = index; i <= k; ++i)
            --items[i]->position;
    }
    item.position = position;
    SortAdminShowItems(items);
}

std::wstring JoinAdminShowNames(const std::vector<std::wstring>& names)
{
    std::wstring joined;
    for (const std::wstring& name : names)
        joined += name + L"|";
    return TrimChars(joined, L"|");
}

AdminShowSaveOutcome SaveAdminShowFields(CProjectModel& project, const std::wstring& source, const std::wstring& shown)
{
    const auto found = project.GetTables().find(source);
    if (found == project.GetTables().end())
        return AdminShowSaveOutcome::NoSuchSource;
    ProjectRollback rollback(project);
    rollback.Replace(found->second.adminFields, shown);
    return rollback.WriteProject() ? AdminShowSaveOutcome::Saved : AdminShowSaveOutcome::ProjectNotSaved;
}
