/*
 * Edits one font entry in a map that belongs to a page or to the project. SetPublicFont and
 * SetFontKey must both have run, and a view must be bound, before SetFont or DeletePublicFont has
 * any effect. Both go through StoreInMap, which changes a page map in memory and sends a shared
 * one through the project save. shared_ and normal_ then decide who is refreshed: the open views
 * for a shared map, the bound page for a page map in the normal state.
 */
#include "editors/style/CStylePublicFontHandle.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/CCanvasServices.h"
#include "editors/style/StyleRecordRule.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "store/CProjectModel.h"
#include "store/ProjectSettingSaves.h"

CStylePublicFontHandle::CStylePublicFontHandle() = default;

CStylePublicFontHandle::~CStylePublicFontHandle() = default;

void CStylePublicFontHandle::SetPublicFont(const CFontStyle* font, int normalState, int shared)
{
    // The handle keeps its own copy, so later edits do not touch the caller's font.
    edited_ = font ? std::make_unique<CFontStyle>(*font) : nullptr;
    normal_ = normalState;
    shared_ = shared;
}

void CStylePublicFontHandle::SetFontKey(int key, FontMap* map)
{
    key_ = key;
    // The map is borrowed and edited through this pointer, so it must outlive the handle's use of
    // it.
    map_ = map;
}

const CFontStyle* CStylePublicFontHandle::GetFont()
{
    return edited_.get();
}

bool CStylePublicFontHandle::HasChanged(const std::wstring& oldName, int oldSize) const
{
    // Having no font of its own counts as changed, whatever the old name and size were.
    return !edited_ || edited_->size != oldSize || edited_->family != oldName;
}

void CStylePublicFontHandle::SetFont(const CFontStyle* font)
{
    if (!view_ || !map_)
        return;
    // Recorded while the old font still stands under the key; after StoreInMap it would be gone.
    if (IsUndoable())
        view_->GetHistory().AddElemeFont(key_, map_);
    int oldSize = 0;
    // The page's effective font: the tag fonts inherit from it.
    const std::wstring oldName = CStyleHandle::GetFontNameSize(&oldSize);
    // Kept so that a failed project save can put the edited font back in step with the map.
    std::unique_ptr<CFontStyle> previous = edited_ ? std::make_unique<CFontStyle>(*edited_) : nullptr;
    CreateCopyDrop(edited_, font, IsFontStyleUnset(font),
                   [](CFontStyle& target, const CFontStyle& update) { CopyFontStyle(&target, &update); });
    // An all-unset update has emptied edited_ by now, so null is passed and the key is removed
    // from the map.
    if (!StoreInMap(edited_.get())) {
        edited_ = std::move(previous);
        return;
    }
    if (shared_) {
        // A shared hover font repaints no view, but the title is still marked.
        if (normal_)
            RefreshAllViews(HasChanged(oldName, oldSize));
        view_->MarkTitle();
    } else if (normal_) {
        RefreshBoundPage(oldName, oldSize);
    }
}

void CStylePublicFontHandle::DeletePublicFont()
{
    // A key without an entry leaves early, so no undo step is recorded for a deletion that changes
    // nothing.
    if (!view_ || !map_ || map_->find(key_) == map_->end())
        return;
    if (IsUndoable())
        view_->GetHistory().AddElemeFont(key_, map_);
    // A deleted shared style is gone from the project file too.
    if (!StoreInMap(nullptr))
        return;
    int oldSize = 0;
    const std::wstring oldName = CStyleHandle::GetFontNameSize(&oldSize);
    if (shared_)
        RefreshAllViews(HasChanged(oldName, oldSize));
    else if (normal_)
        RefreshBoundPage(oldName, oldSize);
}

bool CStylePublicFontHandle::StoreInMap(const CFontStyle* font)
{
    CProjectModel* project = shared_ ? CanvasServices().GetCurrentProject() : nullptr;
    // Reached for a page map, and for a shared map while no project is current; the change then
    // stays in memory and cannot fail.
    if (!project) {
        // emplace does not overwrite an existing key, so the old entry has to go first.
        map_->erase(key_);
        if (font)
            map_->emplace(key_, *font);
        return true;
    }
    // A shared map lives in the project file: the map keeps its old font
    // when the file cannot be written, and the writer has told the user.
    const std::optional<CFontStyle> stored = font ? std::optional<CFontStyle>(*font) : std::nullopt;
    saveFailed_ = SaveSharedFont(*project, *map_, key_, stored) != SettingSaveOutcome::Saved;
    return !saveFailed_;
}

void CStylePublicFontHandle::RefreshAllViews(bool changed)
{
    CanvasServices().ForEachView([&](CPageView* view, bool active) {
        RefreshView(changed, view, active);
        return false;
    });
}

void CStylePublicFontHandle::RefreshBoundPage(const std::wstring& oldName, int oldSize)
{
    view_->contentChanged = 1;
    // The painter's font table is rebuilt before the change is applied, so that drawing does not
    // use the old fonts.
    if (CWorkView* canvas = GetWorkView())
        canvas->GetPainter().RebuildFontTable();
    CStyleHandle::ApplyFontChange(oldName, oldSize);
}

void CStylePublicFontHandle::RefreshView(bool changed, CPageView* view, bool active)
{
    if (!view)
        return;
    view->GetHistory().Clear();
    if (CWorkView* canvas = view->GetWorkView())
        canvas->GetPainter().RebuildFontTable();
    if (changed)
        view->RefreshElement(true, nullptr, false);
    // The shared fonts live in the project file, not in the page.
    if (active)
        view->SetModified(false);
}
