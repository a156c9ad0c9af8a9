/*
 * Reads and changes the style of one named state of an element. The handle needs both a bound page
 * and element (BindPage) and a state (SetEventState) before its setters do anything. Each setter
 * gets the state's record from Record(), changes one block in it and ends in CommitEventState(),
 * which hands a newly made record to the element's map and marks the page. Shadow, radius,
 * transform, border and background live one level deeper, in the record's style table, which
 * StyleFor() makes on demand.
 */
#include "editors/style/CStyleEventHandle.h"

#include "model/animation/CAnimTriggerMap.h"
#include "model/animation/CEventStyle.h"
#include "canvas/CPageView.h"
#include "editors/style/StyleRecordRule.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"

CStyleEventHandle::CStyleEventHandle() = default;

CStyleEventHandle::~CStyleEventHandle() = default;

// Selects the state later calls work on. The record is borrowed, and resetting made_ discards one
// that was made for the previous state but never committed.
void CStyleEventHandle::SetEventState(const std::wstring& name, CEventStyle* record)
{
    eventName_ = name;
    record_ = record;
    made_.reset();
}

// Makes the record lazily: made_ owns it while record_ points at it. When CommitEventState() moves
// made_ into the map, the object itself does not move, so record_ stays usable for the next
// setter.
CEventStyle* CStyleEventHandle::Record()
{
    if (!view_ || !element_)
        return nullptr;
    if (!record_) {
        made_ = std::make_unique<CEventStyle>();
        made_->eventName = eventName_;
        record_ = made_.get();
    }
    return record_;
}

void CStyleEventHandle::CommitEventState()
{
    if (!view_ || !element_)
        return;
    // Three outcomes: a state missing from the map gets the record held in made_; a state present
    // while record_ is null is erased; otherwise the record was changed in place and the page is
    // just marked. Setters call Record() first, so erasing takes SetEventState() with null
    // followed by a direct commit.
    CAnimTriggerMap& states = element_->triggers;
    const bool present = states.Find(eventName_) != nullptr;
    if (!present && made_)
        states.Insert(eventName_, std::move(made_));
    else if (present && !record_)
        states.Erase(eventName_);
    view_->SetModified(true);
}

// With updateSets false no table is made, so a null result tells the setter there is nothing to
// reset.
CStyleTable* CStyleEventHandle::StyleFor(bool updateSets)
{
    CEventStyle* record = Record();
    if (record && !record->styleTable && updateSets)
        record->styleTable = std::make_unique<CStyleTable>();
    return record ? record->styleTable.get() : nullptr;
}

// ---- Getters ----

const CFontStyle* CStyleEventHandle::GetFont()
{
    // The getters read record_ directly instead of calling Record(), so looking at a state never
    // creates a record for it.
    return record_ ? record_->font.get() : nullptr;
}

const CStyleTable* CStyleEventHandle::GetStyleRecord()
{
    return record_ ? record_->styleTable.get() : nullptr;
}

const CBoxSides* CStyleEventHandle::GetPadding()
{
    return record_ ? record_->padding.get() : nullptr;
}

const CBoxSides* CStyleEventHandle::GetMargin()
{
    return record_ ? record_->margin.get() : nullptr;
}

const CBoxSides* CStyleEventHandle::GetPosition()
{
    return record_ ? record_->position.get() : nullptr;
}

std::wstring CStyleEventHandle::GetScript()
{
    return record_ ? record_->customCss : std::wstring();
}

const CShadowStyle* CStyleEventHandle::GetShadow()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->shadow.get() : nullptr;
}

const CRadiusStyle* CStyleEventHandle::GetBorderRadius()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->radius.get() : nullptr;
}

const CTransformStyle* CStyleEventHandle::GetTransform()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->transform.get() : nullptr;
}

// ---- Setters ----

void CStyleEventHandle::SetFont(const CFontStyle* font)
{
    CEventStyle* record = Record();
    if (!record)
        return;
    CreateCopyDrop(record->font, font, IsFontStyleUnset(font),
                   [](CFontStyle& target, const CFontStyle& update) { CopyFontStyle(&target, &update); });
    CommitEventState();
}

void CStyleEventHandle::SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>*)
{
    CEventStyle* record = Record();
    if (!record)
        return;
    // A state's background is written as CSS only: no picture is kept.
    ApplyBackgroundRule(record->styleTable, style,
                        [](CStyleTable& target, const CStyleTable& update) { CopyBackground(&target, &update); });
    CommitEventState();
}

void CStyleEventHandle::SetBorder(const CBorderStyle* border)
{
    if (!border || !Record())
        return;
    // A nonzero defaultBorder means unset: with 1, StyleFor(false) makes no table and an existing
    // one gets a default border; with 0, the table is made if needed and the border copied.
    const bool unset = border->defaultBorder != 0;
    if (CStyleTable* style = StyleFor(!unset))
        style->border = unset ? CBorderStyle() : *border;
    CommitEventState();
}

// The member pointer picks which of the record's side blocks to change, so padding, margin and
// position share one path.
void CStyleEventHandle::SetSides(std::unique_ptr<CBoxSides> CEventStyle::*block, const CBoxSides* sides)
{
    CEventStyle* record = Record();
    if (!record)
        return;
    CreateCopyDrop(record->*block, sides, IsBoxSidesUnset(sides),
                   [](CBoxSides& target, const CBoxSides& update) { CopyBoxSides(&target, &update); });
    CommitEventState();
}

void CStyleEventHandle::SetPadding(const CBoxSides* padding)
{
    SetSides(&CEventStyle::padding, padding);
}

void CStyleEventHandle::SetMargin(const CBoxSides* margin)
{
    SetSides(&CEventStyle::margin, margin);
}

void CStyleEventHandle::SetPosition(const CBoxSides* position)
{
    SetSides(&CEventStyle::position, position);
}

void CStyleEventHandle::SetScript(const std::wstring& text)
{
    CEventStyle* record = Record();
    if (!record)
        return;
    record->customCss = text;
    CommitEventState();
}

void CStyleEventHandle::SetShadow(const CShadowStyle* shadow)
{
    if (!Record())
        return;
    // Worked out before StyleFor(), because it decides whether a missing table may be made.
    // SetBorderRadius() and SetTransform() follow the same order.
    const bool unset = IsShadowUnset(shadow);
    if (CStyleTable* style = StyleFor(!unset))
        CreateCopyDrop(style->shadow, shadow, unset,
            [](CShadowStyle& target, const CShadowStyle& update) { CopyShadowStyle(&target, &update); }, true);
    CommitEventState();
}

void CStyleEventHandle::SetBorderRadius(const CRadiusStyle* radius)
{
    if (!Record())
        return;
    const bool unset = IsRadiusUnset(radius);
    if (CStyleTable* style = StyleFor(!unset))
        CreateCopyDrop(style->radius, radius, unset,
            [](CRadiusStyle& target, const CRadiusStyle& update) { CopyRadiusStyle(&target, &update); }, true);
    CommitEventState();
}

void CStyleEventHandle::SetTransform(const CTransformStyle* transform)
{
    if (!Record())
        return;
    const bool unset = IsTransformUnset(transform);
    if (CStyleTable* style = StyleFor(!unset))
        CreateCopyDrop(style->transform, transform, unset,
            [](CTransformStyle& target, const CTransformStyle& update) { CopyTransformStyle(&target, &update); },
            true);
    CommitEventState();
}
