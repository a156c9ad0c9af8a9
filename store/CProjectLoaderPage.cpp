// Readers of the page file, mirrors of CProjectSerializerPage.cpp.
#include <algorithm>

#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CPageData.h"
#include "model/helpers/NumberHelpers.h"
#include "store/CountBudget.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/RecordKeys.h"
#include "store/StoredCodes.h"

namespace {

// What the header announces about the records that follow it.
struct HeaderCounts {
    int32_t referencedFiles = 0;
    int32_t font = 0;
    int32_t style = 0;
    int32_t dataLists = 0;
    int32_t scriptEvent = 0;
    int32_t eventProperties1 = 0;
    int32_t jsEvents = 0;
    int32_t eventProperties2 = 0;
    int32_t pageFonts = 0;
    int32_t pageStyles = 0;
};

CRowIdEntry ReadRow(CRecord& record, int index, CountBudget& budget)
{
    const std::wstring base = Key(L"rv", index);
    CRowIdEntry row;
    int32_t members = 0;
    record.GetInt(base + L"r", row.dirty)
        .GetString(base + L"g", row.rowId)
        .GetInt(base + L"h", row.lineHeight)
        .GetInt(base + L"hha", row.autoHeight)
        .GetString(base + L"eg", row.lastElement)
        .GetInt(base + L"sc", row.multiMember)
        .GetRect(base + L"p", row.rect)
        .GetInt(base + L"ec", members);
    members = budget.Take(members);
    for (int j = 0; j < members; ++j) {
        const std::wstring member = Key(base + L"ep", j);
        std::wstring elementId;
        CIntRect bounds;
        record.GetString(member + L"k", elementId).GetRect(member + L"px", bounds);
        row.members.emplace(std::move(elementId), bounds);
    }
    return row;
}

}

void CProjectLoader::ReadPageHeader(CRecordFile& file, CPageData& page, int& cidC, int& elementCount,
                                    int& rowCount, int& guideCount, int& masterContentCount)
{
    HeaderCounts counts;
    int32_t pageType = page.pageType;
    CRecord record(file);
    record.GetString(L"name", page.name)
        .GetString(L"title", page.title)
        .GetInt(L"width", page.width)
        .GetInt(L"height", page.height)
        .GetString(L"tmpPath", page.masterPagePath)
        .GetInt(L"pageType", pageType)
        .GetString(L"guid", page.guid)
        .GetString(L"css", page.stylesheetText)
        .GetString(L"js", page.scriptText)
        .GetInt(L"wcode", page.outputScript)
        .GetFloat(L"ver", page.version)
        .GetString(L"desc", page.description)
        .GetInt(L"cver", page.contentVersion)
        .GetString(L"mfk", page.storedText)
        .GetInt(L"isp", page.positionElements)
        .GetInt(L"uc", counts.referencedFiles)
        .GetInt(L"sf", counts.font)
        .GetInt(L"st", counts.style)
        .GetInt(L"cidC", cidC)
        .GetInt(L"eC", elementCount)
        .GetInt(L"crC", rowCount)
        .GetInt(L"mcc", masterContentCount)
        .GetInt(L"dsc", counts.dataLists)
        .GetInt(L"hlje", counts.scriptEvent)
        .GetInt(L"esco", counts.eventProperties1)
        .GetInt(L"jec", counts.jsEvents)
        .GetInt(L"jssco", counts.eventProperties2)
        .GetInt(L"elfc", counts.pageFonts)
        .GetInt(L"ehfc", counts.pageStyles)
        .GetInt(L"c1", page.templateNumber)
        .GetString(L"c2", page.letterName)
        .GetInt(L"clC", guideCount);
    const int referenced = CountBudget(record).Take(counts.referencedFiles);
    for (int i = 0; i < referenced; ++i) {
        std::wstring path;
        record.GetString(Key(L"ucn", i), path);
        if (!path.empty())
            page.referencedFiles.push_back(std::move(path));
    }
    ReadStringList(record, L"globfe", page.globalFields);
    ReadImageExportKeys(page.imageExport, record);
    record.Commit();

    if (counts.style != 0) {
        page.style = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*page.style, file);
    }
    if (counts.font != 0) {
        page.font = std::make_unique<CFontStyle>();
        CStateKeyCodec::ReadFontRecord(*page.font, file);
    }
    const int dataLists = BoundRecordCount(counts.dataLists, file);
    for (int i = 0; i < dataLists && file.ExpectRecord(); ++i)
        ReadDataList(file, &page.dataLists.emplace_back(), nullptr);
    page.pageType = ClampCode(pageType, PageType::Normal, PageType::Master, PageType::Normal);
    page.templateNumber = std::clamp<std::int32_t>(page.templateNumber, 0, kMaxTemplateNumber);
    if (counts.scriptEvent != 0) {
        page.scriptEvent = std::make_unique<ScriptEventRecord>();
        ReadJsEvent(file, *page.scriptEvent);
    }
    ReadEventProperties(file, page.eventProperties1, counts.eventProperties1);
    ReadEventProperties(file, page.eventProperties2, counts.eventProperties2);
    ReadJsEvents(file, page.jsEvents, counts.jsEvents, false);
    ReadFontMap(file, page.pageFonts, counts.pageFonts);
    ReadFontMap(file, page.pageStyles, counts.pageStyles);
}

void CProjectLoader::ReadImageExportKeys(std::unique_ptr<CImageExportSettings>& settings, CRecord& record)
{
    if (IntOrZero(record, L"hid") == 0)
        return;
    settings = std::make_unique<CImageExportSettings>();
    int32_t imageType = 0;
    record.GetInt(L"hid1", settings->guides)
        .GetInt(L"hid2", settings->limitSize)
        .GetInt(L"hid3", settings->defaultBorder)
        .GetString(L"hid4", settings->fileName)
        .GetInt(L"hid5", imageType)
        .GetString(L"hid6", settings->folder)
        .GetInt(L"hid7", settings->transparent);
    settings->imageType = ClampCode(imageType, 0, 3, 0);
}

void CProjectLoader::ReadFontMap(CRecordFile& file, std::map<std::int32_t, CFontStyle>& fonts, int count)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        CRecord record(file);
        int32_t key = 0;
        CFontStyle font;
        record.GetInt(L"efKey", key);
        CStateKeyCodec::ReadFontKeys(font, record);
        record.Commit();
        fonts.emplace(key, std::move(font));
    }
}

void CProjectLoader::ReadPageRows(CRecordFile& file, RowMap& rows, int count)
{
    if (count < 1 || !file.ExpectRecord())
        return;
    CRecord record(file);
    CountBudget budget(record);
    count = budget.Take(count);
    for (int i = 0; i < count; ++i) {
        std::wstring key;
        record.GetString(Key(L"rk", i), key);
        rows.emplace(std::move(key), ReadRow(record, i, budget));
    }
    record.Commit();
}

void CProjectLoader::ReadGuides(CRecordFile& file, GuideList* guides, int count)
{
    if (!guides)
        return;
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        auto guide = std::make_unique<CPageAuxiliaryLineDraw>();
        CIntRect band;
        int32_t orientation = guide->GetOrientation();
        CRecord record(file);
        record.GetRect(L"r", band).GetInt(L"t", orientation);
        record.Commit();
        guide->SetOrientation(orientation);
        guide->SetRect(band.left, band.top, band.right, band.bottom);
        guides->push_back(std::move(guide));
    }
}
