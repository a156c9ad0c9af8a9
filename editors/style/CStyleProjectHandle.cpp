/*
 * Edits the default font and background of the current project. A setter builds a changed copy,
 * hands it to a save function and passes the outcome to BroadcastToViews, so the project's own
 * records are not edited in place here and a failed write leaves them alone. After a successful
 * save RefreshView runs for the open views. With no bound view or no project, getters return null
 * and setters do nothing.
 */
#include "editors/style/CStyleProjectHandle.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/CCanvasServices.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "store/CProjectModel.h"
#include "store/ProjectSettingSaves.h"

// view_ only tells whether the handle is bound; the project comes from the canvas services, not
// from the view.
CProjectModel* CStyleProjectHandle::Project() const
{
    return view_ ? CanvasServices().GetCurrentProject() : nullptr;
}

const CFontStyle* CStyleProjectHandle::GetFont()
{
    CProjectModel* project = Project();
    return project ? &project->defaultFont : nullptr;
}

// Also null when the project has no body style. The pointer is borrowed from the project.
const CStyleTable* CStyleProjectHandle::GetStyleRecord()
{
    CProjectModel* project = Project();
    return project ? project->bodyStyle.get() : nullptr;
}

void CStyleProjectHandle::SetFont(const CFontStyle* font)
{
    if (IsFontStyleUnset(font)) {
        ResetDefaultFont();
        return;
    }
    CProjectModel* project = Project();
    if (!project)
        return;
    // Working on a copy keeps the project's font unchanged until the save has succeeded.
    CFontStyle updated = project->defaultFont;
    CopyFontStyle(&updated, font);
    ChangeDefaultFont(*project, updated);
}

void CStyleProjectHandle::ResetDefaultFont()
{
    if (CProjectModel* project = Project())
        ChangeDefaultFont(*project, CFontStyle());
}

void CStyleProjectHandle::ChangeDefaultFont(CProjectModel& project, const CFontStyle& updated)
{
    const CFontStyle& current = project.defaultFont;
    // Compared before the save, because current refers into the project and may hold the new font
    // afterwards. Size 12 to 14 gives true; a change that touches neither size nor family gives
    // false.
    const bool changed = updated.size != current.size || updated.family != current.family;
    BroadcastToViews(SaveDefaultFont(project, updated), changed);
}

void CStyleProjectHandle::SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>*)
{
    CProjectModel* project = Project();
    if (!project)
        return;
    std::unique_ptr<CStyleTable> updated;
    if (project->bodyStyle) {
        updated = std::make_unique<CStyleTable>();
        CopyStyleTable(updated.get(), project->bodyStyle.get());
        // The copy leaves the reserved word behind; the file keeps it.
        updated->reservedWord = project->bodyStyle->reservedWord;
    }
    // The default background is written as CSS only: no picture is kept.
    ApplyBackgroundRule(updated, style,
                        [](CStyleTable& target, const CStyleTable& update) { CopyBackground(&target, &update); });
    // The save takes ownership of the copy. A background does not move text, so false asks for no
    // new layout.
    BroadcastToViews(SaveBodyStyle(*project, std::move(updated)), false);
}

void CStyleProjectHandle::BroadcastToViews(SettingSaveOutcome outcome, bool changed)
{
    // A failed write has told the user and left the project as it was, so
    // no page has anything to follow.
    saveFailed_ = outcome != SettingSaveOutcome::Saved;
    if (saveFailed_)
        return;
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
