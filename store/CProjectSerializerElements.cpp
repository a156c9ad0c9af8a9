// Writer of the element tree: for each element its records, then its
// children, then its JavaScript events and event properties.
#include "animation/AnimationRecord.h"
#include "model/CElemeBaseAttrModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/ElementNameIndex.h"
#include "store/ElementRecordVisitors.h"
#include "store/FunCallRecordStore.h"
#include "store/RecordFieldWriter.h"

#include <utility>

namespace {

const CElementList& WrittenChildren(const CElemeBaseAttrModel& element)
{
    return element.kind == ElemeKind::Template ? element.instanceContent : element.children;
}

void WriteBlock(CRecord& record, const wchar_t* presence, const wchar_t* const (&keys)[4], const CBoxSides* block)
{
    record.SetBool(presence, block != nullptr);
    if (block)
        record.SetUnitValue(keys[0], &block->left)
            .SetUnitValue(keys[1], &block->top)
            .SetUnitValue(keys[2], &block->right)
            .SetUnitValue(keys[3], &block->bottom);
}

void WritePair(CRecord& record, const wchar_t* presence, const wchar_t* value, const wchar_t* mode,
               const CIntPair* pair)
{
    record.SetInt(presence, pair ? 1 : 0);
    if (pair)
        record.SetInt(value, pair->first).SetInt(mode, pair->second);
}

void WriteImage(CRecord& record, const CImageAttr* image)
{
    record.SetBool(L"bio", image != nullptr);
    if (!image)
        return;
    record.SetString(L"iogid", image->imageId)
        .SetString(L"ion", image->name)
        .SetString(L"iop", image->path)
        .SetInt(L"iot", image->type)
        .SetBool(L"ioau", image->flag)
        .SetInt(L"iow", image->width)
        .SetInt(L"ioh", image->height)
        .SetInt(L"iosx", image->xValue)
        .SetInt(L"iosy", image->yValue)
        .SetInt(L"iolen", image->length)
        .SetString(L"ioe", image->extension);
}

void WriteOutline(CRecord& record, const CElemeOutline& outline)
{
    static const wchar_t* const keys[4] = {L"mdcp1", L"mdcp2", L"mdcp3", L"mdcp4"};
    record.SetInt(L"mdcp", 1);
    for (int i = 0; i < 4; ++i)
        record.SetFloatPair(keys[i], outline.displacement[i].x, outline.displacement[i].y);
}

}

void CProjectSerializer::WriteElementProperties(CElemeBaseAttrModel* element, CRecord& record)
{
    std::int32_t attributeCount = std::int32_t(element->attributes.size());
    RecordFieldWriter fields(record);
    VisitElementProperties(fields, std::as_const(*element), attributeCount);
}

void CProjectSerializer::WriteElement(CRecordFile& file, CElemeBaseAttrModel* element, CSerialCounter& counter)
{
    UpdateNameIndex(element);
    element->SyncFromDrawObject();
    const CElemeBaseAttrModel& e = *element;
    const CStyleTable* style = e.GetStyleTable();
    const CFontStyle* font = e.GetFont();
    const CFloatPair offset = e.GetOffsetInParent();

    CRecord record(file);
    WriteElementProperties(element, record);
    record.SetRect(L"po", e.GetRect())
        .SetRect(L"bpo", e.GetLocalRectRaw())
        .SetString(L"n", e.layerName)
        .SetBool(L"jf", e.floatLeft)
        .SetFloatPair(L"fp", offset.x, offset.y)
        .SetInt(L"ist", style ? 1 : 0)
        .SetInt(L"isf", font ? 1 : 0)
        .SetInt(L"idbs", e.dataBinding ? 1 : 0)
        .SetInt(L"isc", e.itemLink ? 1 : 0)
        .SetInt(L"sdb", e.defaultBorder)
        .SetInt(L"ecc", int32_t(e.triggers.events.size()))
        .SetInt(L"fdc", e.calls ? int32_t(e.calls->GetCallCount()) : 0)
        .SetInt(L"cc", int32_t(WrittenChildren(e).size()))
        .SetInt(L"dsc", int32_t(e.dataValues.size()))
        .SetInt(L"jec", int32_t(e.jsEvents.size()))
        .SetInt(L"tagtc", int32_t(e.tagComponents.size()))
        .SetInt(L"tranc", e.transitions ? int32_t(e.transitions->size()) : 0)
        .SetInt(L"an1", e.animation ? 0 : 1)
        .SetInt(L"iste", e.preview)
        .SetInt(L"utsv", e.displayBits)
        .SetInt(L"mevc", int32_t(e.eventProperties.size()))
        .SetInt(L"enc", int32_t(e.envMap.size()))
        .SetUnitValue(L"eml", &e.margins.left)
        .SetUnitValue(L"emt", &e.margins.top)
        .SetUnitValue(L"emr", &e.margins.right)
        .SetUnitValue(L"emb", &e.margins.bottom);
    WritePair(record, L"PTMF0", L"PTMF1", L"PTMF2", e.firstSizingPair.get());
    WritePair(record, L"PTMC0", L"PTMC1", L"PTMC2", e.secondSizingPair.get());
    WriteBlock(record, L"epe", {L"epl", L"ept", L"epr", L"epb"}, e.padding.get());
    WriteBlock(record, L"epoe", {L"epol", L"epot", L"epor", L"epob"}, e.position.get());
    WriteImage(record, e.imageAttr.get());
    if (e.itemLink)
        record.SetInt(L"iscp", e.itemLink->first)
            .SetString(L"iscid", e.itemLink->text)
            .SetInt(L"isct", e.itemLink->second);
    WriteNameMap(e.envMap, record);
    WriteTagComponents(record, e.tagComponents);
    WriteNamedValues(record, e.namedValues, L"tps");
    if (e.floatSaved)
        record.SetInt(L"lkd", 1).SetInt(L"lkdm", e.floatSaved->first).SetInt(L"lkdc", e.floatSaved->second);
    if (e.outline)
        WriteOutline(record, *e.outline);
    record.Commit();

    if (style)
        CStateKeyCodec::WriteStyleTableRecord(*style, file);
    if (font)
        CStateKeyCodec::WriteFontRecord(*font, file);
    WriteTransitions(e.transitions.get(), file);
    WriteAnimation(e.animation.get(), file);
    WriteDataList(file, e.dataBinding.get(), L"");
    WriteStringMap(e.dataValues, file);
    WriteStringMap(e.attributes, file);
    CStateKeyCodec::WriteEventStyles(e.triggers.events, file);
    WriteFunCallRecord(e.calls.get(), file);
    WriteChildList(WrittenChildren(e), file, counter, element);
    WriteJsEvents(file, e.jsEvents);
    WriteEventProperties(file, e.eventProperties);
}

void CProjectSerializer::WriteChildList(const CElementList& list, CRecordFile& file, CSerialCounter& counter,
                                        CElemeBaseAttrModel* parent)
{
    for (CElemeBaseAttrModel* element : list) {
        if (parent && element->IsPositioned())
            parent->positionedChild = 1;
        element->AssignSerialName(counter);
        element->positionedChild = 0;
        WriteElement(file, element, counter);
    }
}
