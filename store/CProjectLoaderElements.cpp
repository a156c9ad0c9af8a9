// Reader of the element tree, the mirror of CProjectSerializerElements.cpp.
#include "animation/AnimationRecord.h"
#include "canvas/CImageCache.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/StyleCopy.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/ElementNameIndex.h"
#include "store/ElementRecordVisitors.h"
#include "store/FunCallRecordStore.h"
#include "store/RecordFieldReader.h"
#include "store/StoredCodes.h"

namespace {

// What the element record announces about the records that follow it.
struct ElementCounts {
    int32_t styleTable = 0;
    int32_t font = 0;
    int32_t dataBinding = 0;
    int32_t attributes = 0;
    int32_t eventStates = 0;
    int32_t children = 0;
    int32_t dataValues = 0;
    int32_t jsEvents = 0;
    int32_t transitions = 0;
    int32_t eventProperties = 0;
    int32_t calls = 0;
    int32_t noAnimation = 1;
};

bool BoolOf(CRecord& record, const wchar_t* key)
{
    bool value = false;
    record.GetBool(key, value);
    return value;
}

void ReadBlock(CRecord& record, const wchar_t* presence, const wchar_t* const (&keys)[4],
               std::unique_ptr<CBoxSides>& block)
{
    if (!BoolOf(record, presence))
        return;
    block = std::make_unique<CBoxSides>();
    ReadLength(record, keys[0], block->left);
    ReadLength(record, keys[1], block->top);
    ReadLength(record, keys[2], block->right);
    ReadLength(record, keys[3], block->bottom);
}

std::unique_ptr<CIntPair> ReadPair(CRecord& record, const wchar_t* presence, const wchar_t* value,
                                   const wchar_t* mode)
{
    if (IntOrZero(record, presence) == 0)
        return nullptr;
    const int32_t modeValue = IntOrZero(record, mode);
    auto pair = std::make_unique<CIntPair>();
    record.GetInt(value, pair->first);
    pair->second = modeValue;
    return pair;
}

void ReadImage(CRecord& record, std::unique_ptr<CImageAttr>& slot)
{
    if (!BoolOf(record, L"bio"))
        return;
    slot = std::make_unique<CImageAttr>();
    CImageAttr& image = *slot;
    record.GetString(L"iogid", image.imageId).GetString(L"ion", image.name).GetString(L"iop", image.path);
    image.type = IntOrZero(record, L"iot");
    record.GetBool(L"ioau", image.flag).GetInt(L"iow", image.width).GetInt(L"ioh", image.height);
    // One temporary for both: a missing "iosy" repeats "iosx".
    int32_t carried = 0;
    record.GetInt(L"iosx", carried);
    image.xValue = carried;
    record.GetInt(L"iosy", carried);
    image.yValue = carried;
    record.GetInt(L"iolen", image.length).GetString(L"ioe", image.extension);
}

void ReadOutline(CRecord& record, std::unique_ptr<CElemeOutline>& slot)
{
    if (IntOrZero(record, L"mdcp") == 0)
        return;
    static const wchar_t* const keys[4] = {L"mdcp1", L"mdcp2", L"mdcp3", L"mdcp4"};
    slot = std::make_unique<CElemeOutline>();
    for (int i = 0; i < 4; ++i)
        record.GetFloatPair(keys[i], slot->displacement[i].x, slot->displacement[i].y);
}

ElementCounts ReadStructureKeys(CProjectLoader& loader, CElemeBaseAttrModel& e, CRecord& record)
{
    ElementCounts counts;
    record.GetRect(L"po", e.outerRect).GetRect(L"bpo", e.localRect).GetString(L"n", e.layerName);
    record.GetBool(L"jf", e.floatLeft);
    record.GetFloatPair(L"fp", e.offsetInParent.x, e.offsetInParent.y);
    record.GetInt(L"ist", counts.styleTable)
        .GetInt(L"isf", counts.font)
        .GetInt(L"idbs", counts.dataBinding)
        .GetInt(L"sdb", e.defaultBorder)
        .GetInt(L"ecc", counts.eventStates)
        .GetInt(L"fdc", counts.calls)
        .GetInt(L"cc", counts.children)
        .GetInt(L"dsc", counts.dataValues)
        .GetInt(L"jec", counts.jsEvents)
        .GetInt(L"tranc", counts.transitions)
        .GetInt(L"an1", counts.noAnimation)
        .GetInt(L"iste", e.preview)
        .GetInt(L"utsv", e.displayBits)
        .GetInt(L"mevc", counts.eventProperties);
    ReadLength(record, L"eml", e.margins.left);
    ReadLength(record, L"emt", e.margins.top);
    ReadLength(record, L"emr", e.margins.right);
    ReadLength(record, L"emb", e.margins.bottom);
    e.firstSizingPair = ReadPair(record, L"PTMF0", L"PTMF1", L"PTMF2");
    e.secondSizingPair = ReadPair(record, L"PTMC0", L"PTMC1", L"PTMC2");
    std::unique_ptr<CBoxSides> padding;
    ReadBlock(record, L"epe", {L"epl", L"ept", L"epr", L"epb"}, padding);
    if (padding)
        e.SetPadding(std::move(padding));
    ReadBlock(record, L"epoe", {L"epol", L"epot", L"epor", L"epob"}, e.position);
    ReadImage(record, e.imageAttr);
    if (IntOrZero(record, L"isc") != 0) {
        e.itemLink = std::make_unique<CElemeItemLink>();
        record.GetInt(L"iscp", e.itemLink->first)
            .GetString(L"iscid", e.itemLink->text)
            .GetInt(L"isct", e.itemLink->second);
    }
    loader.ReadNameMap(record, e.envMap, IntOrZero(record, L"enc"));
    loader.ReadTagComponents(record, e.tagComponents, IntOrZero(record, L"tagtc"));
    loader.ReadNamedValues(record, e.namedValues, L"tps");
    if (IntOrZero(record, L"lkd") != 0) {
        e.floatSaved = std::make_unique<CIntPair>();
        record.GetInt(L"lkdm", e.floatSaved->first).GetInt(L"lkdc", e.floatSaved->second);
    }
    ReadOutline(record, e.outline);
    return counts;
}

// The transform resolved against the element's box as it was loaded.
void BuildTransformCache(CElemeBaseAttrModel& e, const CTransformStyle& transform)
{
    auto* cache = new CTransformCache;
    cache->element = &e;
    cache->left = static_cast<float>(e.GetLeft());
    cache->top = static_cast<float>(e.GetTop());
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

void CProjectLoader::ReadElement(CRecordFile& file, CElemeBaseAttrModel* element)
{
    CElemeBaseAttrModel& e = *element;
    CRecord record(file);
    const int32_t attributes = ReadElementProperties(element, record);
    const ElementCounts counts = ReadStructureKeys(*this, e, record);
    record.Commit();

    if (counts.styleTable != 0) {
        auto style = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*style, file);
        e.SetStyleTable(std::move(style));
        AttachStyleImages(e);
        if (const CTransformStyle* transform = e.GetStyleTable()->transform.get())
            BuildTransformCache(e, *transform);
    }
    if (counts.font != 0) {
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
    ReadChildList(file, counts.children, nullptr, element);
    AttachElementImage(element);
    ReadJsEvents(file, e.jsEvents, counts.jsEvents, false);
    ReadEventProperties(file, e.eventProperties, counts.eventProperties);
}

bool CProjectLoader::HasImageStore() const
{
    return imageCache_ && TheApp().GetCurrentProject();
}

void CProjectLoader::AttachStyleImages(CElemeBaseAttrModel& element)
{
    if (!HasImageStore())
        return;
    CStyleTable* style = element.GetStyleTable(false);
    imageCache_->GetBackgroundImage(style, element.GetWidth(), element.GetHeight());
    if (style->shadow)
        element.shadowImageHolder = imageCache_->GetShadowImage(&element, true);
}

void CProjectLoader::AttachElementImage(CElemeBaseAttrModel* element)
{
    if (element->kind != ElemeKind::Image || !element->imageAttr || !HasImageStore())
        return;
    std::shared_ptr<CD2DImageHolder> holder = imageCache_->GetImage(element->imageAttr->imageId);
    if (!holder)
        holder = imageCache_->LoadElementImage(element);
    if (holder)
        element->imageHolder = std::move(holder);
}

void CProjectLoader::ReadChildList(CRecordFile& file, int count, CElementList* list, CElemeBaseAttrModel* parent)
{
    if (count > 0 && depth_ >= kMaxElementDepth)
        return file.ReportDamage(RecordDamage::NestingTooDeep);
    count = BoundRecordCount(count, file);
    ++depth_;
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        auto element = std::make_unique<CElemeBaseAttrModel>();
        ReadElement(file, element.get());
        if (!parent && !list)
            continue;
        CElemeBaseAttrModel* attached = nullptr;
        if (!parent) {
            attached = AdoptElement(std::move(element), *list);
        } else if (parent->kind == ElemeKind::Template) {
            attached = AdoptElement(std::move(element), parent->instanceContent);
            attached->SetParent(parent);
        } else {
            attached = AdoptChild(std::move(element), *parent);
        }
        CountInParentIndex(attached);
    }
    --depth_;
}
