/*
 * Walks an element's record key by key, so the same templates save an element or fill one,
 * depending on the Fields object passed in. VisitElementProperties handles the plain attributes,
 * and VisitElementStructure the geometry, the counts and the optional parts that share the record.
 * Counts travel through ElementCounts: when writing, the caller has them filled beforehand; when
 * reading, they are set here and used further down, so their keys must be visited before the lists
 * that depend on them. The small helpers each handle one optional part, starting with its presence
 * flag.
 */
#pragma once
// The keys of an element's own record, named once for the writer and the
// reader (RecordFieldWriter / RecordFieldReader). `Element` is const when
// writing.
#include <cstdint>
#include <string_view>

#include "model/CElemeItemLink.h"
#include "model/CElemeOutline.h"
#include "model/CImageAttr.h"
#include "model/CIntPair.h"
#include "store/DataRecordVisitors.h"
#include "store/ElementCounts.h"
#include "store/ListRecordVisitors.h"

template <class Fields, class Element>
void VisitElementProperties(Fields& fields, Element& e, std::int32_t& attributeCount)
{
    fields.Text(L"gid", e.elementId);
    fields.Text(L"cName", e.className);
    fields.Text(L"cOName", e.otherClassName);
    fields.Text(L"id", e.htmlId);
    fields.IntOrZero(L"t", e.kind);
    fields.Text(L"fgid", e.parentId);
    fields.NumberAsBool(L"le", e.byte1);
    fields.NumberAsBool(L"en", e.layoutByte);
    fields.Int(L"fr", e.rightOverflow);
    fields.Int(L"fl", e.leftOverflow);
    fields.Length(L"mwv", e.length3);
    fields.Length(L"mblv", e.length1);
    fields.Length(L"mbrv", e.length2);
    fields.Bool(L"ic", e.centred);
    fields.IntOrZero(L"pd", e.arrangement);
    fields.Int(L"il", e.locked);
    fields.Int(L"is", e.visible);
    fields.IntOrZero(L"iy", e.inputType);
    fields.Text(L"sc", e.styleText);
    fields.Int(L"dcc", e.word2);
    fields.Text(L"dcn", e.serialName);
    fields.Int(L"hj", e.word1);
    fields.Text(L"rd", e.rowId);
    fields.IntOrZero(L"tfcd", e.word3);
    fields.Int(L"th", e.word4);
    fields.Int(L"con", e.masterContainer);
    fields.Text(L"ttp", e.text2);
    fields.Int(L"amp", e.resizable);
    fields.Text(L"dt", e.text);
    fields.IntOrZero(L"attc", attributeCount);
    fields.NumberAsBool(L"dsoc", e.nameIndexSkip);
    fields.Bool(L"itp", e.componentInstance);
    fields.Bool(L"cww", e.widthResizable);
    fields.Bool(L"chh", e.heightResizable);
    fields.Int(L"mct", e.word9);
    fields.Text(L"dsis", e.imageDataTemplate);
    fields.Text(L"dstt", e.dataTextTemplate);
    fields.Int(L"ict", e.divCount);
    fields.Int(L"tvs", e.word10);
    fields.Length(L"eh", e.height);
    fields.Bool(L"tfht", e.textPlaceholder);
    fields.IntOrZero(L"epty", e.positioned);
    fields.IntOrZero(L"tet", e.instanceKind);
    fields.Text(L"tga", e.customTag);
    fields.Int(L"vele", e.word7);
    fields.Int(L"ps", e.prioritySelect);
    fields.Text(L"cid", e.text4);
    fields.Length(L"ew", e.width);
}

// Four sides under a boolean presence flag.
template <class Fields, class Block>
void VisitBlock(Fields& fields, std::wstring_view presence, const std::wstring_view (&keys)[4], Block& block)
{
    // A true result has to mean that the block exists, also when reading, since the lines below
    // dereference it.
    if (!fields.PresentBool(presence, block))
        return;
    // Callers give the keys in the order left, top, right, bottom, as in epl, ept, epr, epb;
    // swapping two would swap those sides for files already written.
    fields.Length(keys[0], block->left);
    fields.Length(keys[1], block->top);
    fields.Length(keys[2], block->right);
    fields.Length(keys[3], block->bottom);
}

// Keeps two numbers under a presence flag: with PTMF0 as the flag, PTMF1 holds the first and PTMF2
// the second. Without the pair, neither value key is visited.
template <class Fields, class Pair>
void VisitSizingPair(Fields& fields, std::wstring_view presence, std::wstring_view value, std::wstring_view mode,
                     Pair& pair)
{
    if (!fields.Present(presence, pair))
        return;
    fields.Int(value, pair->first);
    fields.IntOrZero(mode, pair->second);
}

template <class Fields, class Image>
void VisitElementImage(Fields& fields, Image& slot)
{
    if (!fields.PresentBool(L"bio", slot))
        return;
    // Bound only after the presence check, as the slot can be empty until then.
    auto& image = *slot;
    fields.Text(L"iogid", image.imageId);
    fields.Text(L"ion", image.name);
    fields.Text(L"iop", image.path);
    fields.IntOrZero(L"iot", image.type);
    fields.Bool(L"ioau", image.flag);
    fields.Int(L"iow", image.width);
    fields.Int(L"ioh", image.height);
    // Files without "iosy" repeat "iosx".
    std::int32_t carry = 0;
    // Both calls share carry, so iosx must come first: a file with iosx 30 and no iosy gives a
    // yValue of 30.
    fields.CarriedInt(L"iosx", image.xValue, carry);
    fields.CarriedInt(L"iosy", image.yValue, carry);
    fields.Int(L"iolen", image.length);
    fields.Text(L"ioe", image.extension);
}

// The element's record after its own keys. `outer`, `offset` and `padding`
// are the element's when reading and what it shows when writing.
template <class Fields, class Element, class Rect, class Offset, class Padding>
void VisitElementStructure(Fields& fields, Element& e, ElementCounts& counts, Rect& outer, Offset& offset,
                           Padding& padding)
{
    fields.Rect(L"po", outer);
    fields.Rect(L"bpo", e.localRect);
    fields.Text(L"n", e.layerName);
    fields.Bool(L"jf", e.floatLeft);
    fields.FloatPair(L"fp", offset.x, offset.y);
    // The counts and flags only announce parts. Of these, isc, enc and tagtc are used again below
    // for parts kept in this same record; the others are left to the caller.
    fields.Int(L"ist", counts.styleTable);
    fields.Int(L"isf", counts.font);
    fields.Int(L"idbs", counts.dataBinding);
    fields.IntOrZero(L"isc", counts.itemLink);
    fields.Int(L"sdb", e.defaultBorder);
    fields.Int(L"ecc", counts.eventStates);
    fields.Int(L"fdc", counts.calls);
    fields.Int(L"cc", counts.children);
    fields.Int(L"dsc", counts.dataValues);
    fields.Int(L"jec", counts.jsEvents);
    fields.IntOrZero(L"tagtc", counts.tagComponents);
    fields.Int(L"tranc", counts.transitions);
    fields.Int(L"an1", counts.noAnimation);
    fields.Int(L"iste", e.preview);
    fields.Int(L"utsv", e.displayBits);
    fields.Int(L"mevc", counts.eventProperties);
    fields.IntOrZero(L"enc", counts.envMap);
    fields.Length(L"eml", e.margins.left);
    fields.Length(L"emt", e.margins.top);
    fields.Length(L"emr", e.margins.right);
    fields.Length(L"emb", e.margins.bottom);
    // Keys handed on to a helper are views with their length, so that no
    // key is measured per field.
    using namespace std::string_view_literals;
    VisitSizingPair(fields, L"PTMF0"sv, L"PTMF1"sv, L"PTMF2"sv, e.firstSizingPair);
    VisitSizingPair(fields, L"PTMC0"sv, L"PTMC1"sv, L"PTMC2"sv, e.secondSizingPair);
    VisitBlock(fields, L"epe"sv, {L"epl"sv, L"ept"sv, L"epr"sv, L"epb"sv}, padding);
    VisitBlock(fields, L"epoe"sv, {L"epol"sv, L"epot"sv, L"epor"sv, L"epob"sv}, e.position);
    VisitElementImage(fields, e.imageAttr);
    // The count is tested first, so Ensure is not asked for a link the record does not announce.
    // When reading, the count has just come from isc.
    if (counts.itemLink != 0 && fields.Ensure(e.itemLink)) {
        fields.Int(L"iscp", e.itemLink->first);
        fields.Text(L"iscid", e.itemLink->text);
        fields.Int(L"isct", e.itemLink->second);
    }
    VisitNameMap(fields, counts.envMap, e.envMap);
    VisitTagComponents(fields, counts.tagComponents, e.tagComponents);
    // The values bring their own count under tpsc, with tps0n, tps0v and tps0t for the first one,
    // so no field of ElementCounts is needed.
    VisitNamedValues(fields, e.namedValues, L"tps");
    // When writing, the pointer decides the flag. When reading, OptionalFlag can set it from the
    // record, and Ensure must then supply the object before its fields are visited.
    bool floatSaved = e.floatSaved != nullptr;
    fields.OptionalFlag(L"lkd", floatSaved);
    if (floatSaved && fields.Ensure(e.floatSaved)) {
        fields.Int(L"lkdm", e.floatSaved->first);
        fields.Int(L"lkdc", e.floatSaved->second);
    }
    bool outlined = e.outline != nullptr;
    fields.OptionalFlag(L"mdcp", outlined);
    if (outlined && fields.Ensure(e.outline)) {
        static constexpr std::wstring_view keys[4] = {L"mdcp1", L"mdcp2", L"mdcp3", L"mdcp4"};
        // mdcp1 holds displacement[0] and mdcp4 displacement[3], each with x and y under one key.
        for (int i = 0; i < 4; ++i)
            fields.FloatPair(keys[i], e.outline->displacement[i].x, e.outline->displacement[i].y);
    }
}
