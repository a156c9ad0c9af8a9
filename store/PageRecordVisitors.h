/*
 * Walks the records of a page file key by key, for saving and loading alike: the header, the
 * layout rows and the guide lines. The header's counts tell how many rows, guides and other
 * records there are. Within the header record, referenced files, global fields and picture export
 * settings follow the plain keys. The row and guide visitors handle one item per call and leave
 * the looping to their caller.
 */
#pragma once
// The keys of the page file's records, each named once for the writer and
// the reader (RecordFieldWriter / RecordFieldReader). `Page`, `Row` and
// `Settings` are const when writing.
#include <cstdint>
#include <string>

#include "store/DataRecordVisitors.h"
#include "store/PageHeaderCounts.h"
#include "store/RecordKeys.h"

// Declared ahead of its definition because VisitPageHeader calls it.
template <class Fields, class Settings>
void VisitImageExport(Fields& fields, Settings& settings);

// The header record's own keys, its referenced files, global fields and
// picture export settings.
template <class Fields, class Page>
void VisitPageHeader(Fields& fields, Page& page, PageHeaderCounts& counts)
{
    fields.Text(L"name", page.name);
    fields.Text(L"title", page.title);
    fields.Int(L"width", page.width);
    fields.Int(L"height", page.height);
    fields.Text(L"tmpPath", page.masterPagePath);
    fields.Int(L"pageType", page.pageType);
    fields.Text(L"guid", page.guid);
    fields.Text(L"css", page.stylesheetText);
    fields.Text(L"js", page.scriptText);
    fields.Int(L"wcode", page.outputScript);
    fields.Float(L"ver", page.version);
    fields.Text(L"desc", page.description);
    fields.Int(L"cver", page.contentVersion);
    fields.Text(L"mfk", page.storedText);
    fields.Int(L"isp", page.positionElements);
    fields.Int(L"uc", counts.referencedFiles);
    fields.Int(L"sf", counts.font);
    fields.Int(L"st", counts.style);
    fields.Int(L"cidC", counts.cidC);
    fields.Int(L"eC", counts.elements);
    fields.Int(L"crC", counts.rows);
    fields.Int(L"mcc", counts.masterContents);
    fields.Int(L"dsc", counts.dataLists);
    fields.Int(L"hlje", counts.scriptEvent);
    fields.Int(L"esco", counts.eventProperties1);
    fields.Int(L"jec", counts.jsEvents);
    fields.Int(L"jssco", counts.eventProperties2);
    fields.Int(L"elfc", counts.pageFonts);
    fields.Int(L"ehfc", counts.pageStyles);
    fields.Int(L"c1", page.templateNumber);
    fields.Text(L"c2", page.letterName);
    fields.Int(L"clC", counts.guides);
    // Needs the count from uc above, so it cannot move before the counts. The paths share the
    // header record, as ucn0, ucn1 and so on.
    fields.Items(counts.referencedFiles, page.referencedFiles,
                 [&](int i, auto& path) { fields.Text(Key(L"ucn", i), path); });
    VisitStringList(fields, L"globfe", page.globalFields);
    // hid is the presence flag of the settings, whose fields are hid1 to hid7; without it they are
    // not visited and imageExport is not dereferenced.
    if (fields.Present(L"hid", page.imageExport))
        VisitImageExport(fields, *page.imageExport);
}

template <class Fields, class Settings>
void VisitImageExport(Fields& fields, Settings& settings)
{
    fields.Int(L"hid1", settings.guides);
    fields.Int(L"hid2", settings.limitSize);
    fields.Int(L"hid3", settings.defaultBorder);
    fields.Text(L"hid4", settings.fileName);
    fields.Int(L"hid5", settings.imageType);
    fields.Text(L"hid6", settings.folder);
    fields.Int(L"hid7", settings.transparent);
}

// One layout row under its key: the row's own fields, then its members.
template <class Fields, class Row>
void VisitPageRow(Fields& fields, int index, auto& key, Row& row)
{
    // For row 2 the row's key is under rk2 and its fields under rv2r, rv2g and so on; the letters
    // after the number keep row 1 and row 11 apart.
    const std::wstring base = Key(L"rv", index);
    fields.Text(Key(L"rk", index), key);
    fields.Int(base + L"r", row.dirty);
    fields.Text(base + L"g", row.rowId);
    fields.Int(base + L"h", row.lineHeight);
    fields.Int(base + L"hha", row.autoHeight);
    fields.Text(base + L"eg", row.lastElement);
    fields.Int(base + L"sc", row.multiMember);
    fields.Rect(base + L"p", row.rect);
    // Each member is an element id with its bounds. Member 3 of row 2 uses rv2ep3k and rv2ep3px,
    // and the member count is under rv2ec.
    fields.List(base + L"ec", row.members, [&](int j, auto& elementId, auto& bounds) {
        const std::wstring member = Key(base + L"ep", j);
        fields.Text(member + L"k", elementId);
        fields.Rect(member + L"px", bounds);
    });
}

// A guide line: its band (whole pixels) and orientation.
template <class Fields, class Band, class Orientation>
void VisitGuide(Fields& fields, Band& band, Orientation& orientation)
{
    fields.Rect(L"r", band);
    fields.Int(L"t", orientation);
}
