// The save road: the page file, then the generated page; "*" goes only
// once both are on the disk.
#include "canvas/CWorkView.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "generate/CPageWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CTemplateRecord.h"

#include <filesystem>
#include <stdexcept>

namespace {

// A master page's font key uses this size when its own is not set.
constexpr int kDefaultFontSize = 12;

const wchar_t kOutsideBin[] = L"页面文件不在项目的BIN文件夹中，无法保存：";
const wchar_t kWriteFailed[] = L"无法写入文件：";
const wchar_t kNoRoot[] = L"模板文件需要一个节点元素！";
const wchar_t kTwoRoots[] = L"模板文件只能拥有一个根节点！";
const wchar_t kTemplateRoot[] = L"模板文件第一个根节点元素不能为模板！";
const wchar_t kRootWithoutChildren[] = L"模板文件第一个根节点元素必须可设置子节点！";
const wchar_t kElementsLeftOut[] = L"页面已生成，以下元素无法生成：";

std::wstring JoinNames(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names)
        text += (text.empty() ? L"" : L"、") + name;
    return text;
}

std::wstring WithoutMark(std::wstring title)
{
    std::erase(title, L'*');
    return title;
}

}

bool CWorkView::SavePage()
{
    CPageView* view = GetPageView();
    if (!view)
        return false;
    // The file must hold what the user sees, typed text included.
    if (textEditor_.IsEditing())
        textEditor_.EndEdit(false);
    CPageData& page = view->GetPageData();
    if (page.pageType == PageType::Master && page.font) {
        const int size = page.font->size > 0 ? page.font->size : kDefaultFontSize;
        page.storedText = page.font->family + std::to_wstring(size);
    }
    const std::wstring key = GetPageKey();
    if (key.empty()) {
        CanvasServices().ShowAlert(kOutsideBin + page.filePath, os::kPromptOk);
        return false;
    }
    if (EndsWith(page.filePath, L".tqel", true) && !CheckTemplateRoot())
        return false;

    if (CImageCache* cache = view->GetPictures())
        cache->SaveShadowImages();
    view->DropEmptyRows();
    CPageLoader loader(view);
    // The loader has told the user which file it could not write.
    if (!loader.SavePage())
        return false;
    view->PropagateSavedPage(page);
    if (page.pageType == PageType::Template)
        SaveTemplatePreview(page);
    if (!RegeneratePageHtml(key, page))
        return false;
    view->SetTitle(WithoutMark(view->GetTitle()));
    SaveChangedProject(view->GetDocument());
    CanvasServices().Notify<kNotifyPageSaved>();
    return true;
}

// The page's flushed image and data-source changes live in the project:
// its file is written when they changed it. A failed write keeps the flag,
// so the next save tries again (the user has been told).
void CWorkView::SaveChangedProject(CPageDocument& document)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project || document.projectChanged == 0)
        return;
    if (CProjectSerializer().WriteProject(*project))
        document.projectChanged = 0;
}

void CWorkView::SaveTemplatePreview(const CPageData& page)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    CPageView* view = GetPageView();
    const std::wstring key = project ? CPageLoader::RegistryKeyOf(*project, page.filePath) : std::wstring();
    if (!view || key.empty())
        return;
    const std::wstring shownPath = GetPluginPngPath(project->folder, key);
    const std::filesystem::path target = os::ResolveWinPath(shownPath);
    // Written beside and renamed over, so a failed write keeps the old one.
    std::filesystem::path temporary = target;
    temporary.replace_extension(".saving.png");
    std::unique_ptr<gfx::Bitmap> picture = RenderElementImage(os::FromUtf8(temporary.string()));
    std::error_code failed;
    if (picture)
        std::filesystem::rename(temporary, target, failed);
    if (!picture || failed) {
        std::filesystem::remove(temporary, failed);
        CanvasServices().ShowAlert(kWriteFailed + shownPath, os::kPromptOk);
        return;
    }
    if (CTemplateRecord* record = project->FindTemplate(key))
        record->thumbnail = std::move(picture);
}

std::wstring CWorkView::GetPageKey() const
{
    const CPageView* view = GetPageView();
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!view || !project)
        return {};
    const std::wstring& path = const_cast<CPageView*>(view)->GetPageData().filePath;
    const std::wstring bin = project->folder + L"\\BIN\\";
    std::wstring relative;
    if (!IsPageFileName(path) || !StartsWith(path, bin, true) ||
        !NormaliseRelativePath(path.substr(bin.size()), relative) || !IsPageFileName(relative))
        return {};
    return relative;
}

bool CWorkView::RegeneratePageHtml(const std::wstring& key, CPageData& page)
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    CPageView* view = GetPageView();
    if (!project || !view)
        return false;
    const std::wstring output = CPageWrite::GetOutputPath(project->folder, key, page.pageType, project->kind);
    // A page with a master page is written from what fills the master's
    // containers, not from its top-level list with the master's clones.
    const bool fromMaster = page.pageType == PageType::Normal && !page.masterPagePath.empty();
    const CElementList* roots = fromMaster ? GetMasterElements() : GetElements();
    ++page.contentVersion;
    if (!os::MakeFolders(os::ResolveWinPath(GetParentFolder(output)))) {
        CanvasServices().ShowAlert(kWriteFailed + output, os::kPromptOk);
        return false;
    }
    CPageWrite writer(roots, &page, &view->GetClassMap());
    writer.SetRowMap(&view->GetDocument().GetRows().GetEntries());
    try {
        if (!writer.Run(output)) {
            CanvasServices().ShowAlert(kWriteFailed + output, os::kPromptOk);
            return false;
        }
        if (!writer.GetLeftOutElements().empty())
            CanvasServices().ShowAlert(kElementsLeftOut + JoinNames(writer.GetLeftOutElements()), os::kPromptOk);
    } catch (const std::runtime_error& error) {
        // The server-code writers stop on a field type they cannot name;
        // the generated page stays as it was and the user reads why.
        CanvasServices().ShowAlert(os::FromUtf8(error.what()), os::kPromptOk);
        return false;
    }
    return true;
}

bool CWorkView::CheckTemplateRoot()
{
    const CElementList* elements = GetElements();
    const wchar_t* refusal = nullptr;
    if (!elements || elements->empty())
        refusal = kNoRoot;
    else if (elements->size() > 1)
        refusal = kTwoRoots;
    else if (elements->front()->kind == ElemeKind::Template)
        refusal = kTemplateRoot;
    else if (!elements->front()->CanHoldChildren(false))
        refusal = kRootWithoutChildren;
    if (!refusal)
        return true;
    CanvasServices().ShowAlert(refusal, os::kPromptOk);
    return false;
}
