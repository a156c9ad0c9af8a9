// Writers of the page file: the header record with its sub-records, the
// layout rows and the guide lines.
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/RecordKeys.h"

namespace {

void WriteRow(CRecord& record, int index, const std::wstring& key, const CRowIdEntry& row)
{
    const std::wstring base = Key(L"rv", index);
    record.SetString(Key(L"rk", index), key)
        .SetInt(base + L"r", row.dirty)
        .SetString(base + L"g", row.rowId)
        .SetInt(base + L"h", row.lineHeight)
        .SetInt(base + L"hha", row.autoHeight)
        .SetString(base + L"eg", row.lastElement)
        .SetInt(base + L"sc", row.multiMember)
        .SetRect(base + L"p", row.rect)
        .SetInt(base + L"ec", int32_t(row.members.size()));
    int j = 0;
    for (const auto& [elementId, bounds] : row.members) {
        const std::wstring member = Key(base + L"ep", j++);
        record.SetString(member + L"k", elementId).SetRect(member + L"px", bounds);
    }
}

}

void CProjectSerializer::WritePageHeader(CRecordFile& file, const CPageData& page, int cidC, int elementCount,
                                         int rowCount, int guideCount, int masterContentCount)
{
    CRecord record(file);
    record.SetString(L"name", page.name)
        .SetString(L"title", page.title)
        .SetInt(L"width", page.width)
        .SetInt(L"height", page.height)
        .SetString(L"tmpPath", page.masterPagePath)
        .SetInt(L"pageType", page.pageType)
        .SetString(L"guid", page.guid)
        .SetString(L"css", page.stylesheetText)
        .SetString(L"js", page.scriptText)
        .SetInt(L"wcode", page.outputScript)
        .SetFloat(L"ver", page.version)
        .SetString(L"desc", page.description)
        .SetInt(L"cver", page.contentVersion)
        .SetString(L"mfk", page.storedText)
        .SetInt(L"isp", page.positionElements)
        .SetInt(L"uc", int32_t(page.referencedFiles.size()))
        .SetInt(L"sf", page.font ? 1 : 0)
        .SetInt(L"st", page.style ? 1 : 0)
        .SetInt(L"cidC", cidC)
        .SetInt(L"eC", elementCount)
        .SetInt(L"crC", rowCount)
        .SetInt(L"mcc", masterContentCount)
        .SetInt(L"dsc", int32_t(page.dataLists.size()))
        .SetInt(L"hlje", page.scriptEvent ? 1 : 0)
        .SetInt(L"esco", int32_t(page.eventProperties1.size()))
        .SetInt(L"jec", int32_t(page.jsEvents.size()))
        .SetInt(L"jssco", int32_t(page.eventProperties2.size()))
        .SetInt(L"elfc", int32_t(page.pageFonts.size()))
        .SetInt(L"ehfc", int32_t(page.pageStyles.size()))
        .SetInt(L"c1", page.templateNumber)
        .SetString(L"c2", page.letterName)
        .SetInt(L"clC", guideCount);
    for (size_t i = 0; i < page.referencedFiles.size(); ++i)
        record.SetString(Key(L"ucn", int(i)), page.referencedFiles[i]);
    WriteStringList(record, L"globfe", page.globalFields);
    WriteImageExportKeys(page.imageExport.get(), record);
    record.Commit();

    if (page.style)
        CStateKeyCodec::WriteStyleTableRecord(*page.style, file);
    if (page.font)
        CStateKeyCodec::WriteFontRecord(*page.font, file);
    for (const CDataSourceBinding& binding : page.dataLists)
        WriteDataList(file, &binding, L"");
    if (page.scriptEvent)
        WriteJsEvent(file, *page.scriptEvent);
    WriteEventProperties(file, page.eventProperties1);
    WriteEventProperties(file, page.eventProperties2);
    WriteJsEvents(file, page.jsEvents);
    WriteFontMap(file, page.pageFonts);
    WriteFontMap(file, page.pageStyles);
}

void CProjectSerializer::WriteImageExportKeys(const CImageExportSettings* settings, CRecord& record)
{
    record.SetInt(L"hid", settings ? 1 : 0);
    if (!settings)
        return;
    record.SetInt(L"hid1", settings->guides)
        .SetInt(L"hid2", settings->limitSize)
        .SetInt(L"hid3", settings->defaultBorder)
        .SetString(L"hid4", settings->fileName)
        .SetInt(L"hid5", settings->imageType)
        .SetString(L"hid6", settings->folder)
        .SetInt(L"hid7", settings->transparent);
}

void CProjectSerializer::WriteFontMap(CRecordFile& file, const std::map<std::int32_t, CFontStyle>& fonts)
{
    for (const auto& [key, font] : fonts) {
        CRecord record(file);
        record.SetInt(L"efKey", key);
        CStateKeyCodec::WriteFontKeys(font, record);
        record.Commit();
    }
}

void CProjectSerializer::WritePageRows(CRecordFile& file, const RowMap& rows)
{
    if (rows.empty())
        return;
    CRecord record(file);
    int i = 0;
    for (const auto& [key, row] : rows)
        WriteRow(record, i++, key, row);
    record.Commit();
}

void CProjectSerializer::WriteGuides(CRecordFile& file, const GuideList* guides)
{
    if (!guides)
        return;
    for (const auto& guide : *guides) {
        // Truncation toward zero, as the stored files have it.
        const CIntRect band{int32_t(guide->x), int32_t(guide->y), int32_t(guide->x + guide->width),
                            int32_t(guide->y + guide->height)};
        CRecord record(file);
        record.SetRect(L"r", band).SetInt(L"t", guide->GetOrientation());
        record.Commit();
    }
}

bool CProjectSerializer::CreatePageFile(const CPageData& page)
{
    if (!EnsureParentFolder(page.filePath)) {
        os::AskUser({.text = L"无法创建文件目录：" + page.filePath, .style = os::PromptStyle::Plain});
        return false;
    }
    CRecordFile file(page.filePath, false);
    WritePageHeader(file, page, 0, 0, 0, 0, 0);
    return file.Save();
}
