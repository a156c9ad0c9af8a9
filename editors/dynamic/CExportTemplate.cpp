/*
 * Registers a view's page as a template or exports it as a component package. Either way the
 * template actions do the work and return a result, whose message is shown if it has one. Only a
 * successful registration goes on to refresh the saved page, the other views' cached pictures and
 * the listeners.
 */
#include "editors/dynamic/CExportTemplate.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "editors/DialogLookServices.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "platform/gfx/ImageFile.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"

namespace {

const char kPreviewMime[] = "image/png";

}

// The view must not be null and must outlive this object, since page_ refers to its page data. The
// project is taken once, here, so a later change of project is not followed; it may be null.
CExportTemplate::CExportTemplate(CPageView* view)
    : view_(view), page_(view->GetPageData()), project_(CanvasServices().GetCurrentProject())
{
}

std::wstring CExportTemplate::GetTemplateKey() const
{
    // An empty key stands for having no project, and RegisterTemplate relies on that: its test for
    // an empty key is also what guards its use of *project_.
    return project_ ? CPageLoader::RegistryKeyOf(*project_, page_.filePath) : std::wstring();
}

std::vector<std::uint8_t> CExportTemplate::RenderPreview() const
{
    // A page that gives no picture yields empty bytes, and registration goes ahead without a
    // preview.
    const std::unique_ptr<gfx::Bitmap> picture = view_->RenderElementPicture();
    return picture ? gfx::ImageFile::Encode(*picture, kPreviewMime) : std::vector<std::uint8_t>();
}

bool CExportTemplate::RegisterTemplate(CPageLoader& loader)
{
    const std::wstring key = GetTemplateKey();
    if (key.empty())
        return false;
    const TemplateResult result = RegisterTemplatePage(
        *project_, loader, {key, page_.name, view_->GetDocument().GetSharedPageData(), RenderPreview()});
    if (result.outcome != TemplateOutcome::Done) {
        Tell(result);
        return false;
    }
    // The project's copy of the template, and the instances on other pages,
    // take the saved content as after the canvas's own save.
    view_->PropagateSavedPage(page_);
    DropOtherViewsPictures(key);
    std::wstring told = key;
    if (result.replaced)
        CanvasServices().Notify<kNotifyTemplateReplaced>(told);
    CanvasServices().Notify<kNotifyTemplateExported>(told);
    Tell(result);
    return true;
}

// The other pages' drag pictures still show the old preview.
void CExportTemplate::DropOtherViewsPictures(const std::wstring& key)
{
    CanvasServices().ForEachView([&](CPageView* view, bool active) {
        CImageCache* cache = view->GetPictures();
        // The active view is skipped, as are views without a picture cache. project_ is not null
        // here, because RegisterTemplate calls this only after finding a key.
        if (!active && cache)
            project_->DropCachedImage(cache->GetOwnerKey(), key);
        return false;
    });
}

void CExportTemplate::CollectElementDependencies(const CElementList& elements, std::vector<std::wstring>& files)
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. It also fills choices_.records, so this must run before ExportPackage for the package
    // to include them.
    if (project_)
        ::CollectElementDependencies(*project_, elements, files, choices_.records);
}

bool CExportTemplate::ExportPackage()
{
    if (!project_)
        return false;
    const TemplateResult result = ExportTemplatePackage(*project_, page_, view_->GetElements(), choices_);
    Tell(result);
    return result.outcome == TemplateOutcome::Done;
}

void CExportTemplate::Tell(const TemplateResult& result)
{
    if (result.message.empty())
        return;
    if (IsTemplateCodeOutcome(result.outcome))
        dialoglook::PlainAlert(result.message);
    else
        CanvasServices().ShowAlert(result.message, os::kPromptOk);
}
