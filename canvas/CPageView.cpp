#include "canvas/CPageView.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "canvas/CPageDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/helpers/RectHelpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"

namespace {

constexpr int kNotifySelectionChanged = 13;
// The layer pane drops the tree items of a list.
constexpr int kNotifyLayerBefore = 6;

}

CPageView::CPageView()
{
    document_.SetPageData(&ownPageData_);
    history_.SetOwner(this);
    history_.SetDepthSource([] { return TheApp().GetConfig().undoDepth; });
    selection_.SetPageView(this);
    selection_.SetHistory(&history_);
}

void CPageView::SetModifiedRect(const CIntRect& rect, bool markTitle)
{
    invalid_ = UnionRects(invalid_, rect);
    if (markTitle)
        MarkTitle();
}

void CPageView::SetModified(bool markTitle)
{
    fullRepaint_ = true;
    if (markTitle)
        MarkTitle();
}

void CPageView::NotifySelection(int what)
{
    lastSelectionNotice_ = what;
    TheApp().Notify(kNotifySelectionChanged, this);
}

void CPageView::DeleteSelection(CIntRect& rect, bool record)
{
    const CElementList selected = selection_.GetList();
    if (selected.empty())
        return;
    rect = UnionRects(rect, selection_.GetBounds());
    if (record) {
        if (selected.size() == 1)
            history_.AddDelete(selected.front());
        else
            history_.AddDeleteMore(selected);
    }
    selection_.Clear(false);
    CElementList& list = GetHoldingList(selected.front());
    CElemeBaseAttrModel* follower = FindFollower(list, selected);
    for (CElemeBaseAttrModel* element : selected) {
        document_.GetRows().RemoveRowMember(*element);
        GetHoldingList(element).remove(element);
    }
    TheApp().Notify(kNotifyLayerBefore, &list);
    // The element after the gap moves up into it; its row follows.
    if (follower) {
        CElemeLayoutCalc(this).QueueRelayout(follower, true, 1);
        if (queue_.Run())
            rect = UnionDirtyRect(rect, queue_.GetDirtyRect());
    }
}

CElemeBaseAttrModel* CPageView::FindFollower(const CElementList& list, const CElementList& removed)
{
    auto place = std::find(list.begin(), list.end(), removed.front());
    if (place == list.end())
        return nullptr;
    for (++place; place != list.end(); ++place) {
        if (std::find(removed.begin(), removed.end(), *place) == removed.end())
            return *place;
    }
    return nullptr;
}

CPageDraw* CPageView::GetDrawObject(CElemeBaseAttrModel& element)
{
    if (CPageDraw* draw = element.GetDrawObject())
        return draw;
    auto draw = std::make_unique<CPageDraw>();
    const CIntRect& rect = element.outerRect;
    draw->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
    draw->offsetX = element.offsetInParent.x;
    draw->offsetY = element.offsetInParent.y;
    draw->kind = element.kind;
    draw->inputType = element.inputType;
    draw->SetText(element.text);
    element.SetDrawObject(std::move(draw));
    return element.GetDrawObject();
}

void CPageView::MarkTitle()
{
    if (GetTitle().find(L'*') == std::wstring::npos)
        SetTitle(GetTitle() + L"*");
}

CElementList& CPageView::GetHoldingList(const CElemeBaseAttrModel* element)
{
    return element->parent ? element->parent->children : document_.GetViewElements();
}

int CPageView::GetFlowIndex(const CElemeBaseAttrModel* element)
{
    const CElementList& list = GetHoldingList(element);
    const auto found = std::find(list.begin(), list.end(), element);
    return found == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), found));
}

void CPageView::InsertElement(CElemeBaseAttrModel* element, int flowIndex)
{
    CElementList& list = GetHoldingList(element);
    if (flowIndex < 0 || flowIndex >= static_cast<int>(list.size()))
        list.push_back(element);
    else
        list.insert(std::next(list.begin(), flowIndex), element);
    RejoinRow(*element);
}

void CPageView::RejoinRow(CElemeBaseAttrModel& element)
{
    if (element.IsPositioned() || element.rowId.empty())
        return;
    CRowTable& rows = document_.GetRows();
    if (rows.FindRow(element.rowId))
        rows.UpdateRowMember(element);
    else
        CElementTreeOps(this).RegisterRowId(element);
}
