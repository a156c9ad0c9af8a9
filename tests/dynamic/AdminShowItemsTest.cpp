/*
 * Builds column tables in memory, turns their stored "a|b" list into show items, and checks the
 * order, the moves and the way back into a project. Loading and sorting come first, then moves on
 * a sorted list, and finally saving, which is checked in the model and in the project file read
 * again from disk. The save cases share no state, since each one makes its own folder and project.
 */
#include "dynamic/AdminShowItems.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace admin_show_items_test {

// The alias is the name plus "!", so an alias used in place of a name would show up in the
// expected texts.
CDataTableInfo Table(const std::wstring& shown, std::initializer_list<const wchar_t*> names)
{
    CDataTableInfo table;
    table.adminFields = shown;
    for (const wchar_t* name : names)
        table.fields.push_back({.name = name, .alias = std::wstring(name) + L"!"});
    return table;
}

// "name:position:shown" per item in order.
std::vector<std::wstring> Describe(const AdminShowItems& items)
{
    std::vector<std::wstring> out;
    for (const auto& item : items)
        out.push_back(item->name + L":" + std::to_wstring(item->position) + L":" + std::to_wstring(item->shown));
    return out;
}

using Texts = std::vector<std::wstring>;

TEST(AdminShowItems, ListedColumnsTakeTheirNumberAndTheOthersFollow)
{
    struct Case {
        const wchar_t* shown;
        Texts sorted;
    } cases[] = {
        {L"title|pubdate", {L"title:0:1", L"pubdate:1:1", L"hits:2:0"}},
        {L" pubdate | TITLE ", {L"pubdate:0:1", L"title:1:1", L"hits:2:0"}},
        // A name no longer a column leaves a gap.
        {L"gone|hits", {L"hits:1:1", L"title:2:0", L"pubdate:3:0"}},
        {L"", {L"title:0:0", L"pubdate:1:0", L"hits:2:0"}},
    };
    for (const Case& c : cases) {
        AdminShowItems items;
        // In "gone|hits" the unknown name still uses up number 0, so hits gets 1 and the unlisted
        // columns go on from 2. Matching ignores case and surrounding blanks, as " pubdate | TITLE
        // " shows.
        LoadAdminShowItems(Table(c.shown, {L"title", L"pubdate", L"hits"}), items);
        SortAdminShowItems(items);
        EXPECT_EQ(Describe(items), c.sorted) << c.shown;
    }
}

TEST(AdminShowItems, PositionsMoveByNeighbourOrByTypedValue)
{
    // Moves change the list in place, so each one starts again from a, b, c, d at 0 to 3.
    const auto fresh = [] {
        AdminShowItems items;
        LoadAdminShowItems(Table(L"a|b|c|d", {L"a", L"b", L"c", L"d"}), items);
        return items;
    };
    AdminShowItems items = fresh();
    // The item at index 3 takes position 0, and the three it passes each go up by one.
    SetAdminShowPosition(items, 3, 0);
    EXPECT_EQ(Describe(items), (Texts{L"d:0:1", L"a:1:1", L"b:2:1", L"c:3:1"}));

    items = fresh();
    // Moving down works the other way: b and c drop by one to fill the gap, and d, beyond the
    // target, keeps 3.
    SetAdminShowPosition(items, 0, 2);
    EXPECT_EQ(Describe(items), (Texts{L"b:0:1", L"c:1:1", L"a:2:1", L"d:3:1"}));

    items = fresh();
    EXPECT_TRUE(MoveAdminShowItem(items, 1, true));
    EXPECT_EQ(Describe(items), (Texts{L"b:0:1", L"a:1:1", L"c:2:1", L"d:3:1"}));
    // True moves towards the front, so the first item has no neighbour there, nor has the last one
    // at the back.
    EXPECT_FALSE(MoveAdminShowItem(items, 0, true));
    EXPECT_FALSE(MoveAdminShowItem(items, 3, false));

    EXPECT_EQ(JoinAdminShowNames({L"a", L"b"}), L"a|b");
    EXPECT_EQ(JoinAdminShowNames({}), L"");
}

TEST(AdminShowItems, TheShownFieldsReachTheProjectFileOrNothingChanges)
{
    struct Case {
        const char* what;
        const wchar_t* source;
        bool fullDisk;
        AdminShowSaveOutcome outcome;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {"saved", L"news", false, AdminShowSaveOutcome::Saved, L"title|hits"},
        {"no such source", L"gone", false, AdminShowSaveOutcome::NoSuchSource, L"title"},
        {"the disk is full", L"news", true, AdminShowSaveOutcome::ProjectNotSaved, L"title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tavrotest::TempDir dir;
        tavrotest::ScriptedPrompts prompts;
        CProjectModel project;
        project.folder = os::FromUtf8(dir.Path().string());
        project.projectFilePath = project.folder + L"\\site.tpro";
        project.GetTables()[L"news"] = Table(L"title", {L"title", L"hits"});
        // This puts "title" on disk before any fault is set, which gives the failing cases a known
        // file to compare with.
        ASSERT_TRUE(project.Save());
        std::optional<os::FileFaultHook> previous;
        if (c.fullDisk)
            previous = os::SetFileFaultHook([](os::FileOp op) { return op != os::FileOp::Read; });
        EXPECT_EQ(SaveAdminShowFields(project, c.source, L"title|hits"), c.outcome);
        // The earlier hook goes back before the file is read again and before the next case has to
        // save its own project.
        if (previous)
            os::SetFileFaultHook(std::move(*previous));
        // A failed save must also leave the model in memory at the old value, not just the file.
        EXPECT_EQ(project.GetTables().at(L"news").adminFields, c.stored);
        CProjectModel readBack;
        readBack.projectFilePath = project.projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project.folder));
        EXPECT_EQ(readBack.GetTables().at(L"news").adminFields, c.stored);
    }
}

}
