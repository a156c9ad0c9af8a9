/*
 * Checks a table of rows keyed by row id, where lookups must follow each change to the table.
 * Single tests cover replacing, erasing, clearing, copying and moving, with care for pointers
 * handed out earlier and for keys looked up just before a change. The last test runs random
 * operations against a std::map and compares the two after each step.
 */
#include "model/CRowTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace row_table_test {

// The top edge serves as the mark that tells one version of a row from another.
CRowIdEntry Entry(const std::wstring& rowId, int top)
{
    CRowIdEntry entry;
    entry.rowId = rowId;
    entry.rect = {0, top, 100, top + 20};
    entry.members[L"e-" + rowId] = entry.rect;
    return entry;
}

TEST(RowTable, LookupsFollowInsertReplaceAndErase)
{
    CRowTable rows;
    rows.InsertRow(L"A", Entry(L"A", 0));
    rows.InsertRow(L"B", Entry(L"B", 30));
    CRowIdEntry* a = rows.FindRow(L"A");
    ASSERT_NE(a, nullptr);
    // Replacing a row keeps its place, so a pointer taken before stays good.
    rows.InsertRow(L"A", Entry(L"A", 60));
    EXPECT_EQ(rows.FindRow(L"A"), a);
    EXPECT_EQ(a->rect.top, 60);
    EXPECT_EQ(rows.Size(), 2u);
    rows.EraseRow(L"A");
    EXPECT_EQ(rows.FindRow(L"A"), nullptr);
    EXPECT_NE(rows.FindRow(L"B"), nullptr);
    EXPECT_EQ(rows.FindRow(L"b"), nullptr);  // keys are exact
    rows.EraseRow(L"missing");
    rows.Clear();
    // B was found just before the clear, so a remembered result for it must be gone too.
    EXPECT_EQ(rows.FindRow(L"B"), nullptr);
    rows.InsertRow(L"B", Entry(L"B", 90));
    EXPECT_EQ(rows.FindRow(L"B")->rect.top, 90);
}

TEST(RowTable, CopiesAndMovesLookUpTheirOwnRows)
{
    CRowTable source;
    source.InsertRow(L"A", Entry(L"A", 0));
    CRowTable copy(source);
    // Writing through the copy's pointer shows that the two tables hold separate rows.
    copy.FindRow(L"A")->rect.top = 5;
    EXPECT_EQ(source.FindRow(L"A")->rect.top, 0);
    EXPECT_NE(copy.FindRow(L"A"), source.FindRow(L"A"));

    CRowTable assigned;
    assigned.InsertRow(L"Z", Entry(L"Z", 0));
    assigned = source;
    EXPECT_EQ(assigned.FindRow(L"Z"), nullptr);
    EXPECT_NE(assigned.FindRow(L"A"), source.FindRow(L"A"));

    CRowTable moved(std::move(copy));
    EXPECT_EQ(moved.FindRow(L"A")->rect.top, 5);
    // Reading the moved-from table is intended: it must be empty and must not find the row it gave
    // away.
    EXPECT_EQ(copy.FindRow(L"A"), nullptr);
    CRowTable target;
    target = std::move(moved);
    EXPECT_EQ(target.FindRow(L"A")->rect.top, 5);
    EXPECT_EQ(moved.Size(), 0u);
}

// Row ids of one length that differ late, as generated ids of a page do:
// a lookup must tell them apart after any mix of inserts, erases, clears,
// copies and moves, however recently each was looked up.
TEST(RowTable, RandomChangesLookUpWhatAPlainMapHolds)
{
    const std::wstring ids[] = {L"row-0000-A", L"row-0000-B", L"row-0000-C", L"row-0001-A", L"row-0001-B"};
    // The fixed seed repeats the same sequence on each run, so a failing round and step can be
    // reproduced.
    std::mt19937 random(36);
    for (int round = 0; round < 50; ++round) {
        CRowTable rows;
        std::map<std::wstring, int> expected;
        for (int step = 0; step < 200; ++step) {
            const std::wstring& id = ids[random() % std::size(ids)];
            // Half of the draws are lookups and a fifth are inserts, so lookups often follow a
            // change.
            switch (random() % 10) {
            case 0:
            case 1: {
                const int top = static_cast<int>(random() % 1000);
                rows.InsertRow(id, Entry(id, top));
                expected[id] = top;
                break;
            }
            case 2:
                rows.EraseRow(id);
                expected.erase(id);
                break;
            case 3:
                // Clearing happens in about one step of 80, which lets the table fill up.
                // Otherwise the table is replaced by a copy of itself.
                if (random() % 8 == 0) {
                    rows.Clear();
                    expected.clear();
                } else {
                    rows = CRowTable(rows);
                }
                break;
            case 4: {
                // Moving the rows out and back must leave the contents as they were.
                CRowTable moved(std::move(rows));
                rows = std::move(moved);
                break;
            }
            default: {
                CRowIdEntry* row = rows.FindRow(id);
                const auto want = expected.find(id);
                ASSERT_EQ(row != nullptr, want != expected.end()) << "round " << round << " step " << step;
                if (row) {
                    EXPECT_EQ(row->rect.top, want->second);
                    EXPECT_EQ(row->rowId, id);
                }
            }
            }
            ASSERT_EQ(rows.Size(), expected.size());
        }
    }
}

}
