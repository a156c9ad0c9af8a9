#include "editors/dynamic/CExportTemplate.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "dynamic/PackageChecks.h"
#include "dynamic/PackageFolder.h"
#include "editors/dynamic/EventDialogServices.h"
#include "generate/CLanBaseWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CTemplateRecord.h"

namespace {

const wchar_t kSaved[] = L"保存模板成功！";
const wchar_t kNoPageFile[] = L"文件不存在：";
const wchar_t kNoPreview[] = L"图片文件不存在：";
const wchar_t kNoCode[] = L"模板代码文件不存在：";
const wchar_t kUnreadableCode[] = L"无法读取模板代码文件：";
const wchar_t kNoClassName[] = L"无效模板代码文件，无法找到对应的模板名称：";
const wchar_t kExportFailed[] = L"导出文件失败！";
const wchar_t kClassSuffix[] = L"TemplatePage";
const wchar_t kPageExtension[] = L".tqel";
const wchar_t kPackageExtension[] = L".exmqel";
constexpr size_t kPageExtensionLength = 5;

// The page file's path with its 3-letter extension replaced by "png".
std::wstring PreviewPath(const std::wstring& pagePath)
{
    return pagePath.size() < 4 ? std::wstring() : pagePath.substr(0, pagePath.size() - 4) + L"png";
}

void AddTrimmed(std::vector<std::wstring>& files, const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        files.push_back(TrimChars(path, L"/"));
}

}

CExportTemplate::CExportTemplate(CPageView* view)
    : view_(view), page_(view->GetPageData()), project_(CanvasServices().GetCurrentProject()),
      writer_(CLanBaseWrite::Create(project_))
{
    writer_->BeginPage(&page_);
}

CExportTemplate::~CExportTemplate() = default;

void CExportTemplate::SetDescription(const std::wstring& description)
{
    description_ = description.substr(0, std::min(description.size(), kMaxDescription));
}

std::wstring CExportTemplate::GetTemplateKey() const
{
    return project_ ? CPageLoader::RegistryKeyOf(*project_, page_.filePath) : std::wstring();
}

void CExportTemplate::RegisterTemplate(CPageLoader& loader)
{
    const std::wstring key = GetTemplateKey();
    if (key.empty())
        return;
    SaveTemplate(key);
    // The project's copy of the template, and the instances on other pages,
    // take the saved content as after the canvas's own save.
    if (loader.SavePage())
        view_->PropagateSavedPage(page_);
}

void CExportTemplate::SaveTemplate(const std::wstring& key)
{
    if (!project_)
        return;
    CTemplateRecord* record = project_->FindTemplate(key);
    if (!record) {
        auto made = std::make_unique<CTemplateRecord>();
        made->pageData = view_->GetDocument().GetSharedPageData();
        record = made.get();
        project_->SetTemplate(key, std::move(made));
    }
    const bool isNew = !record->thumbnail;
    record->name = CutAtFirstDot(page_.name);
    record->key = key;
    // The canvas's save draws the root into the PNG beside the page file and
    // hands the picture to the record.
    if (CWorkView* canvas = view_->GetWorkView())
        canvas->SaveTemplatePreview(page_);
    if (isNew)
        CProjectSerializer().WriteProject(*project_);
    DropOtherViewsPictures(key);
    CanvasServices().ShowAlert(kSaved, os::kPromptOk);
    std::wstring told = key;
    if (!isNew)
        CanvasServices().Notify(kNotifyTemplateReplaced, &told);
    CanvasServices().Notify(kNotifyTemplateExported, &told);
}

// The other pages' drag pictures still show the old preview.
void CExportTemplate::DropOtherViewsPictures(const std::wstring& key)
{
    CanvasServices().ForEachView([&](CPageView* view, bool active) {
        CImageCache* cache = view->GetPictures();
        if (!active && cache)
            project_->DropCachedImage(cache->GetOwnerKey(), key);
        return false;
    });
}

bool CExportTemplate::WriteTemplateCode(const std::wstring& workFolder)
{
    const std::wstring path = writer_->WriteTemplatePageFile();
    if (path.empty() || !PathExists(path)) {
        eventdlg::PlainAlert(kNoCode + path);
        return false;
    }
    std::wstring code;
    if (!ReadUtf8File(path, code)) {
        eventdlg::PlainAlert(kUnreadableCode + path);
        return false;
    }
    const std::wstring oldName = writer_->PathToClassName(page_.filePath) + kClassSuffix;
    if (code.find(oldName) == std::wstring::npos) {
        eventdlg::PlainAlert(kNoClassName + path);
        return false;
    }
    // The writer names a component page by its id, which it upper-cases in
    // place: the page keeps its own.
    const std::wstring guid = page_.guid;
    page_.componentPage = true;
    const std::wstring newName = writer_->GetPageClassName(page_) + kClassSuffix;
    page_.componentPage = false;
    page_.guid = guid;
    ReplaceAll(code, oldName, newName);
    return WriteUtf8File(workFolder + L"\\tmp.code", code, false);
}

void CExportTemplate::AddKnownSource(const std::wstring& name)
{
    const auto found = project_->GetTables().find(name);
    if (found != project_->GetTables().end())
        dataSources_[name] = found->second;
}

void CExportTemplate::AddKnownEvent(const std::wstring& name)
{
    if (const ServerEventRecord* event = project_->FindServerEvent(name))
        events_[name] = *event;
}

void CExportTemplate::CollectElementDependencies(const CElementList& elements, std::vector<std::wstring>& files)
{
    for (CElemeBaseAttrModel* element : elements) {
        if (element->kind == ElemeKind::Image && element->imageAttr)
            files.push_back(TrimChars(element->imageAttr->path, L"/"));
        if (element->style && !element->style->backgroundImage.empty())
            files.push_back(TrimChars(element->style->backgroundImage, L"/"));
        for (const auto& [name, event] : element->jsEvents) {
            AddTrimmed(files, event.stylesheets);
            AddTrimmed(files, event.scripts);
        }
        if (element->dataBinding && project_)
            AddKnownSource(element->dataBinding->script.tableName);
        for (const EventPropertyRecord& reference : element->eventProperties)
            if (project_)
                AddKnownEvent(reference.name);
        CollectElementDependencies(element->children, files);
    }
}

void CExportTemplate::CollectPageDependencies()
{
    if (!project_)
        return;
    for (const EventPropertyRecord& reference : page_.eventProperties1)
        AddKnownEvent(reference.name);
    for (const CDataSourceBinding& binding : page_.dataLists)
        AddKnownSource(binding.script.tableName);
}

bool CExportTemplate::WriteInfoFile(const std::wstring& path)
{
    CRecordFile file(path, false);
    CRecord record(file);
    record.SetInt(L"eC", std::int32_t(events_.size()))
        .SetInt(L"tC", std::int32_t(dataSources_.size()))
        .SetString(L"n", page_.name)
        .SetString(L"t", page_.title)
        .SetString(L"g", page_.guid)
        .SetFloat(L"ver", version_)
        .SetString(L"desc", description_)
        .SetString(L"au", CanvasServices().GetConfig().authorName)
        .SetInt(L"sv", project_ ? project_->kind : 0);
    CProjectSerializer serializer;
    serializer.WriteDbTables(record, dataSources_);
    record.Commit();
    serializer.WriteAjaxMethods(file, events_);
    return file.Save();
}

bool CExportTemplate::ExportPackage()
{
    if (!project_ || page_.name.size() <= kPageExtensionLength)
        return false;
    const std::wstring base = page_.name.substr(0, page_.name.size() - kPageExtensionLength);
    const std::wstring id = page_.guid;
    const std::wstring work = MakeExportWorkFolder(*project_, id);
    if (work.empty()) {
        CanvasServices().ShowAlert(kExportFailed, os::kPromptOk);
        return false;
    }
    if (!PathExists(page_.filePath)) {
        CanvasServices().ShowAlert(kNoPageFile + page_.filePath, os::kPromptOk);
        return false;
    }
    const std::wstring preview = PreviewPath(page_.filePath);
    if (!PathExists(preview)) {
        CanvasServices().ShowAlert(kNoPreview + preview, os::kPromptOk);
        return false;
    }
    if (!WriteTemplateCode(work))
        return false;
    std::vector<std::wstring> files = files_;
    CollectElementDependencies(view_->GetElements(), files);
    AddTrimmed(files, page_.referencedFiles);
    if (page_.scriptEvent) {
        AddTrimmed(files, page_.scriptEvent->stylesheets);
        AddTrimmed(files, page_.scriptEvent->scripts);
    }
    os::CopyFileOver(os::ResolveWinPath(preview), os::ResolveWinPath(work + L"\\" + base + L".png"));
    os::CopyFileOver(os::ResolveWinPath(page_.filePath), os::ResolveWinPath(work + L"\\" + base + kPageExtension));
    ListedFileCopy copy;
    CopyListedFiles(project_->JoinProjectPath(L"HTML", false), files, work, copy);
    CollectPageDependencies();
    const std::wstring package = project_->JoinProjectPath(L"Export", false) + L"\\" + id + kPackageExtension;
    if (!WriteInfoFile(work + L"\\info.b") || !PackWorkFolder(work, package, id)) {
        DeleteFolder(work);
        CanvasServices().ShowAlert(kExportFailed, os::kPromptOk);
        return false;
    }
    page_.description = description_;
    return true;
}
