// The data preview on a real canvas page: a list keeps its first child as
// the row template and gains one marked copy per further row, stacked or
// flowing with wrapping; texts take their rows' values; the restore gives
// the page back as it was before the fill.
#include "canvas/CDataPreviewFill.h"
#include "canvas/CPageView.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CTEventQueue.h"
#include "support/CanvasFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using tavrotest::CanvasFixture;

namespace data_preview_fill_test {

using Row = std::map<std::wstring, std::wstring>;

// Builds small element trees on a canvas page, fills them with sample rows and compares the
// places, texts, marks and ids that result, then checks what a restore leaves behind. Tests start
// from a list or a bound record, run the fill through a temporary CDataPreviewFill and read the
// same tree again through raw pointers. The restore runs on a new temporary, so what it needs has
// to live in the elements or the view, not in the filler. Fills and restores work on one view,
// whose layout queue Settle drains.
class DataPreviewFill : public CanvasFixture {
protected:
    DataPreviewFill() { Open(600, 600); }
    CPageView* View() { return canvas_->GetPageView(); }

    // A 300-wide list whose first child (100 x 50) shows "@name".
    CElemeBaseAttrModel* List(int rowCount, bool flow, int extraChildren = 0)
    {
        CElemeBaseAttrModel* list = AddBox(0, 0, 300, 400);
        list->dataBinding = std::make_unique<CDataSourceBinding>();
        list->dataBinding->mode = BindingMode::List;
        list->dataBinding->itemsFloatLeft = flow ? 1 : 0;
        // Row i holds name = "row" plus i, so a child's text tells which row filled it; a rowCount
        // of 0 leaves sampleRows empty.
        for (int i = 0; i < rowCount; ++i)
            list->dataBinding->sampleRows.push_back({{L"name", L"row" + std::to_wstring(i)}});
        CElemeBaseAttrModel* first = AddBox(0, 0, 100, 50, list);
        first->dataTextTemplate = L"@name";
        first->SetText(L"@name");
        // The nested box shows whether copies are deep. Its place does not count from its parent:
        // in the copy at top 100 it is expected at 105, not at 5.
        AddBox(10, 5, 20, 20, first)->dataTextTemplate = L"@name!";
        for (int i = 0; i < extraChildren; ++i)
            AddBox(0, 60 + 60 * i, 100, 50, list);
        return list;
    }
    // The layout queue has nothing left once it ran.
    void Settle()
    {
        View()->GetQueue().Run();
        // A true here would mean that the first Run left work behind or queued new work.
        EXPECT_FALSE(View()->GetQueue().Run());
    }
    static std::vector<std::wstring> Texts(const CElemeBaseAttrModel& list)
    {
        std::vector<std::wstring> texts;
        for (const CElemeBaseAttrModel* child : list.children)
            texts.push_back(child->GetText());
        return texts;
    }
};

TEST_F(DataPreviewFill, StackingKeepsTheFirstChildAndCopiesItDownOnePerRow)
{
    // The template and two extra children already make three, the same as the row count, so the
    // size alone cannot prove a fill; the texts checked below do.
    CElemeBaseAttrModel* list = List(3, false, 2);
    CElemeBaseAttrModel* first = list->children.front();
    CDataPreviewFill(View()).FillList(*list, {}, true);
    ASSERT_EQ(list->children.size(), 3u);
    EXPECT_EQ(list->children.front(), first);
    EXPECT_EQ(Texts(*list), (std::vector<std::wstring>{L"row0", L"row1", L"row2"}));
    EXPECT_TRUE(first->HasDataMark());
    EXPECT_FALSE(first->IsPreviewCopy());
    // Both sets start with the template's own values, so a copy that kept its id or rowId fails
    // the insert further down.
    std::set<std::wstring> ids{first->GetId()};
    std::set<std::wstring> rows{first->rowId};
    int i = 0;
    for (CElemeBaseAttrModel* copy : list->children) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy->GetTop(), 50 * i);
        EXPECT_EQ(copy->parent, list);
        EXPECT_EQ(copy->parentId, list->GetId());
        // This has to stop the test on a mismatch, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(copy->children.size(), 1u);
        const CElemeBaseAttrModel* grandchild = copy->children.front();
        EXPECT_EQ(grandchild->parent, copy);
        EXPECT_EQ(grandchild->GetTop(), 50 * i + 5);
        EXPECT_EQ(grandchild->GetText(), L"row" + std::to_wstring(i) + L"!");
        EXPECT_TRUE(grandchild->HasDataMark());
        // The template is no preview copy and its ids are in the sets already, so the checks below
        // would fail for it.
        if (i++ == 0)
            continue;
        EXPECT_TRUE(copy->IsPreviewCopy() && copy->HasDataMark() && grandchild->IsPreviewCopy());
        EXPECT_TRUE(ids.insert(copy->GetId()).second);
        EXPECT_TRUE(ids.insert(grandchild->GetId()).second);
        EXPECT_TRUE(rows.insert(copy->rowId).second);
    }
    Settle();

    CDataPreviewFill(View()).RestoreElement(*list);
    // The restore removes the two copies; the two extra children dropped by the fill do not come
    // back.
    ASSERT_EQ(list->children.size(), 1u);
    EXPECT_EQ(first->GetText(), L"@name");
    EXPECT_EQ(first->children.front()->GetText(), L"@name!");
    EXPECT_FALSE(first->HasDataMark() || first->children.front()->HasDataMark());
    Settle();
}

TEST_F(DataPreviewFill, FlowingFillsEachLineToTheWidthThenWraps)
{
    CElemeBaseAttrModel* list = List(7, true);
    CDataPreviewFill(View()).FillList(*list, {}, false);
    ASSERT_EQ(list->children.size(), 7u);
    // Three children of width 100 fit the list's 300, so row i lands at left 100 * (i % 3) and top
    // 50 * (i / 3); row 5 is at (200, 50).
    const std::vector<std::pair<int, int>> places{{0, 0}, {100, 0}, {200, 0}, {0, 50}, {100, 50}, {200, 50}, {0, 100}};
    const std::vector<int> lines{0, 0, 0, 1, 1, 1, 2};
    std::vector<std::wstring> lineRows;
    int i = 0;
    for (CElemeBaseAttrModel* copy : list->children) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy->GetLeft(), places[i].first);
        EXPECT_EQ(copy->GetTop(), places[i].second);
        EXPECT_EQ(copy->children.front()->GetLeft(), places[i].first + 10);
        // The first child of a line records that line's rowId and the others must match it. At i =
        // 3 the line is 1 and one id is stored, so a second is added.
        if (lines[i] == int(lineRows.size()))
            lineRows.push_back(copy->rowId);
        EXPECT_EQ(copy->rowId, lineRows[lines[i]]);
        ++i;
    }
    EXPECT_EQ(std::set<std::wstring>(lineRows.begin(), lineRows.end()).size(), 3u);
    EXPECT_TRUE(list->children.front()->IsFloatLeft());
    Settle();
}

TEST_F(DataPreviewFill, ShorterNamesAreReplacedFirstAndBoundElementsGiveTheirChildrenTheirRow)
{
    CElemeBaseAttrModel* record = AddBox(0, 0, 300, 100);
    record->dataBinding = std::make_unique<CDataSourceBinding>();
    record->dataBinding->mode = BindingMode::Single;
    record->dataBinding->sampleRows = {{{L"title", L"own"}}};
    record->dataTextTemplate = L"@title/@idx";
    CElemeBaseAttrModel* child = AddBox(0, 0, 100, 50, record);
    child->dataTextTemplate = L"@title/@idx";
    const Row page{{L"id", L"7"}, {L"idx", L"9"}, {L"title", L"page"}};
    CDataPreviewFill(View()).FillPage(Elements(), page);
    // Replacing @id before @idx turns "@title/@idx" into "@title/7x", so the 9 of idx does not
    // appear. The record's own text takes the page's title, not that of its sample row.
    EXPECT_EQ(record->GetText(), L"page/7x");
    // The child's title comes from the record's row; that row has no id, so the 7 still comes from
    // the page.
    EXPECT_EQ(child->GetText(), L"own/7x");
    Settle();

    child->SetText(L"typed by hand");
    CDataPreviewFill(View()).RestorePage();
    // The restore writes the template back, even over text changed after the fill.
    EXPECT_EQ(record->GetText(), L"@title/@idx");
    EXPECT_EQ(child->GetText(), L"@title/@idx");
}

TEST_F(DataPreviewFill, WithoutRowsTheFirstChildStaysAlone)
{
    CElemeBaseAttrModel* list = List(0, false, 2);
    CDataPreviewFill(View()).FillList(*list, {}, true);
    // With no rows the extra children still go, and the template keeps its raw "@name".
    ASSERT_EQ(list->children.size(), 1u);
    EXPECT_EQ(list->children.front()->GetText(), L"@name");
}

}

namespace data_preview_fill_test {

TEST_F(DataPreviewFill, ARestoreBeforeTheLayoutRanLeavesNoEventForADeletedCopy)
{
    CElemeBaseAttrModel* list = List(3, false);
    // The queue does not run between these four calls, so copies are deleted while layout work for
    // them may still be waiting; Settle would then reach a deleted element.
    CDataPreviewFill(View()).FillList(*list, {}, false);
    CDataPreviewFill(View()).RestoreList(*list);
    CDataPreviewFill(View()).FillList(*list, {}, false);
    CDataPreviewFill(View()).FillList(*list, {}, false);
    Settle();
    // The second fill in a row replaces the copies of the first; adding to them would give five
    // children.
    EXPECT_EQ(list->children.size(), 3u);
}

}
