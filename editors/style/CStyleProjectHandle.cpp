#include "editors/style/CStyleProjectHandle.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/CCanvasServices.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "store/CProjectModel.h"

CProjectModel* CStyleProjectHandle::Project() const
{
    return view_ ? CanvasServices().GetCurrentProject() : nullptr;
}

const CFontStyle* CStyleProjectHandle::GetFont()
{
    CProjectModel* project = Project();
    return project ? &project->defaultFont : nullptr;
}

const CStyleTable* CStyleProjectHandle::GetStyleRecord()
{
    CProjectModel* project = Project();
    return project ? project->bodyStyle.get() : nullptr;
}

void CStyleProjectHandle::SetFont(const CFontStyle* font)
{
    CProjectModel* project = Project();
    if (!project)
        return;
    CFontStyle& current = project->defaultFont;
    const int oldSize = current.size;
    const std::wstring oldName = current.family;
    if (IsFontStyleUnset(font))
        ResetDefaultFont();
    else
        CopyFontStyle(&current, font);
    BroadcastToViews(current.size != oldSize || current.family != oldName);
}

void CStyleProjectHandle::SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>*)
{
    CProjectModel* project = Project();
    if (!project)
        return;
    // The default background is written as CSS only: no picture is kept.
    ApplyBackgroundRule(project->bodyStyle, style,
                        [](CStyleTable& target, const CStyleTable& update) { CopyBackground(&target, &update); });
    BroadcastToViews(false);
}

void CStyleProjectHandle::ResetDefaultFont()
{
    if (CProjectModel* project = Project())
        project->defaultFont = CFontStyle();
}

void CStyleProjectHandle::BroadcastToViews(bool changed)
{
    CProjectModel* project = Project();
    if (!project)
        return;
    // The file is written before any page refreshes from it.
    saveFailed_ = !project->Save();
    CanvasServices().ForEachView([&](CPageView* view, bool active) {
        RefreshView(changed, view, active);
        return false;
    });
}

void CStyleProjectHandle::RefreshView(bool changed, CPageView* view, bool active)
{
    if (!view)
        return;
    // Recorded steps would undo against the old default.
    view->GetHistory().Clear();
    if (CWorkView* canvas = view->GetWorkView())
        canvas->SyncMasterAndFont();
    view->RefreshElement(changed, nullptr, active);
}
