/*
 * Builds the body of a page that has a master page. BuildMasterBody takes the master's markup from
 * memory, else from its cache file, else writes it from the master's elements, and MergeIntoMaster
 * then puts the page's own content in place of the container placeholders. The writers of both
 * steps share entry_ and classMap_, and the merge reads the containers in entry_ for margin,
 * padding and position, so they are passed on there first.
 */
#include "generate/CPageWrite.h"

#include "generate/CHtmlWrite.h"
#include "generate/CSiteServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

namespace {

// The master containers of the list and below, by id; the first of an id
// stays.
void CollectContainers(std::map<std::wstring, CElemeBaseAttrModel*>& containers, const CElementList& elements)
{
    for (CElemeBaseAttrModel* e : elements) {
        // A container is not searched further, so one nested inside another is not collected; only
        // other elements pass the search on to their children.
        if (e->masterContainer != 0)
            containers.emplace(e->GetId(), e);
        else
            CollectContainers(containers, e->children);
    }
}

}

void CPageWrite::BuildMasterBody(std::wstring& body)
{
    CProjectModel* project = SiteServices().GetCurrentProject();
    const std::wstring folder = project ? project->folder : std::wstring();
    MasterPageEntry* master = project ? project->FindMasterPage(page_->masterPagePath) : nullptr;
    CPageData* masterPage = master ? master->pageData.get() : nullptr;
    std::unique_ptr<CLanBaseWrite> masterWriter = CLanBaseWrite::Create(project);
    masterWriter->BeginPage(masterPage);
    PrepareTextFonts(masterPage);
    CHtmlWrite html(classMap_, entry_, masterWriter.get());
    html.SetTextFonts(&textFont_, &kindFonts_);
    const ScriptEventRecord* masterEvent = masterPage ? masterPage->scriptEvent.get() : nullptr;

    std::wstring markup = masterPage ? master->text : std::wstring();
    if (markup.empty() && masterPage) {
        const std::wstring cached = folder + L"\\Cache\\Master\\" + masterPage->guid;
        if (SiteServices().ReadUtf8(cached, markup) && !markup.empty())
            master->text = markup;
    }
    if (!markup.empty()) {
        // The cached markup says nothing of the containers; without them the
        // padding a container takes over would vanish from the second save on.
        CollectContainers(entry_->containers, master->elements);
        html.WritePageEvent(masterEvent);
        MergeIntoMaster(markup);
        masterStyleName_ = GetStyleSheetName(*masterPage);
        CollectClassTableCss();
        body = markup;
        return;
    }
    // Reached only without ready markup: a master whose markup is in memory or in the cache is
    // used without looking for its file.
    const std::wstring masterFile = folder + L"\\BIN" + page_->masterPagePath;
    if (!masterPage || !PathExists(masterFile)) {
        body = L"<!--无法找到模板" + masterFile + L"-->\r\n";
        return;
    }
    // The master's elements are written against the master's own rows; the page's row map comes
    // back right after, before the merge writes the page's elements.
    entry_->rowMap = &master->rows;
    html.SetPageKind(page_->pageType);
    html.SetContainerMap(&entry_->containers);
    html.SetParentSelector(L"body");
    markup = html.WriteElements(master->elements);
    entry_->rowMap = rowMap_;
    // Kept before the merge, while the placeholders are still in it, so that the next page with
    // this master can fill them with its own content.
    master->text = markup;
    // The master's own sheet carries its rules; what was collected so far
    // would repeat them.
    masterStyleName_ = GetStyleSheetName(*masterPage);
    entry_->hs.clear();
    entry_->cs.clear();
    html.WritePageEvent(masterEvent);
    MergeIntoMaster(markup);
    CollectClassTableCss();
    body = markup;
}

void CPageWrite::MergeIntoMaster(std::wstring& markup)
{
    const bool formatted = SiteServices().GetConfig().compactHtml != 0;
    CHtmlWrite pageEvents(classMap_, entry_, writer_.get());
    for (CElemeBaseAttrModel* holder : *elements_) {
        if (holder->masterCopy != 0)
            continue;
        const std::wstring id = holder->GetId();
        // The last six characters name the class: the id box1234567 gives .m_234567, and an id of
        // six characters or fewer is used whole.
        const std::wstring tail = id.size() > 6 ? id.substr(id.size() - 6) : id;
        const std::wstring selector = L".m_" + tail;
        CHtmlWrite content(classMap_, entry_, writer_.get());
        content.SetPageKind(page_->pageType);
        content.SetTextFonts(&textFont_, &kindFonts_);
        content.SetParentSelector(selector);
        const std::optional<CUnitValue> margin = content.GetContainerTopMargin(*holder, entry_->containers);
        const std::wstring children = content.WriteElements(holder->children);
        const std::wstring placeholder = L"<!--{" + id + L"}-->";
        if (formatted)
            ReplaceKeepIndent(markup, placeholder, children);
        else
            ReplaceAll(markup, placeholder, children);
        // Puts the class name without its dot, such as m_234567, where the markup has
        // _box1234567_, so that it matches the rules written under selector.
        ReplaceAll(markup, L"_" + id + L"_", selector.substr(1));
        if (margin)
            content.WriteContainerPadding(entry_->containers, selector, id, *margin);
        content.WriteContainerPosition(entry_->containers, selector, id, *holder);
    }
    // Once for the page, however many containers it fills.
    pageEvents.WritePageEvent(page_->scriptEvent.get());
}
