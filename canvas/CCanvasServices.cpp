/*
 * Keeps the open page views in a list it does not own, plus the active one, and measures text with
 * Direct2D or GDI. Activating a view also adds it to the list, and removing the active one leaves
 * none active until the next SetActiveView.
 */
#include "canvas/CCanvasServices.h"

#include <algorithm>

#include "canvas/CPageView.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CFontStyle.h"

CPageView* CCanvasServices::GetCurrentView() const
{
    return IsBuildRunning() ? nullptr : activeView_;
}

int CCanvasServices::GetTextLineHeight(const CFontStyle& font)
{
    // MeasureLineHeight takes a pointer to a non-const font, so it gets a copy.
    CFontStyle measured = font;
    int lineHeight = 0;
    CD2DLoader* loader = CD2DLoader::Current();
    if (loader && loader->GetFactory()) {
        DirectDraw draw(loader);
        return draw.MeasureLineHeight(&measured, lineHeight) ? lineHeight : 0;
    }
    GDIDraw draw;
    return draw.MeasureLineHeight(&measured, lineHeight) ? lineHeight : 0;
}

CPageSide* CCanvasServices::GetCurrentPage() const
{
    return GetCurrentView();
}

void CCanvasServices::ForEachView(const ViewVisitor& visit) const
{
    // Walks a copy, so a visitor may add or remove views without upsetting the loop.
    std::vector<CPageView*> views = views_;
    for (CPageView* view : views) {
        if (visit(view, view == activeView_))
            return;
    }
}

bool CCanvasServices::HasUnsavedViews() const
{
    bool unsaved = false;
    ForEachView([&unsaved](CPageView* view, bool) {
        // Returning true stops the walk, so a later unchanged view cannot overwrite the result.
        unsaved = view && view->IsModified();
        return unsaved;
    });
    return unsaved;
}

void CCanvasServices::AddView(CPageView* view)
{
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void CCanvasServices::RemoveView(CPageView* view)
{
    std::erase(views_, view);
    if (activeView_ == view)
        activeView_ = nullptr;
}

void CCanvasServices::SetActiveView(CPageView* view)
{
    AddView(view);
    activeView_ = view;
}
