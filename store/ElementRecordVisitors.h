#pragma once
// The keys of an element's own record, named once for the writer and the
// reader (RecordFieldWriter / RecordFieldReader). `Element` is const when
// writing.
#include <cstdint>

template <class Fields, class Element>
void VisitElementProperties(Fields& fields, Element& e, std::int32_t& attributeCount)
{
    fields.Text(L"gid", e.elementId);
    fields.Text(L"cName", e.className);
    fields.Text(L"cOName", e.otherClassName);
    fields.Text(L"id", e.htmlId);
    fields.IntOrZero(L"t", e.kind);
    fields.Text(L"fgid", e.parentId);
    fields.ByteFlag(L"le", e.byte1);
    fields.ByteFlag(L"en", e.layoutByte);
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
    fields.ByteFlag(L"dsoc", e.nameIndexSkip);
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
