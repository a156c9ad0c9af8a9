/*
 * Builds the content of a template instance by copying the template's elements and keeps the
 * user's slots across rebuilds. LoadTemplate finds the record and BuildContent copies its tree,
 * hangs the root's children under the instance, adopts the root's look, merges the slots and
 * matches the sizes; ReloadContent drops the copies and builds again. The copies belong to
 * content_ and the slots to the instance's slot list, yet both hang in the same child lists, so
 * slots must be taken out before copies are deleted. A template that is not found or would contain
 * itself is replaced by a text.
 */
#include "canvas/CPageTemplateDraw.h"

#include <map>
#include <set>

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFunCallRecord.h"
#include "model/CPageData.h"
#include "model/CTChangeInfo.h"
#include "model/CTEventQueue.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

namespace {

// The instance's flag word bit for a template root of shrink-to-fit width.
constexpr std::int32_t kRootWidthMinBit = 2;

// An unset length counts as 0 and a fraction is cut off, so 1.5 gives 1.
int PixelsOf(const CUnitValue& value) { return value.IsUnset() ? 0 : static_cast<int>(value.pixel); }

int PaddingLeft(const CElemeBaseAttrModel& e) { return e.padding ? PixelsOf(e.padding->left) : 0; }
int PaddingTop(const CElemeBaseAttrModel& e) { return e.padding ? PixelsOf(e.padding->top) : 0; }

int BorderLeft(const CElemeBaseAttrModel& e)
{
    const CStyleTable* style = e.GetStyleTable();
    return style ? PixelsOf(style->border.left.width) : 0;
}

int BorderTop(const CElemeBaseAttrModel& e)
{
    const CStyleTable* style = e.GetStyleTable();
    return style ? PixelsOf(style->border.top.width) : 0;
}

// One side with a width of its own is enough; AdoptRoot then leaves the instance's whole border
// alone.
bool HasOwnBorder(const CStyleTable& style)
{
    const CBorderStyle& b = style.border;
    return !b.left.width.IsUnset() || !b.top.width.IsUnset() || !b.right.width.IsUnset() ||
           !b.bottom.width.IsUnset();
}

// Takes the pointer out of the list without deleting the element. The cast is needed only because
// the list stores non-const pointers.
void RemoveFromList(CElementList& list, const CElemeBaseAttrModel* element)
{
    list.remove(const_cast<CElemeBaseAttrModel*>(element));
}

}

CPageTemplateDraw::CPageTemplateDraw(CPageView* view, const CConfigColors* overlayOptions)
    : CPageDivDraw(overlayOptions)
{
    pageView = view;
}

CPageTemplateDraw::~CPageTemplateDraw()
{
    // Slots may sit inside the copied tree: take them out before the copies
    // go, so each element is deleted once.
    DropContent(true);
    DeleteElementList(slotList_, false);
    // The list still points to copies and slots that have just been deleted, so it is emptied as
    // well.
    if (instance_)
        instance_->children.clear();
}

void CPageTemplateDraw::Paint()
{
    if (!missing_) {
        CPageDivDraw::Paint();
        return;
    }
    // The missing-template text shows through this object only: the
    // element keeps its text and style, so saving changes nothing.
    CStyleTable* const ownStyle = styleTable;
    // Set aside along with the style, so the notice is drawn without the element's shadow.
    // Whatever is replaced for this paint must be put back before returning.
    std::shared_ptr<CD2DImageHolder> ownShadow = std::move(shadowImage);
    const std::wstring ownText = text;
    styleTable = nullptr;
    SetText(kMissingText);
    // The cached layout belongs to the previous text, so it is dropped after each of the two text
    // changes.
    InvalidateTextLayout();
    CPageDivDraw::Paint();
    SetText(ownText);
    InvalidateTextLayout();
    styleTable = ownStyle;
    shadowImage = std::move(ownShadow);
}

void CPageTemplateDraw::ShowMissing()
{
    missing_ = true;
    InvalidateTextLayout();
}

// The instances enclosing this one are the templates being built around it:
// meeting the same template there means it would contain itself.
bool CPageTemplateDraw::IsOnBuildChain(const std::wstring& name, bool plugin) const
{
    // The search starts at the parent, since the instance itself would always match. If A contains
    // B and B contains A, the inner A finds the outer one and the building stops there. A plugin
    // and a template of the same name do not count as the same.
    for (const CElemeBaseAttrModel* outer = instance_->parent; outer; outer = outer->parent) {
        if (outer->kind == ElemeKind::Template && IsPluginInstance(*outer) == plugin &&
            IsSameTextNoCase(TemplateNameOf(*outer), name))
            return true;
    }
    return false;
}

void CPageTemplateDraw::LoadTemplate(const std::wstring& name, CElemeBaseAttrModel* instance)
{
    if (name.empty() || !instance)
        return;
    // Both are stored before the lookup, because ReloadContent needs them even if no template is
    // found now.
    templateName_ = name;
    instance_ = instance;
    CProjectModel* project = CanvasServices().GetCurrentProject();
    const bool plugin = IsPluginInstance(*instance);
    CTemplateRecord* found = nullptr;
    if (project)
        found = plugin ? project->FindPlugin(name) : project->FindTemplate(name);
    if (!found || IsOnBuildChain(name, plugin)) {
        ShowMissing();
        return;
    }
    missing_ = false;
    instance->layerName = found->name.empty() ? name : found->name;
    MakeDataList(*found);
    // Has to be set before BuildContent, which reads and changes the slots through this pointer.
    slotList_ = &instance->instanceContent;
    BuildContent(found->elements);
    const std::int32_t version = found->pageData ? found->pageData->contentVersion : 0;
    // The notice goes out only when the content version differs from the one this instance last
    // saw, so loading an unchanged template again stays quiet. A record without page data counts
    // as version 0.
    if (SeenTemplateVersion(*instance) != version) {
        CanvasServices().Notify<kNotifyElementRecreated>(instance);
        SeenTemplateVersion(*instance) = version;
    }
}

CElemeBaseAttrModel* CPageTemplateDraw::RootCopy() const
{
    return content_ && !content_->empty() ? content_->front() : nullptr;
}

void CPageTemplateDraw::BuildContent(const CElementList& templateElements)
{
    content_ = std::make_unique<CElementList>();
    // An empty template stops here with an empty content list. The slots are not merged, so the
    // existing ones stay in their list.
    if (templateElements.empty())
        return;
    const CElemeBaseAttrModel& source = *templateElements.front();
    // The root's children will sit inside the instance, whose padding and border may differ from
    // the root's. Instance padding 10 and border 1 against 4 and 0 in the template give (10 - 4) +
    // (1 - 0) = 7. An axis on which the template root does not keep its own size gets no shift.
    int dx = 0;
    int dy = 0;
    if (KeepsOwnWidth(source))
        dx = (PaddingLeft(*instance_) - PaddingLeft(source)) + (BorderLeft(*instance_) - BorderLeft(source));
    if (KeepsOwnHeight(source))
        dy = (PaddingTop(*instance_) - PaddingTop(source)) + (BorderTop(*instance_) - BorderTop(source));
    CopyTree(templateElements, *content_, nullptr, dx, dy);
    CElemeBaseAttrModel* root = RootCopy();
    instance_->widthResizable = root->widthResizable;
    instance_->heightResizable = root->heightResizable;
    // The children also stay in the root copy's list, through which DropContent later deletes
    // them. The instance holds a second reference, so replacing a child means updating both lists.
    for (CElemeBaseAttrModel* child : root->children) {
        child->parent = instance_;
        child->parentId = instance_->elementId;
        instance_->children.push_back(child);
    }
    AdoptRoot(*root);
    // The slots must be in place before SyncSize, which posts layout changes for their content.
    MergeSlots();
    SyncSize(*root);
    // Comes after the merge, because only then does masterCopy tell the template's copies from the
    // user's slots; before it, the slots' places still hold copies.
    if (!instance_->dataValues.empty())
        ApplyTestData(instance_->children);
}

void CPageTemplateDraw::ApplyTestData(const CElementList& elements)
{
    for (CElemeBaseAttrModel* element : elements) {
        // The slots and what the user put in them are not the template's.
        if (element->masterCopy == 0)
            continue;
        if (pageView)
            pageView->ApplyDataCalls(instance_->GetId(), *element, instance_->dataValues);
        ApplyTestData(element->children);
    }
}

// The template page's global fields are the data fields its instances
// carry. A binding the user gave the instance (one that names a table) is
// kept; only the record made from the template is made again.
void CPageTemplateDraw::MakeDataList(const CTemplateRecord& found)
{
    if (instance_->dataBinding && !instance_->dataBinding->script.tableId.empty())
        return;
    // The old record goes even when the template no longer has any global fields, so no outdated
    // columns remain.
    instance_->dataBinding.reset();
    if (!found.pageData || found.pageData->globalFields.empty())
        return;
    auto binding = std::make_unique<CDataSourceBinding>();
    binding->mode = BindingMode::Single;
    std::set<std::wstring> seen;
    const std::vector<std::wstring>& fields = found.pageData->globalFields;
    // Read from the back, so the last of several names that differ only in case is kept and the
    // columns come out in reverse. The fields Name, Age, name give name, Age.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        if (seen.insert(LowerCaseAZ(*field)).second)
            binding->script.columns.push_back(*field);
    }
    instance_->dataBinding = std::move(binding);
}

void CPageTemplateDraw::CopyTree(const CElementList& source, CElementList& destination,
    CElemeBaseAttrModel* copyParent, int dx, int dy)
{
    for (const CElemeBaseAttrModel* from : source) {
        CElemeBaseAttrModel* copy = AdoptElement(std::make_unique<CElemeBaseAttrModel>(), destination);
        CopyElementAttrs(copy, from, true);
        // The data calls show the instance's test data in the copy.
        if (from->calls)
            copy->calls = std::make_unique<CFunCallRecord>(*from->calls);
        copy->masterCopy = 1;
        // A container keeps the template's id: the instance's slot is found
        // by it on reload, and the page writer fills the container by it.
        copy->elementId = IsContainer(*from) ? from->elementId : NewGuidId();
        copy->defaultBorder = instance_->defaultBorder;
        // An instance inside the template keeps naming its own template.
        if (copy->kind != ElemeKind::Template) {
            TemplateNameOf(*copy) = TemplateNameOf(*instance_);
            copy->componentInstance = instance_->componentInstance;
        }
        const int width = from->GetWidth();
        const int height = from->GetHeight();
        // A top-level copy starts at the instance's corner. Further down, a copy is placed from
        // its copied parent, so parents must be finished before their children: a parent at 200,
        // an offset of 15 and dx = 7 give 222.
        int left = instance_->GetLeft();
        int top = instance_->GetTop();
        if (copyParent) {
            left = copyParent->GetLeft() + static_cast<int>(from->GetOffsetInParent().x) + dx;
            top = copyParent->GetTop() + static_cast<int>(from->GetOffsetInParent().y) + dy;
        }
        copy->SetRect(left, top, left + width, top + height);
        // The root copy gets no parent link and registers no images, since its children are shown
        // under the instance and its look is handed over by AdoptRoot.
        if (copyParent) {
            RegisterCopyImages(*copy);
            copy->parent = copyParent;
            copy->parentId = copyParent->elementId;
            copy->offsetInParent = {from->GetOffsetInParent().x + dx, from->GetOffsetInParent().y + dy};
        }
        copy->page = instance_->page;
        // Containers are collected in tree order, parents first. MergeSlots swaps each of them for
        // a real slot and uses this order to place new ones.
        if (IsContainer(*copy))
            newSlots_.push_back(copy);
        CopyTree(from->children, copy->children, copy, dx, dy);
        // Needs the parent link set above, because a parent sized by its content matters as well.
        AllowTextChangesFor(*copy);
    }
}

void CPageTemplateDraw::RegisterCopyImages(CElemeBaseAttrModel& element)
{
    // Notes the cache keys of the copies' pictures so that ReleaseImages can remove them later. A
    // shadow is kept under # plus the element id, an image element under the bare id. A background
    // is noted only when its style holds no image yet.
    CImageCache* cache = pageView ? pageView->GetPictures() : nullptr;
    const CStyleTable* style = element.GetStyleTable();
    if (style && style->shadow && cache) {
        element.shadowImageHolder = cache->GetShadowImage(&element, true);
        imageKeys_.push_back(L"#" + element.elementId);
    }
    if (style && !style->backgroundImage.empty() && !style->backgroundHolder)
        imageKeys_.push_back(style->backgroundImageId);
    if (element.kind == ElemeKind::Image)
        imageKeys_.push_back(element.elementId);
}

void CPageTemplateDraw::AdoptRoot(CElemeBaseAttrModel& root)
{
    // The root's font replaces the instance's whenever the root has one, whereas border,
    // background, text and padding are taken only where the instance has none of its own.
    if (const CFontStyle* rootFont = root.GetFont()) {
        auto font = std::make_unique<CFontStyle>();
        CopyFontStyle(font.get(), rootFont);
        instance_->SetFont(std::move(font));
    }
    if (const CStyleTable* rootStyle = root.GetStyleTable()) {
        CStyleTable* own = instance_->GetStyleTable(false);
        if (!own) {
            // The instance needs a table of its own, because the root's goes away with the copies
            // at the next reload.
            auto style = std::make_unique<CStyleTable>();
            CopyStyleTable(style.get(), rootStyle);
            instance_->SetStyleTable(std::move(style));
        } else {
            if (!HasOwnBorder(*own))
                CopyBorderStyle(&own->border, &rootStyle->border);
            // Colour and picture are treated as one background: if the instance has either,
            // neither comes from the root.
            if (!own->backgroundColor.IsSet() && own->backgroundImage.empty())
                CopyBackground(own, rootStyle);
        }
    }
    if (instance_->GetText().empty())
        instance_->SetText(root.GetText());
    instance_->instanceKind = root.kind;
    instance_->customTag = root.customTag;
    instance_->positioned = root.positioned;
    if (!instance_->padding && root.padding) {
        auto padding = std::make_unique<CBoxSides>();
        CopyBoxSides(padding.get(), root.padding.get());
        instance_->SetPadding(std::move(padding));
    }
    for (const auto& [key, value] : root.attributes)
        instance_->attributes.emplace(key, value);
    // The page writer sizes an instance of a shrink-to-fit root by content.
    if (root.IsWidthMin())
        instance_->displayBits |= kRootWidthMinBit;
    else
        instance_->displayBits &= ~kRootWidthMinBit;
    AllowTextChangesFor(*instance_);
}

void CPageTemplateDraw::AdoptRootBox(CElemeBaseAttrModel& root)
{
    if (!KeepsOwnWidth(*instance_)) {
        // The difference is measured before the root's width setting is taken over. A root 300
        // wide and an instance 240 wide give a growth of 60, which goes through the draw object
        // when there is one and otherwise straight into the outer rectangle.
        const int grow = root.GetWidth() - instance_->GetWidth();
        instance_->width = root.width;
        if (CPageDraw* draw = CPageDraw::Of(instance_->GetDrawObject()))
            draw->GrowWidth(static_cast<float>(grow));
        else
            instance_->outerRect.right += grow;
    }
    if (!KeepsOwnHeight(*instance_)) {
        const int grow = root.GetHeight() - instance_->GetHeight();
        instance_->height = root.height;
        if (CPageDraw* draw = CPageDraw::Of(instance_->GetDrawObject()))
            draw->GrowHeight(static_cast<float>(grow));
        else
            instance_->outerRect.bottom += grow;
    }
}

void CPageTemplateDraw::SyncSize(CElemeBaseAttrModel& root)
{
    // These measures are taken first, because AdoptRootBox changes the instance's size.
    const int widthBefore = instance_->GetContentWidth();
    const int heightBefore = instance_->GetContentHeight();
    const int rightBefore = instance_->GetRight();
    const int bottomBefore = instance_->GetBottom();
    const int rootWidth = root.GetContentWidth();
    const int rootHeight = root.GetContentHeight();
    AdoptRootBox(root);
    // An instance that keeps its own width holds content made for the root's width, so the change
    // is counted from the root: 500 against 400 gives 100. Otherwise it is counted from the
    // instance's own width before the root's was adopted.
    const int dw = instance_->GetContentWidth() - (KeepsOwnWidth(*instance_) ? rootWidth : widthBefore);
    const int dh = instance_->GetContentHeight() - (KeepsOwnHeight(*instance_) ? rootHeight : heightBefore);
    if (instance_->GetRight() != rightBefore || instance_->GetBottom() != bottomBefore)
        instance_->Relayout();
    if (!pageView)
        return;
    CTEventQueue& queue = pageView->GetQueue();
    if (dw != 0) {
        auto info = std::make_unique<CTChangeInfo>();
        info->code = ChangeCode::ResizeDrag;
        queue.PostSizeChange(instance_, dw, dh, std::move(info));
    }
    for (CElemeBaseAttrModel* slot : *slotList_) {
        // Empty slots have nothing to lay out, and a shrink-to-fit slot whose height is not
        // automatic is passed over too. For the others, the change is posted on the first child.
        if (slot->children.empty() || (slot->IsWidthMin() && !slot->IsHeightAuto()))
            continue;
        auto info = std::make_unique<CTChangeInfo>();
        info->code = ChangeCode::Relayout;
        queue.PostWidthChange(slot->children.front(), std::move(info));
    }
}

void CPageTemplateDraw::AllowTextChangesFor(const CElemeBaseAttrModel& element)
{
    // A box whose size depends on its content, directly or through its parent, can change once its
    // text is measured, so the queue is told to measure again. A box of fixed size does not clear
    // a request made for another one.
    const CElemeBaseAttrModel* parent = element.parent;
    const bool contentSized = (parent && parent->IsWidthMaxOrMin()) || element.IsWidthMin() || element.IsHeightAuto();
    if (contentSized && pageView)
        pageView->GetQueue().SetRemeasurePending(true);
}

// Matches the fresh container copies with the existing slots by id. A match keeps the old slot and
// its content but takes the template's attributes, a copy without a match becomes a new empty
// slot, and slots left in the map no longer have a container in the template and are deleted.
void CPageTemplateDraw::MergeSlots()
{
    std::map<std::wstring, CElemeBaseAttrModel*> current;
    for (CElemeBaseAttrModel* slot : *slotList_)
        current.emplace(slot->elementId, slot);
    auto insertAfter = slotList_->begin();
    bool placed = false;
    for (CElemeBaseAttrModel* fresh : newSlots_) {
        CElemeBaseAttrModel* kept = nullptr;
        const auto found = current.find(fresh->elementId);
        if (found != current.end()) {
            kept = found->second;
            current.erase(found);
            // The user's content is set aside while the attributes are copied, so the copying
            // cannot disturb it.
            CElementList children = std::move(kept->children);
            CopyElementAttrs(kept, fresh, true);
            kept->children = std::move(children);
            kept->SetRect(fresh->GetLeft(), fresh->GetTop(), fresh->GetRight(), fresh->GetBottom());
            for (CElemeBaseAttrModel* child : kept->children) {
                // The content follows its slot to the new place. With the slot now at 120, an
                // offset of 10 and the child still at 90, the child moves by 130 - 90 = 40.
                const int left = kept->GetLeft() + static_cast<int>(child->GetOffsetInParent().x);
                const int top = kept->GetTop() + static_cast<int>(child->GetOffsetInParent().y);
                child->MoveBy(left - child->GetLeft(), top - child->GetTop());
            }
            insertAfter = slotList_->Find(kept);
        } else {
            auto made = std::make_unique<CElemeBaseAttrModel>();
            kept = made.get();
            kept->page = fresh->page;
            CopyElementAttrs(kept, fresh, true);
            kept->elementId = fresh->elementId;
            kept->SetRect(fresh->GetLeft(), fresh->GetTop(), fresh->GetRight(), fresh->GetBottom());
            // A new slot goes right behind the one handled before it, so slots A and B with a
            // template of A, C, B become A, C, B. If the first container is new, it goes to the
            // end.
            auto position = placed && insertAfter != slotList_->end() ? std::next(insertAfter) : slotList_->end();
            insertAfter = AdoptElementAt(std::move(made), *slotList_, position);
        }
        placed = true;
        // A slot is the user's, not a borrowed copy: it takes content.
        kept->masterCopy = 0;
        kept->parent = fresh->parent;
        kept->parentId = fresh->parentId;
        // The slot must take the copy's place before the copy is deleted, or the child list would
        // keep a pointer to a deleted element.
        ReplaceInParent(kept, fresh);
        DeleteElement(fresh);
    }
    // The pointers in this list are dead now and must not reach the next merge.
    newSlots_.clear();
    for (const auto& [id, gone] : current) {
        RemoveFromList(*slotList_, gone);
        DeleteElement(gone);
    }
}

void CPageTemplateDraw::ReplaceInParent(CElemeBaseAttrModel* replacement, CElemeBaseAttrModel* old)
{
    // BuildContent gave the root's children the instance's id as parent id, so this tells whether
    // the old element hangs directly in the instance.
    const bool inInstance = IsSameTextNoCase(old->parentId, instance_->elementId);
    CElemeBaseAttrModel* parent = inInstance ? instance_ : old->parent;
    if (!parent)
        return;
    CElementList& siblings = parent->children;
    auto at = siblings.Find(old);
    if (at == siblings.end()) {
        siblings.push_back(replacement);
    } else {
        // Inserting behind the old element and then erasing it keeps its place among the siblings.
        // The iterator has to stay valid across the insertion.
        siblings.insert(std::next(at), replacement);
        siblings.erase(at);
    }
    replacement->parent = parent;
    replacement->parentId = parent->elementId;
    if (inInstance) {
        // A top-level copy is listed under the root copy too and is taken out there. The slot is
        // not put in its place, so deleting the copies later does not reach the slot through that
        // list.
        if (CElemeBaseAttrModel* root = RootCopy())
            RemoveFromList(root->children, old);
    }
}

void CPageTemplateDraw::DropContent(bool keepSlots)
{
    if (!content_)
        return;
    if (keepSlots && slotList_) {
        for (CElemeBaseAttrModel* slot : *slotList_) {
            // The slot's draw object goes with the copies it was drawn
            // among; the slot keeps its own style and font.
            slot->SetDrawObject(nullptr);
            // A slot deeper down hangs in the child list of a copy, and deleting that copy would
            // take the slot along.
            if (slot->parent && slot->parent != instance_)
                RemoveFromList(slot->parent->children, slot);
        }
    }
    if (instance_) {
        // Slots at the top sit in the instance's list, not the root's.
        if (slotList_)
            for (CElemeBaseAttrModel* slot : *slotList_)
                RemoveFromList(instance_->children, slot);
    }
    // Afterwards the instance's child list may still point to deleted copies, so both callers
    // clear it before it is used again.
    DeleteElementList(content_.get(), false);
    content_.reset();
}

void CPageTemplateDraw::ReleaseImages()
{
    // Without a cache there is nothing to remove, and the keys are simply forgotten. They are
    // cleared in either case, so a rebuild starts with only its own.
    if (CImageCache* cache = pageView ? pageView->GetPictures() : nullptr) {
        for (const std::wstring& key : imageKeys_)
            cache->Remove(key);
    }
    imageKeys_.clear();
}

void CPageTemplateDraw::ReloadContent(const CElementList& templateElements)
{
    if (!instance_)
        return;
    ReleaseImages();
    DropContent(true);
    instance_->children.clear();
    // The chain is checked again, since the instance's parents can differ from those at loading.
    // If the check stops the build, the slots stay in their own list and the next successful build
    // merges them back.
    if (IsOnBuildChain(templateName_, IsPluginInstance(*instance_))) {
        ShowMissing();
        return;
    }
    missing_ = false;
    BuildContent(templateElements);
}
