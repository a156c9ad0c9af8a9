/*
 * Runs one open page of the editor: it turns changes into repaints and title marks, and brings in
 * saved changes to the master page and templates the page uses. A change reaches the canvas
 * directly when one is attached; without one, the area to repaint is kept in fields. Saving a
 * master or template page replaces the project's registered copy and flags the views that show it,
 * and each view rebuilds later in ApplyExternalChanges. The instances_ map holds raw pointers into
 * the element tree and is rebuilt from that tree before it is searched by template name. Draw
 * objects are made on demand, by the painter when there is one.
 */
#include "canvas/CPageView.h"

#include "canvas/ElementDataCalls.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <regex>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageCanvas.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageTemplateDraw.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionCreateAndDelete.h"
#include "model/CActionHideLock.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/HideDelta.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "store/MasterPageEntry.h"

namespace {

// Ids that agree in their first 32 characters share one entry of instances_, which is why each
// entry is a list. A shorter id is used whole.
constexpr std::size_t kInstanceKeyLength = 32;

const wchar_t kSecondContainer[] = L"母版页面中只能拥有一个容器元素！";
const wchar_t kFirstContainerId[] = L"_container01_";

// Searches depth first and returns null when no element is marked. Only the excepted element
// itself is passed over; its children are still searched, so a container nested inside it counts.
const CElemeBaseAttrModel* FindContainer(const CElementList& list, const CElemeBaseAttrModel* except)
{
    for (const CElemeBaseAttrModel* element : list) {
        if (element != except && element->masterContainer != 0)
            return element;
        if (const CElemeBaseAttrModel* found = FindContainer(element->children, except))
            return found;
    }
    return nullptr;
}

std::wstring InstanceKey(const CElemeBaseAttrModel& element)
{
    return element.GetId().substr(0, kInstanceKeyLength);
}

}

// The undo depth is handed over as a callback that reads the configuration on each call, so no
// fixed number is stored here.
CPageView::CPageView()
{
    document_.SetPageData(&ownPageData_);
    document_.GetMasterPageContent().SetPage(this);
    history_.SetOwner(this);
    history_.SetDepthSource([] { return CanvasServices().GetConfig().undoDepth; });
    selection_.SetPageView(this);
    selection_.SetHistory(&history_);
}

bool CPageView::SupportsPartialRedraw() const
{
    return !draw_ || draw_->SupportsPartialRedraw();
}

// The cache is bound to the draw object and the project that are current at the moment of the
// call.
std::unique_ptr<CPagePictures> CPageView::MakePictures()
{
    return std::make_unique<CImageCache>(draw_, CanvasServices().GetCurrentProject());
}

void CPageView::SetPictures(std::unique_ptr<CPagePictures> pictures)
{
    // Every store a page view keeps is one its own MakePictures made.
    imageCache_.reset(static_cast<CImageCache*>(pictures.release()));
}

// Without a canvas the rectangles add up to one bounding area in invalid_. For example, 0..10 and
// 50..60 across leave 0..60 to repaint.
void CPageView::SetModifiedRect(const CIntRect& rect, bool markTitle)
{
    if (CWorkView* canvas = workView_)
        canvas->InvalidatePageRect(rect);
    else
        invalid_ = UnionRects(invalid_, rect);
    if (markTitle)
        MarkTitle();
}

void CPageView::SetModified(bool markTitle)
{
    if (CWorkView* canvas = workView_)
        canvas->InvalidatePage();
    else
        fullRepaint_ = true;
    if (markTitle)
        MarkTitle();
}

// Unlike SetModifiedRect, nothing is remembered without a canvas, because window coordinates only
// have a meaning while a window shows the page.
void CPageView::InvalidateWindowRect(const CIntRect& rect)
{
    if (CWorkView* canvas = workView_)
        canvas->InvalidateWindowRect(rect);
}

void CPageView::BeginLiveEdit(CElemeBaseAttrModel* element)
{
    if (painter_ && element)
        painter_->BeginSnapshotFor(element);
}

// Snapshot mode ends only for the element it was begun for, so a late call for another element
// cannot stop a live edit that is still running.
void CPageView::EndLiveEdit(const CElemeBaseAttrModel* element)
{
    if (painter_ && element && painter_->GetLiveElement() == element)
        painter_->EndSnapshotMode();
}

std::unique_ptr<gfx::Bitmap> CPageView::RenderElementPicture()
{
    return workView_ ? workView_->RenderElementPicture() : nullptr;
}

void CPageView::NotifyPage(NotifyId id)
{
    // Only the ids that carry a view name a page.
    switch (id) {
    case kNotifyLayerShowView: AppServices().Notify<kNotifyLayerShowView>(this); break;
    case kNotifySelectionEmpty: AppServices().Notify<kNotifySelectionEmpty>(this); break;
    case kNotifyFontChanged: AppServices().Notify<kNotifyFontChanged>(this); break;
    case kNotifyViewActivated: AppServices().Notify<kNotifyViewActivated>(this); break;
    default: break;
    }
}

void CPageView::ApplyDataCalls(const std::wstring& ownerKey, CElemeBaseAttrModel& element,
                               const std::map<std::wstring, std::wstring>& row)
{
    ApplyElementDataCalls(ownerKey, element, row, this);
}

void CPageView::ForgetDataClasses(const std::wstring& ownerKey)
{
    GetClassMap().HasClass(ownerKey);
}

// The two notices carry different arguments: an emptied selection names the view, a changed one
// names the last selected element.
void CPageView::NotifySelection(int what)
{
    if (what == kSelectionEmptied) {
        AppServices().Notify<kNotifySelectionEmpty>(this);
        return;
    }
    // Without a selected element there is nothing to show for a change.
    if (what == kSelectionChanged && selection_.GetLast())
        AppServices().Notify<kNotifyElementSelected>(selection_.GetLast());
}

// Marks or unmarks the element as the page's one container. When another container exists the user
// is told, false comes back and neither the element nor the history has been touched.
bool CPageView::SetContainer(CElemeBaseAttrModel& element, bool on)
{
    if (on) {
        if (FindContainer(GetElements(), &element)) {
            AppServices().ShowAlert(kSecondContainer, os::kPromptOk);
            return false;
        }
        // An id the element already has is kept. Otherwise the id remembered from the last
        // unmarking is given back: unmarking _container03_ stores and clears it, and the next
        // element marked without an id receives _container03_ again. An id that does not fit the
        // pattern as a whole stays on the element when it is unmarked.
        if (element.htmlId.empty())
            element.htmlId = rememberedContainerId.empty() ? kFirstContainerId : rememberedContainerId;
    } else if (!element.htmlId.empty() && std::regex_match(element.htmlId, std::wregex(L"_container(\\d+)_"))) {
        rememberedContainerId = element.htmlId;
        element.htmlId.clear();
    }
    // The history entry is added while masterContainer still has its old value.
    history_.AddChangeDataValue(&element, CActionChangeDataValue::Kind::MasterContainer);
    element.masterContainer = on ? 1 : 0;
    AppServices().Notify<kNotifyElementRenamed>(element.elementId);
    MarkTitle();
    return true;
}

void CPageView::ToggleHideLock(bool hide, bool clearSelection)
{
    CElemeBaseAttrModel* last = selection_.GetLast();
    if (!last)
        return;
    // The bounds are read first, because the selection may be cleared before the repaint that
    // needs them.
    CIntRect rect = selection_.GetBounds();
    history_.AddHideLock(selection_.GetList(), hide ? CActionHideLock::kVisibleFlag : CActionHideLock::kLockedFlag);
    ApplyHideLock(*last, hide, rect);
    if (clearSelection)
        selection_.Clear(false);
    SetModifiedRect(rect, true);
}

void CPageView::RefreshFonts(bool relayout)
{
    // The page font and the kind font table are the canvas's copies: they
    // follow the records before any text is measured again.
    if (workView_) {
        workView_->SyncMasterAndFont();
        workView_->GetPainter().RebuildFontTable();
    }
    RefreshElement(relayout, nullptr, true);
}

void CPageView::RefreshPageStyle()
{
    // The canvas draws its own merged copy of the page style.
    if (workView_)
        workView_->SyncMasterAndFont();
    SetModified(true);
}

// A null element stands for the whole page. With an element given, its own text layout is dropped
// in either case, relayout extends this to its descendants, and the repaint covers the selection's
// bounds as they were before the relayout.
void CPageView::RefreshElement(bool relayout, CElemeBaseAttrModel* element, bool markTitle)
{
    contentChanged = 1;
    if (!element) {
        if (relayout) {
            RelayoutTree(nullptr);
            queue_.SetRemeasurePending(true);
        }
        SetModified(markTitle);
        return;
    }
    const CIntRect rect = selection_.GetBounds();
    if (CElementDraw* draw = element->GetDrawObject())
        draw->InvalidateTextLayout();
    if (relayout) {
        RelayoutTree(&element->children);
        queue_.SetRemeasurePending(true);
    }
    SetModifiedRect(rect, markTitle);
}

// Null means the page's top-level list. The recursion passes the address of a child list, which is
// never null, so a leaf ends the walk and does not start it over from the top.
void CPageView::RelayoutTree(CElementList* list)
{
    if (!list)
        list = &GetElements();
    for (CElemeBaseAttrModel* element : *list) {
        if (CPageDraw* draw = CPageDraw::Of(element->GetDrawObject()))
            draw->InvalidateTextLayout();
        RelayoutTree(&element->children);
    }
}

// Brings the project's registered copy of a master or template page in line with what was just
// saved, then flags the views that use it. No view is rebuilt here; the flags wait for that view's
// ApplyExternalChanges.
void CPageView::PropagateSavedPage(const CPageData& saved)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    if (saved.pageType == PageType::Normal || !project)
        return;
    // The key the loader registered the page under; a page outside BIN
    // has none and matches nothing.
    const std::wstring key = CPageLoader::RegistryKeyOf(*project, saved.filePath);
    // Both pointers are set together, so the single check of elements below also covers rows.
    CElementList* elements = nullptr;
    std::map<std::wstring, CRowIdEntry>* rows = nullptr;
    if (saved.pageType == PageType::Master) {
        if (MasterPageEntry* entry = key.empty() ? nullptr : project->FindMasterPage(key)) {
            elements = &entry->elements;
            rows = &entry->rows;
        }
    } else if (CTemplateRecord* record = key.empty() ? nullptr : project->FindTemplate(key)) {
        elements = &record->elements;
        rows = &record->rows;
    }
    if (!elements)
        return;
    // The registry gets clones, so its elements stay separate from the ones being edited in this
    // view. The list object itself stays in place and only its content is replaced; the parent
    // links are then set within the new copies.
    DeleteElementList(elements, false);
    CloneElementList(elements, &GetElements());
    LinkParents(*elements);
    *rows = document_.GetRows().GetEntries();
    const std::wstring& name = saved.name;
    const bool master = saved.pageType == PageType::Master;
    // A master page is matched by name against the one each view shows, a template by its registry
    // key against the instances on the page. Both comparisons ignore case.
    CanvasServices().ForEachView([&](CPageView* view, bool) {
        if (master) {
            const auto& shown = view->GetDocument().GetMasterPageData();
            if (shown && IsSameTextNoCase(shown->name, name))
                view->masterChanged = 1;
        } else if (view->HasTemplateInstanceOf(key)) {
            view->pendingTemplateKey = key;
        }
        return false;
    });
}

// Carries out the rebuilds that PropagateSavedPage flagged and resets each flag once it is
// handled, so a second call without a new save does nothing.
void CPageView::ApplyExternalChanges()
{
    bool applied = false;
    if (masterChanged != 0) {
        contentChanged = 1;
        // The selection is emptied before the master page is loaded again, and the merged content
        // is rebuilt only after the load has finished.
        selection_.Clear(false);
        CPageLoader(this).LoadMasterPage(GetPageData().masterPagePath, nullptr);
        document_.GetMasterPageContent().Rebuild();
        SetModified(true);
        masterChanged = 0;
        applied = true;
    }
    if (!pendingTemplateKey.empty()) {
        // The map holds raw pointers, so it is filled again from the current tree before any of
        // them is followed.
        RefreshTemplateInstances();
        for (const auto& [id, listed] : instances_) {
            for (CElemeBaseAttrModel* instance : listed) {
                if (!IsSameTextNoCase(TemplateNameOf(*instance), pendingTemplateKey))
                    continue;
                ReloadTemplateInstance(*instance);
                applied = true;
            }
        }
        if (applied) {
            contentChanged = 1;
            SetModified(true);
        }
        pendingTemplateKey.clear();
    }
    // Sent last, so that listeners read the selection after all rebuilding is done.
    if (applied)
        NotifySelection(selection_.HasSelection() ? kSelectionChanged : kSelectionEmptied);
}

// Plugins and templates are looked up separately in the project. When the name is not found the
// instance keeps the content it has.
void CPageView::ReloadTemplateInstance(CElemeBaseAttrModel& instance)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    const std::wstring& name = TemplateNameOf(instance);
    CTemplateRecord* found = nullptr;
    if (project)
        found = IsPluginInstance(instance) ? project->FindPlugin(name) : project->FindTemplate(name);
    if (!found)
        return;
    // The cast also gives null when no draw object exists yet. In that case one is requested
    // instead of reloading content.
    if (auto* draw = dynamic_cast<CPageTemplateDraw*>(instance.GetDrawObject())) {
        draw->ReloadContent(found->elements);
        AppServices().Notify<kNotifyElementRecreated>(&instance);
    } else {
        GetDrawObject(instance);
    }
}

void CPageView::SetOutlineStyle(const CConfigColors::Argb& colour, int dash)
{
    if (draw_)
        draw_->SetStylePen(colour.a, colour.r, colour.g, colour.b, dash);
}

// The element's top left corner alone decides which container takes it. False means no container
// was found there and the element was not attached.
bool CPageView::InsertIntoContainer(CElemeBaseAttrModel& element, bool reset)
{
    if (reset)
        element.ResetLocalRect();
    return InsertIntoList(GetElements(), element, element.GetLeft(), element.GetTop());
}

// Finds the deepest fitting container at the point and attaches the element to it. The list is
// walked from its end, so of two overlapping candidates the later one wins. The point is passed
// down unchanged, so every level compares in the same coordinates.
bool CPageView::InsertIntoList(CElementList& list, CElemeBaseAttrModel& element, int x, int y)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CElemeBaseAttrModel* candidate = *it;
        const bool instance = candidate->kind == ElemeKind::Template;
        // Skipping the element itself skips its whole subtree too, so it can never become its own
        // descendant.
        if (candidate == &element || (!instance && !candidate->CanHoldChildren(true)) || !candidate->TakesIn(element))
            continue;
        // The right and bottom edges are outside: with left 100 and right 200, x = 100 is in and x
        // = 200 is not.
        const CIntRect area = candidate->GetLocalRect(true);
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
            continue;
        if (instance) {
            // An instance takes elements only into its slots, in order.
            for (CElemeBaseAttrModel* slot : candidate->children) {
                if (InsertIntoList(slot->children, element, x, y))
                    return true;
            }
            continue;
        }
        if (InsertIntoList(candidate->children, element, x, y))
            return true;
        // The area tested above only opens the way to the children. To take the element itself,
        // the candidate must also have the point on its own box. A candidate without a draw object
        // counts as selectable.
        const bool onBox = x >= candidate->GetLeft() && x < candidate->GetRight() && y >= candidate->GetTop() &&
                           y < candidate->GetBottom();
        CElementDraw* draw = candidate->GetDrawObject();
        if (onBox && (!draw || draw->IsSelectable())) {
            element.AttachToParent(candidate);
            CElemeLayoutCalc(this).QueueRelayout(&element, true, 1);
            return true;
        }
    }
    return false;
}

// Registering the same element twice has no effect, and null or any other kind of element is
// ignored, so callers can pass whatever they meet in the tree.
void CPageView::RegisterTemplateInstance(CElemeBaseAttrModel* element)
{
    if (!element || element->kind != ElemeKind::Template)
        return;
    CElementList& listed = instances_[InstanceKey(*element)];
    if (std::find(listed.begin(), listed.end(), element) == listed.end())
        listed.push_back(element);
}

void CPageView::RefreshTemplateInstances()
{
    instances_.clear();
    RegisterInstancesIn(GetElements());
}

// Descends into the children of instances as well, so instances nested in slots or in template
// copies are found.
void CPageView::RegisterInstancesIn(const CElementList& elements)
{
    for (CElemeBaseAttrModel* element : elements) {
        RegisterTemplateInstance(element);
        RegisterInstancesIn(element->children);
    }
}

// Rebuilds instances_ as a side effect, so it must not be called while that map is being iterated.
bool CPageView::HasTemplateInstanceOf(const std::wstring& templateKey)
{
    RefreshTemplateInstances();
    for (const auto& [id, listed] : instances_)
        for (const CElemeBaseAttrModel* instance : listed)
            if (IsSameTextNoCase(TemplateNameOf(*instance), templateKey))
                return true;
    return false;
}

// Removing the last instance under a key drops the key too, so no empty list stays in the map.
// Among several, the full id picks the one to remove, since the shared key cannot tell them apart.
void CPageView::UnregisterTemplateInstance(CElemeBaseAttrModel* element)
{
    if (!element || element->kind != ElemeKind::Template)
        return;
    const auto found = instances_.find(InstanceKey(*element));
    if (found == instances_.end())
        return;
    CElementList& listed = found->second;
    if (listed.size() == 1) {
        instances_.erase(found);
        return;
    }
    const auto same = std::find_if(listed.begin(), listed.end(), [element](const CElemeBaseAttrModel* other) {
        return IsSameTextNoCase(other->GetId(), element->GetId());
    });
    if (same != listed.end())
        listed.erase(same);
}

// Returns the existing draw object or makes one. The element owns it; the returned pointer is only
// borrowed.
CPageDraw* CPageView::GetDrawObject(CElemeBaseAttrModel& element)
{
    if (CElementDraw* draw = element.GetDrawObject())
        return CPageDraw::Of(draw);
    if (painter_)
        return painter_->EnsureDrawObject(element);
    // Without a painter the new object is filled by hand from the model: bounds, offset in the
    // parent, input type, view and text.
    std::unique_ptr<CPageDraw> draw = CPageCanvas::MakeDrawObject(element.kind, &CanvasServices().GetConfig().colors);
    const CIntRect& rect = element.outerRect;
    draw->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
    draw->offsetX = element.offsetInParent.x;
    draw->offsetY = element.offsetInParent.y;
    draw->inputType = element.inputType;
    draw->pageView = this;
    draw->SetText(element.text);
    // The raw pointer is taken before the move, which leaves draw empty.
    CPageDraw* made = draw.get();
    element.SetDrawObject(std::move(draw));
    return made;
}

// The counter grows with every call, while the star is added only once: "a" becomes "a*" and then
// stays so.
void CPageView::MarkTitle()
{
    ++changeCount_;
    // Every change of the page passes here: the panes re-read what changed.
    if (CWorkView* canvas = workView_)
        canvas->SchedulePanelRefresh();
    if (GetTitle().find(L'*') == std::wstring::npos)
        SetTitle(GetTitle() + L"*");
}

