// Readers of the page file, mirrors of CProjectSerializerPage.cpp.
#include <algorithm>

#include "model/CPageData.h"
#include "model/helpers/NumberHelpers.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/ListRecordVisitors.h"
#include "store/PageRecordVisitors.h"
#include "store/RecordFieldReader.h"
#include "store/StoredCodes.h"

void CProjectLoader::ReadPageHeader(CRecordFile& file, CPageData& page, int& cidC, int& elementCount,
                                    int& rowCount, int& guideCount, int& masterContentCount)
{
    // The counts start from the caller's values, so one the visitor does not set comes back
    // unchanged. Those for elements, rows, guides and master contents are handed back because
    // their records are not read here; the other counts are used up below.
    PageHeaderCounts counts{.cidC = cidC,
                            .elements = elementCount,
                            .rows = rowCount,
                            .masterContents = masterContentCount,
                            .guides = guideCount};
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitPageHeader(fields, page, counts);
    // Empty paths are dropped, so later users of the list need not test for them.
    std::erase_if(page.referencedFiles, [](const std::wstring& path) { return path.empty(); });
    cidC = counts.cidC;
    elementCount = counts.elements;
    rowCount = counts.rows;
    guideCount = counts.guides;
    masterContentCount = counts.masterContents;
    // An image type outside 0 to 3 becomes 0, so a stored 7 loads as 0.
    if (page.imageExport)
        page.imageExport->imageType = ClampCode(page.imageExport->imageType, 0, 3, 0);
    record.Commit();

    if (counts.style != 0 && file.ExpectRecord()) {
        page.style = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*page.style, file);
    }
    if (counts.font != 0 && file.ExpectRecord()) {
        page.font = std::make_unique<CFontStyle>();
        CStateKeyCodec::ReadFontRecord(*page.font, file);
    }
    const int dataLists = BoundRecordCount(counts.dataLists, file);
    // Each binding is appended first and filled in place, so the list keeps the order of the file.
    for (int i = 0; i < dataLists && file.ExpectRecord(); ++i)
        ReadDataList(file, &page.dataLists.emplace_back(), nullptr);
    page.pageType = ClampCode(page.pageType, PageType::Normal, PageType::Master, PageType::Normal);
    // Unlike the page type, which falls back to Normal, the template number goes to the nearest
    // bound: -5 becomes 0, and a number above kMaxTemplateNumber becomes that maximum.
    page.templateNumber = std::clamp<std::int32_t>(page.templateNumber, 0, kMaxTemplateNumber);
    if (counts.scriptEvent != 0) {
        page.scriptEvent = std::make_unique<ScriptEventRecord>();
        ReadJsEvent(file, *page.scriptEvent);
    }
    // The two property lists have the same shape and only their position tells them apart;
    // swapping the calls would exchange them unnoticed. The same holds for the two font maps
    // below.
    ReadEventProperties(file, page.eventProperties1, counts.eventProperties1);
    ReadEventProperties(file, page.eventProperties2, counts.eventProperties2);
    ReadJsEvents(file, page.jsEvents, counts.jsEvents, false);
    ReadFontMap(file, page.pageFonts, counts.pageFonts);
    ReadFontMap(file, page.pageStyles, counts.pageStyles);
}

void CProjectLoader::ReadFontMap(CRecordFile& file, std::map<std::int32_t, CFontStyle>& fonts, int count)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        CRecord record(file);
        int32_t key = 0;
        CFontStyle font;
        RecordFieldReader fields(record);
        // The key and the font keys share one record, so both are read before the commit. For a
        // repeated key the first font stays.
        VisitFontMapKey(fields, key);
        CStateKeyCodec::ReadFontKeys(font, record);
        record.Commit();
        fonts.emplace(key, std::move(font));
    }
}

void CProjectLoader::ReadPageRows(CRecordFile& file, RowMap& rows, int count)
{
    // All rows are in one record, each read by its index i, so the record is expected and
    // committed once for the whole map.
    if (count < 1 || !file.ExpectRecord())
        return;
    CRecord record(file);
    RecordFieldReader fields(record);
    fields.Items(count, rows, [&](int i, auto& key, auto& row) { VisitPageRow(fields, i, key, row); });
    record.Commit();
}

void CProjectLoader::ReadGuides(CRecordFile& file, GuideList* guides, int count)
{
    // Without a target list the guide records are left unread and the file does not move.
    if (!guides)
        return;
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        CStoredGuide guide;
        CRecord record(file);
        RecordFieldReader fields(record);
        VisitGuide(fields, guide.band, guide.orientation);
        record.Commit();
        guides->push_back(guide);
    }
}
