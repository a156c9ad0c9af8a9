/*
 * One action covers many kinds of element value, and kind_ decides which of the held members is in
 * use. TextField and IntField map a kind to its live field, so that Capture and Swap can treat
 * plain strings and integers alike; the other kinds have branches of their own. Swap exchanges the
 * held value with the live one, then sends the notifications and redraws. FloatRight differs: it
 * works on a list of elements and is filled by RecordFloatRight, not by Capture.
 */
#include "model/CActionChangeDataValue.h"

#include <utility>

#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CElementTreeOps.h"
#include "model/CFunCallParser.h"
#include "model/CFunCallRecord.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"

namespace {

const std::wstring kHrefKey = L"href";

}

// Null means the kind is not a plain string field, and the callers go on to IntField and then to
// the special kinds.
std::wstring* CActionChangeDataValue::TextField()
{
    switch (kind_) {
    case Kind::ClassName:
        return &element_->className;
    case Kind::HtmlId:
        return &element_->htmlId;
    case Kind::LayerName:
        return &element_->layerName;
    case Kind::StyleText:
        return &element_->styleText;
    case Kind::DataTemplate:
        // The template lives in a different field for images, so the element's kind decides which
        // one is exchanged.
        return element_->kind == ElemeKind::Image ? &element_->imageDataTemplate : &element_->dataTextTemplate;
    default:
        return nullptr;
    }
}

std::int32_t* CActionChangeDataValue::IntField()
{
    switch (kind_) {
    case Kind::ElementKind:
        return &element_->kind;
    case Kind::InputType:
        // The draw object holds the input type while one is attached.
        return element_->GetDrawObject() ? &element_->GetDrawObject()->inputType : &element_->inputType;
    case Kind::MasterContainer:
        return &element_->masterContainer;
    case Kind::PrioritySelect:
        return &element_->prioritySelect;
    default:
        return nullptr;
    }
}

void CActionChangeDataValue::Capture()
{
    // The order matches Swap: plain fields first, then the kinds that need their own reading.
    // FloatRight matches no branch, so nothing is captured for it here.
    if (std::wstring* field = TextField())
        text_ = *field;
    else if (std::int32_t* field = IntField())
        int_ = *field;
    else if (kind_ == Kind::Text)
        text_ = element_->GetText();
    else if (kind_ == Kind::Href)
        text_ = element_->attributes.contains(kHrefKey) ? element_->attributes.at(kHrefKey) : std::wstring();
    else if (kind_ == Kind::Attributes)
        attributes_ = element_->attributes;
    else if (kind_ == Kind::PositionAndSize) {
        position_ = element_->position ? *element_->position : CBoxSides();
        width_ = element_->width;
        height_ = element_->height;
    }
}

void CActionChangeDataValue::Swap()
{
    CIntRect rect = GetSelectionRect(true);
    // Tested before TextField, which also returns a field for this kind; a plain exchange would
    // leave the calls record on the old template.
    if (kind_ == Kind::DataTemplate)
        SwapDataTemplate();
    else if (std::wstring* field = TextField())
        std::swap(*field, text_);
    else if (std::int32_t* field = IntField())
        std::swap(*field, int_);
    else if (kind_ == Kind::Text)
        SwapText();
    else if (kind_ == Kind::Href)
        SwapHref();
    else if (kind_ == Kind::Attributes)
        std::swap(element_->attributes, attributes_);
    else if (kind_ == Kind::PositionAndSize)
        SwapPositionAndSize();
    else if (kind_ == Kind::FloatRight)
        SwapFloatRight();
    NotifyAfterSwap();
    // Joins the area from before the swap with the selection's bounds after it, so that both the
    // old and the new place are redrawn when the element moves or changes size.
    rect = UnionRects(rect, owner_->GetSelection().GetBounds());
    owner_->NotifySelection(kSelectionChanged);
    owner_->SetModifiedRect(rect, true);
}

void CActionChangeDataValue::SwapText()
{
    std::wstring live = element_->GetText();
    element_->SetText(text_);
    // The draw object's text layout was made for the old text, so it is dropped before the element
    // is laid out again.
    if (element_->GetDrawObject())
        element_->GetDrawObject()->InvalidateTextLayout();
    CElementResizer(element_, owner_).RelayoutAndRedraw(true, true);
    text_ = std::move(live);
}

// The calls record is what the generator reads; it follows the template.
void CActionChangeDataValue::SwapDataTemplate()
{
    // The held template is moved out first because Capture, used here to save the live one, writes
    // into text_.
    std::wstring kept = std::move(text_);
    Capture();
    element_->calls.reset();
    // The parser works on a copy, so the template stored at the end is exactly the one that was
    // held.
    std::wstring parsed = kept;
    CFunCallRecord record;
    // Any result but 1 leaves the element without a calls record, yet the template text is still
    // put back.
    if (CFunCallParser::ParseCallExpression(parsed, record) == 1)
        element_->calls = std::make_unique<CFunCallRecord>(std::move(record));
    *TextField() = std::move(kept);
}

void CActionChangeDataValue::SwapHref()
{
    const auto entry = element_->attributes.find(kHrefKey);
    std::wstring live = entry != element_->attributes.end() ? entry->second : std::wstring();
    // Empty text stands for a missing href, as in Capture. With a live href of "a.html" and empty
    // text held, the entry is erased and text_ becomes "a.html"; the next swap puts it back.
    if (text_.empty())
        element_->attributes.erase(kHrefKey);
    else
        element_->attributes[kHrefKey] = text_;
    text_ = std::move(live);
}

void CActionChangeDataValue::SwapPositionAndSize()
{
    // An element without a position gets a default one to exchange with, the same value Capture
    // holds for it.
    if (!element_->position)
        element_->position = std::make_unique<CBoxSides>();
    std::swap(*element_->position, position_);
    std::swap(element_->width, width_);
    std::swap(element_->height, height_);
}

// Margins and width unit come from the geometry snapshot where there is one, else from the live
// element; floatLeft is read live in both cases. The snapshot is dropped once its values are in
// the record. Records are keyed by element id, which is how SwapFloatRight finds them again.
void CActionChangeDataValue::RecordFloatRight(const CElementList& elements)
{
    elements_ = elements;
    for (CElemeBaseAttrModel* element : elements) {
        const CElemeGeometrySnapshot* snapshot = element->geometrySnapshot.get();
        FloatRightRecord& record = floatRight_[element->GetId()];
        record.margins = snapshot ? snapshot->margins : element->margins;
        record.widthUnit = snapshot ? snapshot->width.unit : element->width.unit;
        record.floatLeft = element->floatLeft;
        element->geometrySnapshot.reset();
    }
}

void CActionChangeDataValue::SwapFloatRight()
{
    // The values being replaced gather in a second map, since floatRight_ is still read inside the
    // loop; it takes their place once all elements are done.
    std::map<std::wstring, FloatRightRecord> live;
    for (CElemeBaseAttrModel* element : elements_) {
        element->SaveGeometrySnapshot();
        live[element->GetId()] = {element->margins, element->width.unit, element->floatLeft};
        // The arrangement is toggled, not recorded: FloatRight becomes Flow and any other value
        // becomes FloatRight.
        element->arrangement =
            element->arrangement == Arrangement::FloatRight ? Arrangement::Flow : Arrangement::FloatRight;
        // An element with no record still has its arrangement toggled but keeps its margins, width
        // unit and floatLeft.
        const auto recorded = floatRight_.find(element->GetId());
        if (recorded == floatRight_.end())
            continue;
        element->margins = recorded->second.margins;
        element->width.unit = recorded->second.widthUnit;
        element->floatLeft = recorded->second.floatLeft;
    }
    floatRight_ = std::move(live);
    // As the arrangement edit itself does: the element is drawn where its
    // arrangement puts it.
    if (element_)
        CElementTreeOps(owner_).RelayoutElement(*element_);
}

void CActionChangeDataValue::NotifyAfterSwap()
{
    // These notices come on top of the selection notice that Swap sends for every kind. The first
    // group passes the element's id, PrioritySelect the element itself.
    switch (kind_) {
    case Kind::ClassName:
    case Kind::ElementKind:
    case Kind::HtmlId:
    case Kind::LayerName:
        AppServices().Notify<kNotifyElementRenamed>(elementId_);
        break;
    case Kind::PrioritySelect:
        AppServices().Notify<kNotifyElementStateChanged>(element_);
        break;
    default:
        break;
    }
}
