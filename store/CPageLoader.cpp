#include "store/CPageLoader.h"

#include <filesystem>

#include "model/Helpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WinPath.h"
#include "platform/os/UserPrompt.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"
#include "store/PluginEntry.h"

namespace {

void ShowLoadError(const std::wstring& text)
{
    os::AskUser({.text = L"error:" + text, .type = os::kPromptOk, .style = os::PromptStyle::Plain});
}

// Elements read for a page that cannot show them.
void FreeElements(CElementList& list)
{
    DeleteElementList(&list, false);
}

std::wstring WithoutLast(const std::wstring& text, size_t count)
{
    return text.size() > count ? text.substr(0, text.size() - count) : std::wstring();
}

}

void CPageLoader::LoadPageFile(PageLoadContext& context, CProjectLoader& reader)
{
    if (!context.pageData || !PathExists(context.pageData->filePath))
        return;
    CPageData& page = *context.pageData;
    CRecordFile file(page.filePath, true);
    int cidC = 0, elementCount = 0, rowCount = 0, guideCount = 0, contentCount = 0;
    reader.ReadPageHeader(file, page, cidC, elementCount, rowCount, guideCount, contentCount);
    CElementList contentList;
    if (contentCount > 0) {
        reader.ReadChildList(file, contentCount, &contentList, nullptr);
        elementCount = 0;
    }
    if (page.pageType == PageType::Normal && !page.masterPagePath.empty() && !loadingMasters_.empty()) {
        // A page loaded as a master never loads a master of its own, so a
        // master that names itself or another master cannot recurse.
        os::AskUser({.text = L"母版页不能再使用母版页：" + page.masterPagePath, .type = os::kPromptOk});
    } else if (page.pageType == PageType::Normal && !page.masterPagePath.empty()) {
        std::shared_ptr<CPageData> master = LoadPageByPath(page.masterPagePath);
        if (!master) {
            FreeElements(contentList);
            ShowLoadError(L"找不到母板路径！");
            return;
        }
        page.width = master->width;
    }
    // No work view here takes the content elements.
    FreeElements(contentList);
    context.cidC = cidC;
    if (context.elements)
        reader.ReadChildList(file, elementCount, context.elements, nullptr);
    reader.ReadPageRows(file, context.rows, rowCount);
}

std::shared_ptr<CPageData> CPageLoader::LoadPageByPath(const std::wstring& key)
{
    CProjectModel* model = TheApp().GetCurrentProject();
    std::wstring relative;
    if (!model || !NormaliseRelativePath(key, relative))
        return nullptr;
    std::wstring masterKey = L"\\" + relative;
    std::wstring path = model->folder + L"\\BIN" + masterKey;
    if (!PathExists(path))
        return nullptr;
    if (MasterPageEntry* entry = model->FindMasterPage(masterKey))
        return entry->pageData;
    loadingMasters_.insert(masterKey);
    auto entry = std::make_unique<MasterPageEntry>();
    entry->pageData = std::make_shared<CPageData>();
    entry->pageData->pageType = PageType::Master;
    entry->pageData->filePath = path;
    PageLoadContext context;
    context.pageData = entry->pageData.get();
    context.elements = &entry->elements;
    CProjectLoader reader;
    LoadPageFile(context, reader);
    loadingMasters_.erase(masterKey);
    entry->rows = std::move(context.rows);
    std::shared_ptr<CPageData> page = entry->pageData;
    model->SetMasterPage(masterKey, std::move(entry));
    return page;
}

bool CPageLoader::LoadTemplatePage(CTemplateRecord& record, CProjectModel& model)
{
    std::wstring pagePath = model.folder + L"\\BIN\\" + record.key;
    return LoadComponentPage(record, pagePath, GetPluginPngPath(model.folder, record.key));
}

bool CPageLoader::LoadPluginPage(CTemplateRecord& record, const PluginEntry& entry)
{
    std::wstring pagePath = TheApp().GetDataPath(entry.path);
    return LoadComponentPage(record, pagePath, WithoutLast(pagePath, 5) + L".png");
}

bool CPageLoader::LoadComponentPage(CTemplateRecord& record, const std::wstring& pagePath,
                                    const std::wstring& thumbnailPath)
{
    if (!PathExists(thumbnailPath))
        return false;
    gfx::Bitmap thumbnail = gfx::ImageFile::Load(os::ResolveWinPath(thumbnailPath));
    if (thumbnail.IsValid())
        record.thumbnail = std::make_unique<gfx::Bitmap>(std::move(thumbnail));
    if (!PathExists(pagePath))
        return false;
    record.pageData = std::make_shared<CPageData>();
    record.pageData->filePath = pagePath;
    PageLoadContext context;
    context.pageData = record.pageData.get();
    context.elements = &record.elements;
    CProjectLoader reader;
    LoadPageFile(context, reader);
    record.rows = std::move(context.rows);
    return true;
}

bool CPageLoader::SaveTemplateCache(std::wstring& cssText)
{
    CProjectModel* model = TheApp().GetCurrentProject();
    if (!model)
        return false;
    if (model->GetTemplateCodeCount() == 0) {
        std::error_code ignored;
        std::filesystem::remove(os::ResolveWinPath(model->GetTemplateCachePath(false)), ignored);
        return true;
    }
    CRecordFile file(model->GetTemplateCachePath(true), false);
    CProjectSerializer().WriteTemplateCache(file, model->GetTemplateCodeMap(), cssText);
    return file.Save();
}

void CPageLoader::LoadTemplateCache()
{
    CProjectModel* model = TheApp().GetCurrentProject();
    if (!model)
        return;
    std::wstring path = model->GetTemplateCachePath(false);
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    CProjectLoader().ReadTemplateCache(file, model->GetTemplateCodeMap());
}
