// Writer of the element tree: for each element its records, then its
// children, then its JavaScript events and event properties.
#include "model/CElemeBaseAttrModel.h"
#include "model/CFunCallRecord.h"
#include "model/TransitionRecord.h"
#include "store/AnimationRecord.h"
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

// Writes an element tree depth-first. WriteElement commits one record holding the element's
// properties and the counts of what follows, then writes those parts in a fixed order, and
// WriteChildList calls it back for each child. The file and the serial counter are passed by
// reference through the whole walk. WrittenChildren picks the list for both the child count and
// the walk, so the two agree; a template gives its instance content instead of its children.
const CElementList& WrittenChildren(const CElemeBaseAttrModel& element)
{
    return element.kind == ElemeKind::Template ? element.instanceContent : element.children;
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
    // The sync must come before the rectangle, the offset and the counts are read, as they would
    // otherwise show the element as it was before its draw object's changes.
    UpdateNameIndex(element);
    element->SyncFromDrawObject();
    const CElemeBaseAttrModel& e = *element;
    const CStyleTable* style = e.GetStyleTable();
    const CFontStyle* font = e.GetFont();
    CIntRect outer = e.GetRect();
    CFloatPair offset = e.GetOffsetInParent();
    // Optional parts count as 0 or 1, but noAnimation is inverted. An element with a style table,
    // no font, two children and no animation gives styleTable 1, font 0, children 2 and
    // noAnimation 1.
    ElementCounts counts{.styleTable = style ? 1 : 0,
                         .font = font ? 1 : 0,
                         .dataBinding = e.dataBinding ? 1 : 0,
                         .itemLink = e.itemLink ? 1 : 0,
                         .eventStates = int32_t(e.triggers.events.size()),
                         .calls = e.calls ? int32_t(e.calls->GetCallCount()) : 0,
                         .children = int32_t(WrittenChildren(e).size()),
                         .dataValues = int32_t(e.dataValues.size()),
                         .jsEvents = int32_t(e.jsEvents.size()),
                         .tagComponents = int32_t(e.tagComponents.size()),
                         .transitions = e.transitions ? int32_t(e.transitions->size()) : 0,
                         .noAnimation = e.animation ? 0 : 1,
                         .eventProperties = int32_t(e.eventProperties.size()),
                         .envMap = int32_t(e.envMap.size())};

    CRecord record(file);
    WriteElementProperties(element, record);
    RecordFieldWriter fields(record);
    VisitElementStructure(fields, e, counts, outer, offset, e.padding);
    // The record has to be committed before a sub-record is made. A record opened while this one
    // is still open pushes its bytes aside and, by committing first, would land ahead of the
    // element it belongs to.
    record.Commit();

    if (style)
        CStateKeyCodec::WriteStyleTableRecord(*style, file);
    if (font)
        CStateKeyCodec::WriteFontRecord(*font, file);
    WriteTransitions(e.transitions.get(), file);
    WriteAnimation(e.animation.get(), file);
    WriteDataList(file, e.dataBinding.get(), L"");
    // Both maps give records of one shape that do not say which map they came from. With two data
    // values and three attributes, five like records follow each other, and only the counts in the
    // element's record divide them.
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
        // A null parent is allowed and simply gets no mark.
        if (parent && element->IsPositioned())
            parent->positionedChild = 1;
        element->AssignSerialName(counter);
        // Clears what an earlier save left. It must stand before WriteElement, whose walk over
        // this element's own children sets the flag again when one of them is positioned.
        element->positionedChild = 0;
        WriteElement(file, element, counter);
    }
}
