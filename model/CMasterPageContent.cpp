/*
 * Clones a master page's elements into the page's list and puts the page's own content holders in
 * the places of the cloned containers. Attach drops the former clones and notes the new container
 * clones in containerClones_; Rebuild uses up that list once, matching holders to containers by
 * HTML id. A matched holder is refreshed, a missing one is made, and one left over moves to
 * parked_. Holders belong to holders_ or parked_ even while they stand in the tree, so they must
 * be unlinked before the tree around them is deleted.
 */
#include "model/CMasterPageContent.h"

#include <algorithm>
#include <iterator>

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/CPageSide.h"
#include "model/CTChangeInfo.h"
#include "model/CTEventQueue.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TemplateFields.h"

namespace {

// The holder's key: the HTML id of the master container it fills.
std::wstring& MirrorKeyOf(CElemeBaseAttrModel& e) { return e.text4; }

// Master clones are drawn on the canvas only; the master page writes them.
void MarkDesignOnly(CElemeBaseAttrModel& e) { e.word18 = 1; }
void SetWrittenToSite(CElemeBaseAttrModel& e, bool on) { e.word19 = on ? 1 : 0; }

// A holder is the page's own, fixed in place and keyed by its container.
// The key lives in the mirror key only, so a page saves the same bytes
// whether its holders were made or refilled.
void MakeHolderOf(CElemeBaseAttrModel& holder, const CElemeBaseAttrModel& container)
{
    // The attributes were just copied from a clone that carries both marks. Detach deletes
    // top-level elements by masterCopy, so a holder must not keep it.
    holder.masterCopy = 0;
    holder.word18 = 0;
    MirrorKeyOf(holder) = container.htmlId;
    holder.htmlId.clear();
    holder.movable = 0;
}

}

CMasterPageContent::~CMasterPageContent()
{
    for (auto& [key, holder] : parked_)
        DeleteElement(holder);
    DeleteElementList(&holders_, false);
    for (CElemeBaseAttrModel* clone : containerClones_)
        DeleteElement(clone);
}

void CMasterPageContent::Attach(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                                const CFontStyle* projectFont)
{
    if (!master)
        return;
    // Detach resets masterData_, so it has to run before the new master is stored.
    Detach();
    masterData_ = std::move(master);
    // Set even when the master has no elements: Rebuild must still run then, to park the holders.
    mergePending_ = true;
    if (masterElements.empty() || !pageElements_)
        return;
    CloneTree(masterElements, *pageElements_, nullptr);
    UpdateFont(projectFont ? *projectFont : CFontStyle());
}

void CMasterPageContent::AttachAndRebuild(std::shared_ptr<CPageData> master, const CElementList& masterElements,
                                          const CFontStyle* projectFont)
{
    Attach(std::move(master), masterElements, projectFont);
    Rebuild();
}

void CMasterPageContent::TakeHolders(CElementList& content)
{
    DeleteElementList(&holders_, false);
    // The nodes move over, so the caller's list ends empty and ownership passes to holders_. They
    // reach the tree only through a Rebuild that is still pending.
    holders_.splice(holders_.end(), content);
}

void CMasterPageContent::Detach()
{
    masterData_.reset();
    for (CElemeBaseAttrModel* holder : holders_) {
        holder->SyncFromDrawObject();
        holder->SetDrawObject(nullptr);
        // Deleting a clone takes its subtree along, so a holder left among a clone's children
        // would die with it.
        if (holder->parent)
            holder->parent->children.remove(holder);
        else if (pageElements_)
            pageElements_->remove(holder);
        holder->parent = nullptr;
    }
    for (CElemeBaseAttrModel* clone : containerClones_)
        DeleteElement(clone);
    containerClones_.clear();
    if (!pageElements_)
        return;
    // Only the clones go: the page's own elements never die with a master.
    for (auto it = pageElements_->begin(); it != pageElements_->end();) {
        if ((*it)->masterCopy != 0) {
            CElemeBaseAttrModel* clone = *it;
            it = pageElements_->erase(it);
            DeleteElement(clone);
        } else {
            ++it;
        }
    }
}

CElementList CMasterPageContent::GetSavedHolders() const
{
    CElementList saved = holders_;
    for (const auto& [key, holder] : parked_)
        saved.push_back(holder);
    return saved;
}

void CMasterPageContent::UpdateFont(const CFontStyle& projectFont)
{
    if (!masterData_)
        return;
    // font_ is a merged result, so a later change of the project font shows only after another
    // call.
    font_ = MergeFontStyle(projectFont, masterData_->font.get());
}

void CMasterPageContent::CloneTree(const CElementList& source, CElementList& destination,
                                   CElemeBaseAttrModel* parent)
{
    for (const CElemeBaseAttrModel* original : source) {
        auto clone = std::make_unique<CElemeBaseAttrModel>();
        CopyElementAttrs(clone.get(), original, false);
        // The master's pictures are shown as loaded, not read again.
        clone->imageHolder = original->imageHolder;
        clone->shadowImageHolder = original->shadowImageHolder;
        clone->masterCopy = 1;
        MarkDesignOnly(*clone);
        // No setting asks for master clones in the written site.
        SetWrittenToSite(*clone, false);
        if (parent)
            clone->SetParent(parent);
        CElemeBaseAttrModel* placed = clone.release();
        destination.push_back(placed);
        // A container's children are not cloned, because a holder with the page's content will
        // stand there; a template's children are left out too.
        if (IsContainer(*original))
            containerClones_.push_back(placed);
        else if (!original->children.empty() && original->kind != ElemeKind::Template)
            CloneTree(original->children, placed->children, placed);
    }
}

CElementList& CMasterPageContent::ListOf(const CElemeBaseAttrModel& element)
{
    return element.parent ? element.parent->children : *pageElements_;
}

void CMasterPageContent::Rebuild()
{
    if (!masterData_ || !pageElements_ || !mergePending_)
        return;
    // Cleared at once: containerClones_ is used up below, and a second pass would find no
    // containers and park the holders.
    mergePending_ = false;
    std::map<std::wstring, CElemeBaseAttrModel*> waiting;
    for (CElemeBaseAttrModel* holder : holders_)
        waiting.emplace(MirrorKeyOf(*holder), holder);
    for (auto& [key, holder] : parked_) {
        // A holder already in holders_ wins over a parked one with the same key, which then stays
        // parked.
        if (waiting.emplace(key, holder).second)
            holders_.push_back(holder);
    }
    // Parked holders now in the list are owned by it.
    for (const auto& [key, holder] : waiting)
        if (auto found = parked_.find(key); found != parked_.end() && found->second == holder)
            parked_.erase(found);

    auto insertAt = holders_.begin();
    bool placedAny = false;
    for (CElemeBaseAttrModel* container : containerClones_) {
        const std::wstring key = container->htmlId;
        CElemeBaseAttrModel* holder = nullptr;
        if (auto found = waiting.find(key); found != waiting.end()) {
            holder = found->second;
            // Taken out, so that what remains in waiting after the loop has no container. A second
            // container with the same id finds no entry and gets a new holder.
            waiting.erase(found);
            FillFromContainer(*holder, *container);
            // A new holder goes right behind the holder of the container before it: with holders
            // A, B and containers A, C, B, the list becomes A, C, B.
            insertAt = std::next(std::find(holders_.begin(), holders_.end(), holder));
        } else {
            holder = MakeHolder(*container);
            insertAt = std::next(holders_.insert(placedAny ? insertAt : holders_.end(), holder));
        }
        placedAny = true;
        // The container must be out of the tree before it is deleted, and the relayout is posted
        // once the holder stands in its place.
        PutInPlaceOf(*holder, *container);
        DeleteElement(container);
        PostRelayout(*holder);
    }
    containerClones_.clear();
    for (const auto& [key, holder] : waiting) {
        // Ownership moves from holders_ to parked_; a holder left in both would be deleted twice.
        holders_.remove(holder);
        Park(holder);
    }
    Announce();
}

void CMasterPageContent::FillFromContainer(CElemeBaseAttrModel& holder, const CElemeBaseAttrModel& container)
{
    // The container clone's word19 is 0 and the copy would put it over the holder's own value, so
    // that value is carried across.
    const std::int32_t written = holder.word19;
    CopyElementAttrs(&holder, &container, true);
    holder.word19 = written;
    MakeHolderOf(holder, container);
}

CElemeBaseAttrModel* CMasterPageContent::MakeHolder(const CElemeBaseAttrModel& container)
{
    auto holder = std::make_unique<CElemeBaseAttrModel>();
    CopyElementAttrs(holder.get(), &container, false);
    SetWrittenToSite(*holder, true);
    MakeHolderOf(*holder, container);
    return holder.release();
}

void CMasterPageContent::PutInPlaceOf(CElemeBaseAttrModel& holder, CElemeBaseAttrModel& container)
{
    holder.parent = container.parent;
    holder.parentId = container.parentId;
    // ListOf reads container.parent, so the list is looked up before the parent is cleared.
    CElementList& list = ListOf(container);
    list.Replace(&container, &holder);
    container.parent = nullptr;
}

void CMasterPageContent::PostRelayout(CElemeBaseAttrModel& holder)
{
    if (!view_ || holder.children.empty())
        return;
    if (!holder.IsWidthMin() && !holder.IsHeightAuto())
        return;
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::Relayout;
    view_->GetQueue().PostWidthChange(holder.children.front(), std::move(info));
}

void CMasterPageContent::Park(CElemeBaseAttrModel* holder)
{
    const std::wstring& key = MirrorKeyOf(*holder);
    auto [slot, added] = parked_.emplace(key, holder);
    // The newcomer wins: if one holder with key "main" is already parked and another with that key
    // loses its container, parking the second deletes the first.
    if (!added && slot->second != holder) {
        DeleteElement(slot->second);
        slot->second = holder;
    }
}

void CMasterPageContent::Announce()
{
    if (AppServices().IsBuildRunning())
        return;
    // The vector lives only for this call; the elements stay owned by holders_.
    std::vector<CElemeBaseAttrModel*> holders(holders_.begin(), holders_.end());
    AppServices().Notify<kNotifyInputChildrenRebuilt>(&holders);
}
