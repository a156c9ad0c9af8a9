#include "canvas/CPageView.h"

#include <algorithm>
#include <iterator>

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/RectHelpers.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kNotifySelectionChanged = 13;

}

CPageView::CPageView()
{
    document_.SetPageData(&ownPageData_);
    history_.SetOwner(this);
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
    for (CElemeBaseAttrModel* element : selected)
        GetHoldingList(element).remove(element);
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
    if (flowIndex < 0 || flowIndex >= static_cast<int>(list.size())) {
        list.push_back(element);
        return;
    }
    list.insert(std::next(list.begin(), flowIndex), element);
}
