// Reader of the element tree, the mirror of CProjectSerializerElements.cpp.
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeItemLink.h"
#include "model/CElemeOutline.h"
#include "model/CPagePictures.h"
#include "model/CTransformCache.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/StyleCopy.h"
#include "store/AnimationRecord.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/CStoreServices.h"
#include "store/ElementNameIndex.h"
#include "store/ElementRecordVisitors.h"
#include "store/FunCallRecordStore.h"
#include "store/RecordFieldReader.h"
#include "store/StoredCodes.h"

namespace {

// Fills the element's geometry from the record its properties came from, and returns the counts
// that tell ReadElement which records follow. Padding is gathered in a local and handed over only
// if the record held some, so an element without it keeps what it had.
ElementCounts ReadStructureKeys(CElemeBaseAttrModel& e, CRecord& record)
{
    ElementCounts counts;
    std::unique_ptr<CBoxSides> padding;
    RecordFieldReader fields(record);
    VisitElementStructure(fields, e, counts, e.outerRect, e.offsetInParent, padding);
    if (padding)
        e.SetPadding(std::move(padding));
    return counts;
}

// The transform resolved against the element's box as it was loaded.
void BuildTransformCache(CElemeBaseAttrModel& e, const CTransformStyle& transform)
{
    auto* cache = new CTransformCache;
    cache->element = &e;
    cache->left = static_cast<float>(e.GetLeft());
    cache->top = static_cast<float>(e.GetTop());
    // The horizontal origin resolves against the width and the vertical one against the height, so
    // the element's size must be loaded before this runs.
    cache->originX = ResolvePositionOffset(transform.origin.x, static_cast<float>(e.GetWidth()));
    cache->originY = ResolvePositionOffset(transform.origin.y, static_cast<float>(e.GetHeight()));
    CopyTransformStyle(&cache->transform, &transform);
    e.transformCache = cache;
}

}

std::int32_t CProjectLoader::ReadElementProperties(CElemeBaseAttrModel* element, CRecord& record)
{
    std::int32_t attributeCount = 0;
    RecordFieldReader fields(record);
    VisitElementProperties(fields, *element, attributeCount);
    return attributeCount;
}

// Reads one element and its whole subtree. The element's own record comes first and announces the
// records after it; these carry no choice of order, so each step below must stay where the writer
// put it. A step whose count is zero consumes nothing.
void CProjectLoader::ReadElement(CRecordFile& file, CElemeBaseAttrModel* element)
{
    CElemeBaseAttrModel& e = *element;
    CRecord record(file);
    // The attribute count sits among the properties, but the attribute records come much later, so
    // it is held until ReadStringMap needs it.
    const int32_t attributes = ReadElementProperties(element, record);
    // A record without an id gives the element a new one, as it always had.
    if (e.elementId.empty() && !record.FindField(L"gid"))
        e.elementId = NewGuidId();
    const ElementCounts counts = ReadStructureKeys(e, record);
    record.Commit();

    // Records the element record announced must be there: a file that ends
    // before one is damaged, never a page without that style.
    if (counts.styleTable != 0 && file.ExpectRecord()) {
        auto style = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*style, file);
        // The table must be on the element before AttachStyleImages runs, since that method
        // fetches it from the element and dereferences it.
        e.SetStyleTable(std::move(style));
        AttachStyleImages(e);
        if (const CTransformStyle* transform = e.GetStyleTable()->transform.get())
            BuildTransformCache(e, *transform);
    }
    if (counts.font != 0 && file.ExpectRecord()) {
        auto font = std::make_unique<CFontStyle>();
        CStateKeyCodec::ReadFontRecord(*font, file);
        e.SetFont(std::move(font));
    }
    ReadTransitions(e.transitions, file, counts.transitions);
    ReadAnimation(e.animation, file, counts.noAnimation != 0);
    if (counts.dataBinding != 0)
        e.dataBinding = std::make_unique<CDataSourceBinding>();
    ReadDataList(file, e.dataBinding.get(), nullptr);
    ReadStringMap(e.dataValues, file, counts.dataValues);
    ReadStringMap(e.attributes, file, attributes);
    CStateKeyCodec::ReadEventStyles(e.triggers.events, file, counts.eventStates);
    ReadFunCallRecord(e.calls, file, counts.calls);
    // Recursion happens here: the records of all descendants lie between this element's calls and
    // its own script events. Moving this call would make the events be read from a child's record.
    ReadChildList(file, counts.children, nullptr, element);
    AttachElementImage(element);
    ReadJsEvents(file, e.jsEvents, counts.jsEvents, false);
    ReadEventProperties(file, e.eventProperties, counts.eventProperties);
}

bool CProjectLoader::HasImageStore() const
{
    return imageCache_ && StoreServices().GetCurrentProject();
}

void CProjectLoader::AttachStyleImages(CElemeBaseAttrModel& element)
{
    if (!HasImageStore())
        return;
    // The style is used without a null check; the caller has just set it.
    CStyleTable* style = element.GetStyleTable(false);
    imageCache_->GetBackgroundImage(style, element.GetWidth(), element.GetHeight());
    if (style->shadow)
        element.shadowImageHolder = imageCache_->GetShadowImage(&element, true);
}

void CProjectLoader::AttachElementImage(CElemeBaseAttrModel* element)
{
    if (element->kind != ElemeKind::Image || !element->imageAttr || !HasImageStore())
        return;
    // The cache is asked first by image id, and the picture is loaded only on a miss. If that
    // fails too, the element keeps the holder it had.
    std::shared_ptr<CD2DImageHolder> holder = imageCache_->GetImage(element->imageAttr->imageId);
    if (!holder)
        holder = imageCache_->LoadElementImage(element);
    if (holder)
        element->imageHolder = std::move(holder);
}

void CProjectLoader::ReadChildList(CRecordFile& file, int count, CElementList* list, CElemeBaseAttrModel* parent)
{
    // Only a list with entries is refused, so a childless element at the limit is no damage. The
    // outermost list enters with depth_ 0, and 256 nested levels pass with values 0 to 255;
    // children below the 256th level meet depth_ 256 and are reported.
    if (count > 0 && depth_ >= kMaxElementDepth)
        return file.ReportDamage(RecordDamage::NestingTooDeep);
    count = BoundRecordCount(count, file);
    ++depth_;
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        auto element = std::make_unique<CElemeBaseAttrModel>(CElemeBaseAttrModel::IdFromFile{});
        ReadElement(file, element.get());
        // With neither parent nor list the element is discarded, but only after it was read, so
        // the file still moves past its records.
        if (!parent && !list)
            continue;
        CElemeBaseAttrModel* attached = nullptr;
        // Ownership goes to one of three places: the given list at top level, a template's
        // instance content, or the parent's children. AdoptElement is told only the list, so the
        // template case sets the parent itself.
        if (!parent) {
            attached = AdoptElement(std::move(element), *list);
        } else if (parent->kind == ElemeKind::Template) {
            attached = AdoptElement(std::move(element), parent->instanceContent);
            attached->SetParent(parent);
        } else {
            attached = AdoptChild(std::move(element), *parent);
        }
        // An element is counted after ReadElement has finished with it, so its descendants were
        // counted before it.
        CountInParentIndex(attached);
    }
    --depth_;
}
