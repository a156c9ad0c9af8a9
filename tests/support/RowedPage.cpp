/*
 * Builds a page of elements for tests and keeps its own map from row id to members, which reaches
 * the document only in Save. Elements are added first, then given margins or joined into rows, and
 * saved last.
 */
#include "support/RowedPage.h"

#include "support/Lengths.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CRowIdEntry.h"
#include "model/helpers/ElementList.h"
#include "store/CPageLoader.h"

namespace tavrotest {

RowedPage::~RowedPage()
{
    view.GetDocument().GetMasterPageContent().Detach();
    DeleteElementList(&view.GetElements(), false);
}

CElemeBaseAttrModel* RowedPage::Add(int kind, int left, int top, int width, int height, CElemeBaseAttrModel* parent)
{
    auto* e = new CElemeBaseAttrModel();
    e->kind = kind;
    e->page = &Page();
    e->SetRect(left, top, left + width, top + height);
    e->ResetLocalRect();
    e->width = Px(static_cast<float>(width));
    e->height = Px(static_cast<float>(height));
    e->rowId = L"r" + std::to_wstring(++rowCount_);
    // Each new element starts as the sole member of a row of its own: r1, r2 and so on.
    rows_[e->rowId] = {e};
    if (parent) {
        // Positions are given in page coordinates, so a child at left 130 in a parent at 100 gets
        // the offset 30.
        e->offsetInParent = {static_cast<float>(left - parent->GetLeft()), static_cast<float>(top - parent->GetTop())};
        e->AttachAsChild(parent);
    } else {
        e->offsetInParent = {static_cast<float>(left), static_cast<float>(top)};
        view.GetElements().push_back(e);
    }
    return e;
}

void RowedPage::Flow(CElemeBaseAttrModel& e, int marginTop, int marginLeft)
{
    e.margins.top = Px(static_cast<float>(marginTop));
    e.margins.left = Px(static_cast<float>(marginLeft));
    e.margins.right = Px(0);
    e.margins.bottom = Px(0);
}

void RowedPage::FloatRow(const std::vector<CElemeBaseAttrModel*>& members)
{
    // The list must not be empty. The first member's row id is copied before the loop erases that
    // row: joining r2 and r3 leaves one row, r2, with both.
    const std::wstring rowId = members.front()->rowId;
    for (CElemeBaseAttrModel* e : members) {
        rows_.erase(e->rowId);
        e->rowId = rowId;
        e->floatLeft = true;
    }
    rows_[rowId] = members;
}

bool RowedPage::Save()
{
    for (const auto& [rowId, members] : rows_) {
        CRowIdEntry row;
        row.rowId = rowId;
        for (const CElemeBaseAttrModel* e : members)
            row.members[e->GetId()] = e->GetRect();
        // The order of the list given to FloatRow decides which element counts as the last.
        row.lastElement = members.back()->GetId();
        row.multiMember = members.size() > 1 ? 1 : 0;
        row.RefreshRect();
        view.GetDocument().GetRows().InsertRow(rowId, row);
    }
    return CPageLoader(&view).SavePage();
}

}
