#pragma once
// What the site writers read of an element under their own names, for the
// stored members whose meaning is the writers'.
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeItemLink.h"
#include "model/CIntPair.h"
#include "model/helpers/TextHelpers.h"

// Written to the site unless cleared (on by default).
inline bool IsOutputElement(const CElemeBaseAttrModel& e) { return e.word19 != 0; }
// Shown on the canvas only, never written.
inline bool IsDesignOnly(const CElemeBaseAttrModel& e) { return e.word18 != 0; }
// Its positioned children are placed relative to it.
inline bool IsRelativeHolder(const CElemeBaseAttrModel& e)
{
    if (e.positionedChild != 0)
        return true;
    for (const CElemeBaseAttrModel* child : e.children)
        if (child->IsPositioned())
            return true;
    return false;
}
// A part of a table (a row, a cell, a row group): the table lays it out,
// so it is never floated, wrapped or given a display of its own.
inline bool IsTablePart(const CElemeBaseAttrModel& e)
{
    const std::wstring tag = LowerCaseAZ(e.GetTagName());
    return tag == L"tr" || tag == L"td" || tag == L"th" || tag == L"thead" || tag == L"tbody" || tag == L"tfoot";
}
// The float words: set when the element floats by its row, and which side.
inline bool HasFloatWord(const CElemeBaseAttrModel& e) { return e.rightOverflow != 0; }
inline bool HasFloatLeftWord(const CElemeBaseAttrModel& e) { return e.leftOverflow != 0; }
// The class that binds the element's script events, and its place among
// the siblings written, both set while the page is written.
inline const std::wstring& GetEventClass(const CElemeBaseAttrModel& e) { return e.text6; }
inline void SetEventClass(CElemeBaseAttrModel& e, const std::wstring& name) { e.text6 = name; }
inline int GetNthIndex(const CElemeBaseAttrModel& e) { return e.writerWord; }
inline void SetNthIndex(CElemeBaseAttrModel& e, int n) { e.SetWriterWord(n); }
// A copy made for the preview: the rest of its list is not written.
inline bool IsPreviewCopy(const CElemeBaseAttrModel& e) { return e.preview != 0; }
// The control binding: enabled word, text flag and control name.
inline bool IsBoundControl(const CElemeBaseAttrModel& e)
{
    return e.itemLink && e.itemLink->first != 0 && !e.itemLink->text.empty();
}
inline bool HasBoundText(const CElemeBaseAttrModel& e) { return e.itemLink && e.itemLink->second != 0; }
// The top-margin takeover (first pair) and first-child margin (second pair)
// records: (pixels, mode).
inline int TakeoverMode(const CElemeBaseAttrModel& e) { return e.firstSizingPair ? e.firstSizingPair->second : -1; }
inline int TakeoverPixels(const CElemeBaseAttrModel& e) { return e.firstSizingPair ? e.firstSizingPair->first : 0; }
inline int FirstChildMarginMode(const CElemeBaseAttrModel& e)
{
    return e.secondSizingPair ? e.secondSizingPair->second : -1;
}
