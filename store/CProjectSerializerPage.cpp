// Writers of the page file: the header record with its sub-records, the
// layout rows and the guide lines.
#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/ListRecordVisitors.h"
#include "store/PageRecordVisitors.h"
#include "store/RecordFieldWriter.h"

// Writes a page's header record, which carries the counts of what follows, and then the
// sub-records in a fixed order. Rows and guides have writers of their own, so their counts, like
// those of the elements and master contents, come in as arguments and must match what the caller
// writes afterwards. CreatePageFile uses the header writer alone to save a page with none of
// these.
void CProjectSerializer::WritePageHeader(CRecordFile& file, const CPageData& page, int cidC, int elementCount,
                                         int rowCount, int guideCount, int masterContentCount)
{
    PageHeaderCounts counts{.referencedFiles = int32_t(page.referencedFiles.size()),
                            .font = page.font ? 1 : 0,
                            .style = page.style ? 1 : 0,
                            .cidC = cidC,
                            .elements = elementCount,
                            .rows = rowCount,
                            .masterContents = masterContentCount,
                            .dataLists = int32_t(page.dataLists.size()),
                            .scriptEvent = page.scriptEvent ? 1 : 0,
                            .eventProperties1 = int32_t(page.eventProperties1.size()),
                            .jsEvents = int32_t(page.jsEvents.size()),
                            .eventProperties2 = int32_t(page.eventProperties2.size()),
                            .pageFonts = int32_t(page.pageFonts.size()),
                            .pageStyles = int32_t(page.pageStyles.size()),
                            .guides = guideCount};
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitPageHeader(fields, page, counts);
    // Committed before the sub-records are made, so that the header stands ahead of them in the
    // file.
    record.Commit();

    if (page.style)
        CStateKeyCodec::WriteStyleTableRecord(*page.style, file);
    if (page.font)
        CStateKeyCodec::WriteFontRecord(*page.font, file);
    for (const CDataSourceBinding& binding : page.dataLists)
        WriteDataList(file, &binding, L"");
    if (page.scriptEvent)
        WriteJsEvent(file, *page.scriptEvent);
    // The two event property lists follow each other without a divider; their separate counts in
    // the header tell where the first one ends. Swapping the calls would put entries under the
    // wrong list.
    WriteEventProperties(file, page.eventProperties1);
    WriteEventProperties(file, page.eventProperties2);
    WriteJsEvents(file, page.jsEvents);
    WriteFontMap(file, page.pageFonts);
    WriteFontMap(file, page.pageStyles);
}

void CProjectSerializer::WriteFontMap(CRecordFile& file, const std::map<std::int32_t, CFontStyle>& fonts)
{
    for (const auto& [key, font] : fonts) {
        CRecord record(file);
        RecordFieldWriter fields(record);
        VisitFontMapKey(fields, key);
        // The key and the font's own keys go into the same record, so an entry takes one record,
        // and an empty map takes none.
        CStateKeyCodec::WriteFontKeys(font, record);
        record.Commit();
    }
}

void CProjectSerializer::WritePageRows(CRecordFile& file, const RowMap& rows)
{
    if (rows.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    // Unlike the font maps, all rows share one record. Each row's index is handed to the visitor
    // along with its key, and an empty map returns above without making a record.
    fields.Items(0, rows, [&](int i, auto& key, auto& row) { VisitPageRow(fields, i, key, row); });
    record.Commit();
}

// Writes one record per guide. A null list and an empty one both leave the file as it is.
void CProjectSerializer::WriteGuides(CRecordFile& file, const GuideList* guides)
{
    if (!guides)
        return;
    for (const CStoredGuide& guide : *guides) {
        const CIntRect band = guide.band;
        const int32_t orientation = guide.orientation;
        CRecord record(file);
        RecordFieldWriter fields(record);
        VisitGuide(fields, band, orientation);
        record.Commit();
    }
}

bool CProjectSerializer::CreatePageFile(const CPageData& page)
{
    if (!EnsureParentFolder(page.filePath)) {
        // The user is told here, so a caller that gets false from this branch need not report the
        // folder again.
        os::AskUser({.text = L"无法创建文件目录：" + page.filePath, .style = os::PromptStyle::Plain});
        return false;
    }
    CRecordFile file(page.filePath, false);
    // The zeros stand for cidC, elements, rows, guides and master contents. Fonts, styles and
    // events the page already has are still counted and written.
    WritePageHeader(file, page, 0, 0, 0, 0, 0);
    return file.Save();
}
