/*
 * Writes one page to disk as a complete HTML document, together with the stylesheets it links. Run
 * drives the work: the body is built first, and while that happens the shared entry_ gathers
 * styles, script text and linked files, which the head and tail then print. The head therefore has
 * to be built late although it stands first in the output. The language-specific pieces come from
 * writer_, and the style classes from a table that may be the caller's. For a template page the
 * entry ends up in the project's template cache, and for a master the body is saved for reuse.
 */
#include "generate/CPageWrite.h"

#include "generate/CHtmlWrite.h"
#include "generate/CSiteServices.h"
#include "generate/CStyleWrite.h"
#include "generate/SiteLinks.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/ClockHelpers.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "store/CProjectSerializer.h"
#include "store/CProjectModel.h"

#include <algorithm>

namespace {

const wchar_t kTemplateClassPlaceholder[] = L"@{__TMPSHOWCLASSNAME__}";
const wchar_t kTemplateIdPlaceholder[] = L"@{__TMPSHOWID__}";

CProjectModel* Project()
{
    return SiteServices().GetCurrentProject();
}

// Fills every element's count of its children's classes and tags, which
// the style writer's selectors read.
void CountTreeNameUse(const CElementList& elements)
{
    // Clearing first keeps a second run over the same tree from adding to old counts.
    for (CElemeBaseAttrModel* e : elements) {
        e->nameIndex.classNames.clear();
        e->nameIndex.tagNames.clear();
        CountClassAndTagUse(e->nameIndex.classNames, e->nameIndex.tagNames, e->children);
        CountTreeNameUse(e->children);
    }
}

// Keeps the position of the first mention, which matters because the lists are linked in order.
void AppendMissing(std::vector<std::wstring>& list, const std::wstring& file)
{
    if (std::find(list.begin(), list.end(), file) == list.end())
        list.push_back(file);
}

// A text without the suffix comes back unchanged.
std::wstring CutSuffix(const std::wstring& text, const std::wstring& suffix)
{
    return EndsWith(text, suffix, true) ? text.substr(0, text.size() - suffix.size()) : text;
}

}

// A table passed in is used directly and emptied here, so the caller loses what it held. Without
// one the object's own table serves.
CPageWrite::CPageWrite(const CElementList* elements, CPageData* page, CCssClassTable* classTable)
    : elements_(elements), page_(page), classMap_(classTable ? classTable : &ownClassMap_)
{
    writer_ = CLanBaseWrite::Create(Project());
    writer_->BeginPage(page_);
    classMap_->Clear();
    // Taken once, so the links in this page's head share one value. The changed query makes
    // browsers fetch new copies of stylesheets and scripts after the page is written again.
    if (SiteServices().GetConfig().scriptCacheParameter != 0)
        cacheBuster_ = L"?" + std::to_wstring(TimeNow(nullptr));
}

CPageWrite::~CPageWrite() = default;

// The added endings keep the three kinds apart in one folder: with extension php, a.qel gives
// a.php, a.mqel gives a_master.php and a.tqel gives a_tmp.php.
std::wstring CPageWrite::GetOutputPath(const std::wstring& projectFolder, const std::wstring& binRelativePath,
                                       int pageKind, int projectKind)
{
    const std::wstring extension = ProjectPageExt(projectKind);
    std::wstring path = binRelativePath;
    if (pageKind == PageType::Master)
        path = CutSuffix(path, L".mqel") + L"_master." + extension;
    else if (pageKind == PageType::Template)
        path = CutSuffix(path, L".tqel") + L"_tmp." + extension;
    else
        path = CutSuffix(path, L".qel") + L"." + extension;
    return projectFolder + L"\\HTML\\" + path;
}

std::wstring CPageWrite::GetStyleSheetPath(const std::wstring& name) const
{
    const CProjectModel* project = Project();
    const std::wstring folder = project ? project->folder : std::wstring();
    // The folder is ensured on each call, even when the caller only wants to test whether the
    // sheet exists.
    EnsureFolderPath(folder, L"HTML\\styles");
    return folder + L"\\HTML\\styles\\" + name + L".css";
}

// Sheets share one flat folder, so a page's folders become part of the name: news\list.qel gives
// news_list and news\list.mqel gives news_list.master. A template goes by its name alone. A
// top-level project.qel becomes project_page.
std::wstring CPageWrite::GetStyleSheetName(const CPageData& page)
{
    std::wstring name;
    if (page.pageType == PageType::Template) {
        name = CutSuffix(page.name, L".tqel");
    } else {
        const CProjectModel* project = Project();
        name = project ? project->MakeBinRelativePath(page.filePath) : page.filePath;
        ReplaceAll(name, L"\\", L"_");
        name = CutSuffix(name, page.pageType == PageType::Master ? L".mqel" : L".qel");
    }
    // Master and template sheets take a form a normal page's name does not
    // give ("a.qel" is "a", "a.mqel" is "a.master"), and no page takes the
    // place of the sheets every page links.
    if (page.pageType == PageType::Master)
        name += L".master";
    else if (page.pageType == PageType::Template)
        name += L".template";
    else if (IsSameTextNoCase(name, L"project") || IsSameTextNoCase(name, L"template"))
        name += L"_page";
    return name;
}

bool CPageWrite::WriteText(const std::wstring& path, const std::wstring& text) const
{
    return SiteServices().WriteTextFile(path, text, false);
}

// Returns whether the page file itself was written; results of the stylesheet writes are not part
// of it.
bool CPageWrite::Run(const std::wstring& outputPath)
{
    // entry_ is the working pointer and ownedEntry_ the owner. On a template page the ownership
    // moves to the project midway, and entry_ is still read afterwards, so the project must keep
    // the object alive until Run ends.
    ownedEntry_ = std::make_unique<TemplateCacheEntry>();
    entry_ = ownedEntry_.get();
    entry_->rowMap = rowMap_;
    const std::wstring body = BuildBody();
    // Comes before BuildTail and BuildHead, which print the scripts and file lists it fills.
    CollectPageScripts();
    const std::wstring tail = BuildTail();
    // Sets the sheet name that BuildHead links, and so has to run before it.
    if (page_->pageType != PageType::Template)
        WritePageStyleSheet();
    WriteTemplateStyleSheet(true);
    const std::wstring head = BuildHead();
    const bool written = WriteText(outputPath, head + body + tail);
    // Read while the entry still exists, as it may be released just below.
    leftOut_ = entry_->leftOut;
    writer_->WriteCodeBehind();
    // Still set when the entry was not handed to the project; then it is freed and the pointer to
    // it cleared.
    if (ownedEntry_) {
        ownedEntry_.reset();
        entry_ = nullptr;
    }
    return written;
}

std::wstring CPageWrite::BuildBody()
{
    // Runs first so that the project's linked files precede those of the page's events in the
    // head.
    WriteProjectStyleSheet();
    std::wstring body;
    // Such a page gets only the expression that prints its template; no elements are written and
    // no class rules collected.
    if (page_->outputScript == 0) {
        body = writer_->GetTemplateOutputExpr();
        entry_->th = body;
        return body;
    }
    if (page_->masterPagePath.empty())
        BuildPlainBody(body);
    else
        BuildMasterBody(body);
    return body;
}

// Writes the sheet shared by the project's pages, in the order base sheet, body rule, tag rules,
// so that later rules win over equal earlier ones. It also prepares this page's own body
// declarations and the project's file links in entry_.
void CPageWrite::WriteProjectStyleSheet()
{
    const CProjectModel* project = Project();
    CStyleWrite style;
    projectCss_ += SiteServices().GetBaseStyleSheet();
    std::wstring decls;
    if (project) {
        style.WriteFont(&project->defaultFont, decls);
        style.WriteBackground(project->bodyStyle.get(), decls);
    }
    if (!decls.empty())
        projectCss_ += L"\r\nbody{" + decls + L"}\r\n";
    if (project)
        WriteTagStyles(project->GetPublicFonts(), project->GetPublicStyles(), projectCss_);
    WriteText(GetStyleSheetPath(L"project"), projectCss_);

    // Only collected here; WritePageStyleSheet wraps them in a body rule in the page's own sheet.
    style.WriteFont(page_->font.get(), entry_->hs);
    style.WriteBackground(page_->style.get(), entry_->hs);
    if (SiteServices().GetConfig().bodyMinimumSize != 0)
        entry_->hs += L"min-width:" + std::to_wstring(page_->width) + L"px;min-height:" + std::to_wstring(page_->height)
            + L"px;";
    if (project)
        AddFileReferences(project->referencedFiles);
}

// Writes one rule for each kind in fonts and one with :hover for each kind in hoverFonts. A kind
// whose tag is A gives "a {...}" and "a:hover {...}".
void CPageWrite::WriteTagStyles(const std::map<std::int32_t, CFontStyle>& fonts,
                                const std::map<std::int32_t, CFontStyle>& hoverFonts, std::wstring& css) const
{
    CStyleWrite style;
    for (const auto& [kind, font] : fonts) {
        std::wstring decls;
        style.WriteFont(&font, decls);
        css += LowerCaseAZ(ElementKindTag(kind)) + L" {" + decls + L"}\r\n";
    }
    for (const auto& [kind, font] : hoverFonts) {
        std::wstring decls;
        style.WriteFont(&font, decls);
        css += LowerCaseAZ(ElementKindTag(kind)) + L":hover {" + decls + L"}\r\n";
    }
}

void CPageWrite::AddFileReferences(const std::vector<std::wstring>& files)
{
    for (const std::wstring& file : files)
        AppendMissing(EndsWith(file, L".css", true) ? entry_->uc : entry_->uj, file);
}

// Works out the fonts text is written with: the project's default merged with the page's font, and
// the project's font for each element kind merged with the page's. kindFonts_ is a copy, so the
// project's fonts stay as they are.
void CPageWrite::PrepareTextFonts(const CPageData* fontPage)
{
    const CProjectModel* project = SiteServices().GetCurrentProject();
    const CFontStyle base = project ? project->defaultFont : CFontStyle();
    textFont_ = MergeFontStyle(base, fontPage ? fontPage->font.get() : nullptr);
    kindFonts_.clear();
    if (project)
        kindFonts_ = project->GetPublicFonts();
    for (const auto& [kind, font] : page_->pageFonts) {
        CFontStyle merged = font;
        // A kind the project does not style keeps the page's font as it is.
        if (auto found = kindFonts_.find(kind); found != kindFonts_.end())
            MergeFontStyleInto(&found->second, &font, merged, false);
        kindFonts_[kind] = merged;
    }
}

void CPageWrite::BuildPlainBody(std::wstring& body)
{
    // Must precede WriteElements, since the counts are read while styles are written.
    CountTreeNameUse(*elements_);
    const bool templatePage = page_->pageType == PageType::Template;
    PrepareTextFonts(page_);
    CHtmlWrite html(classMap_, entry_, writer_.get());
    // Passes pointers to members, so both fonts have to be prepared before the elements are
    // written.
    html.SetTextFonts(&textFont_, &kindFonts_);
    html.SetPageKind(page_->pageType);
    html.SetParentSelector(L"body");
    html.SetClassPrefix(GetTemplateClassPrefix());
    html.SetSpecialPage(page_->pageType != PageType::Normal ? 1 : 0);
    if (templatePage)
        html.SetTemplatePlaceholders(kTemplateClassPlaceholder, kTemplateIdPlaceholder);
    body = html.WriteElements(*elements_);
    html.WritePageEvent(page_->scriptEvent.get());
    // Saved before the replacements below: the entry keeps the placeholders and attribute marks,
    // while only the template's own page gets them filled or removed.
    entry_->th = body;
    // The template's own page shows the first element's text where its comment mark stands. For id
    // E the mark is <!--{EText}-->.
    if (templatePage && !elements_->empty() && elements_->front()->textPlaceholder) {
        const CElemeBaseAttrModel* first = elements_->front();
        ReplaceAll(body, L"<!--{" + first->GetId() + L"Text}-->", CHtmlWrite::TextToHtml(first->GetText()));
    }
    if (templatePage) {
        ReplaceAll(body, L"@--__ATTRSTART__", L"");
        ReplaceAll(body, L"__ATTREND--@", L"");
    } else if (page_->pageType == PageType::Master) {
        SaveMasterCache(body);
    }
    // Needs the elements written first, because that is what fills the class table.
    CollectClassTableCss();
}

// The first element's otherClassName wins; otherwise the prefix is an underscore followed by the
// page's letter name. Other page kinds and empty templates get no prefix.
std::wstring CPageWrite::GetTemplateClassPrefix()
{
    if (page_->pageType != PageType::Template || elements_->empty())
        return {};
    const CElemeBaseAttrModel* first = elements_->front();
    if (!first->otherClassName.empty())
        return first->otherClassName;
    std::wstring letters;
    GetLetterName(*page_, letters);
    return L"_" + letters;
}

void CPageWrite::SaveMasterCache(const std::wstring& body)
{
    CProjectModel* project = Project();
    if (!project)
        return;
    // The cache file is named by the master's guid: one without has none.
    if (!page_->guid.empty()) {
        EnsureFolderPath(project->folder, L"Cache\\Master");
        WriteText(project->folder + L"\\Cache\\Master\\" + page_->guid, body);
    }
    // Updated even without a guid, so the project in memory has the current body in either case.
    if (MasterPageEntry* master = project->FindMasterPage(project->MakeBinKey(page_->filePath)))
        master->text = body;
}

void CPageWrite::CollectClassTableCss()
{
    classMap_->WriteRules(entry_->cs);
}

// Joins tag rules, the body rule, class rules and finally the page's own stylesheet text, which
// thus overrides generated rules of equal weight. The name is remembered for BuildStyleSheetLinks.
void CPageWrite::WritePageStyleSheet()
{
    std::wstring css;
    WriteTagStyles(page_->pageFonts, page_->pageStyles, css);
    if (!entry_->hs.empty())
        css += L"body{" + entry_->hs + L"}\r\n";
    css += entry_->cs + page_->stylesheetText;
    const std::wstring name = GetStyleSheetName(*page_);
    WriteText(GetStyleSheetPath(name), css);
    if (page_->pageType == PageType::Master)
        masterStyleName_ = name;
    else
        pageStyleName_ = name;
    // Already written, so they must not turn up again in whatever is collected next.
    entry_->hs.clear();
    entry_->cs.clear();
}

// Run passes true, which does nothing unless the page is a template. BuildStyleSheetLinks passes
// false to create the shared template sheet when a page needs it and it is missing.
void CPageWrite::WriteTemplateStyleSheet(bool onlyForTemplatePage)
{
    const bool templatePage = page_->pageType == PageType::Template;
    if (onlyForTemplatePage && !templatePage)
        return;
    CProjectModel* project = Project();
    if (!project)
        return;
    // The second test makes the handover happen once; on a later call for the same page the entry
    // already belongs to the project.
    if (templatePage && ownedEntry_) {
        entry_->cs += page_->stylesheetText;
        // The cache outlives this page's elements and rows.
        entry_->elements.clear();
        entry_->containers.clear();
        entry_->rowMap = nullptr;
        project->SetTemplateCode(page_->guid, std::move(ownedEntry_));
    }
    std::wstring css;
    // A build saves the cache once, after its last template page.
    if (SiteServices().IsBuildRunning())
        css = CProjectSerializer::TemplateCacheCss(project->GetTemplateCodeMap());
    else
        CPageLoader().SaveTemplateCache(css);
    WriteText(GetStyleSheetPath(L"template"), css);
}

void CPageWrite::CollectPageScripts()
{
    CProjectModel* project = Project();
    // The events' own files, each once; files the project links as well
    // are linked again.
    std::vector<std::wstring> eventStyles, eventScripts;
    for (const ScriptEventUsage& usage : page_->scriptEventUsages) {
        const ScriptEventRecord* event = nullptr;
        // A page with its own script events looks only there, with no fallback to the project's.
        // Events that cannot be found are skipped.
        if (page_->ownScriptEvents != 0) {
            auto found = page_->jsEvents.find(usage.name);
            event = found == page_->jsEvents.end() ? nullptr : &found->second;
        } else if (project) {
            event = project->FindJsEvent(usage.name);
        }
        if (!event)
            continue;
        if (!event->globalScript.empty())
            entry_->gs += event->globalScript + L"\r\n";
        if (!event->script.empty()) {
            std::wstring arguments;
            for (const ScriptEventUsage::Argument& argument : usage.arguments) {
                if (!arguments.empty())
                    arguments += L",";
                arguments += L"\"" + argument.name + L"\":"
                    + (argument.isText ? L"\"" + argument.value + L"\"" : argument.value);
            }
            // The wrapper keeps the script's variables local and hands its arguments over as
            // _data. A non-text argument id with value 5 ends the call with ({"id":5}); as text it
            // would be "id":"5".
            entry_->js += L"(function(_data){\r\n" + event->script + L"\r\n})({" + arguments + L"});\r\n";
        }
        for (const std::wstring& file : event->stylesheets)
            if (std::find(eventStyles.begin(), eventStyles.end(), file) == eventStyles.end()) {
                eventStyles.push_back(file);
                entry_->uc.push_back(file);
            }
        for (const std::wstring& file : event->scripts)
            if (std::find(eventScripts.begin(), eventScripts.end(), file) == eventScripts.end()) {
                eventScripts.push_back(file);
                entry_->uj.push_back(file);
            }
    }
}

std::wstring CPageWrite::BuildTail()
{
    std::wstring tail = writer_->GetBodyScriptExpr();
    // Stands at the end of the body, when the elements above are already parsed. The global part
    // comes first because the wrapped functions run at once and may use what it defines.
    if (!entry_->js.empty())
        tail += L"<script type=\"text/javascript\">\r\n" + entry_->gs + entry_->js + entry_->enb + L"</script>";
    return tail + L"</body>\r\n</html>\r\n";
}

std::wstring CPageWrite::StyleSheetLink(const std::wstring& href) const
{
    return L"    <link type=\"text/css\" href=\"" + href + cacheBuster_ + L"\" rel=\"stylesheet\" />\r\n";
}

std::wstring CPageWrite::BuildHead()
{
    const CProjectModel* project = Project();
    std::wstring script = page_->scriptText;
    // For a page with a known, loaded master, the master's script text replaces the page's own.
    if (!page_->masterPagePath.empty() && project)
        if (const MasterPageEntry* master = project->FindMasterPage(page_->masterPagePath); master && master->pageData)
            script = master->pageData->scriptText;
    std::wstring head;
    // Goes before the doctype: with the PHP writer this block creates $page, which the echo tags
    // in the head and body use.
    writer_->WritePageHeader(head);
    head += L"<!DOCTYPE html>\r\n\r\n<html>\r\n<head>\r\n";
    head += L"    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + (project ? project->charset : L"utf-8")
        + L"\" />\r\n";
    // For project kinds other than 0 the title is left to the writer's expression, so it does not
    // appear twice.
    head += L"    <title>" + (project && project->kind != 0 ? std::wstring() : PlainPageTitle()) + writer_->GetPageTitleExpr()
        + L"</title>\r\n";
    head += L"    <meta name=\"keywords\" content=\"" + writer_->GetPageKeywordExpr() + L"\" />\r\n";
    head += L"    <meta name=\"description\" content=\"" + writer_->GetPageDescriptionExpr() + L"\" />\r\n";
    for (const std::wstring& file : entry_->uc)
        head += StyleSheetLink(SiteAddress(file));
    // Follows the linked files, so the generated sheets win over them where rules have equal
    // weight.
    BuildStyleSheetLinks(head);
    for (const std::wstring& file : entry_->uj)
        head += L"    <script type=\"text/javascript\" src=\"" + SiteAddress(file) + cacheBuster_ + L"\"></script>\r\n";
    // Placed after the script files, so the inline text can use what they define.
    if (!script.empty())
        head += L"<script type=\"text/javascript\">\r\n" + script + L"\r\n</script>\r\n";
    head += writer_->GetHeadScriptExpr() + L"</head>\r\n<body>\r\n";
    return head;
}

std::wstring CPageWrite::PlainPageTitle() const
{
    return CHtmlWrite::TextToHtml(writer_->OwnPageTitle());
}

std::wstring CPageWrite::SiteAddress(const std::wstring& file) const
{
    // Other files are put below the site root. With the PHP writer, styles/a.css becomes an echo
    // of $page->RPath followed by /styles/a.css, so the link works from pages in subfolders.
    if (sitelinks::IsAddressAsTyped(file))
        return file;
    return writer_->GetRootPathExpr(1) + L"/" + sitelinks::SiteFile(file);
}

// Links run from general to specific: project, template, master, page. With rules of equal weight
// the page's own sheet therefore has the last word.
void CPageWrite::BuildStyleSheetLinks(std::wstring& head)
{
    const auto sheet = [this](const std::wstring& name) { return SiteAddress(L"styles/" + name + L".css"); };
    head += StyleSheetLink(sheet(L"project"));
    if (writer_->GetUsedTemplateCount() > 0 || page_->pageType == PageType::Template) {
        if (!SiteServices().FileExists(GetStyleSheetPath(L"template")))
            WriteTemplateStyleSheet(false);
        head += StyleSheetLink(sheet(L"template"));
    }
    // The name is set when a master's sheet is written; the file test avoids a link to a sheet
    // that did not reach the disk.
    if (!masterStyleName_.empty() && SiteServices().FileExists(GetStyleSheetPath(masterStyleName_)))
        head += StyleSheetLink(sheet(masterStyleName_));
    // Stays empty on a template page, because Run writes no page sheet for it.
    if (!pageStyleName_.empty())
        head += StyleSheetLink(sheet(pageStyleName_));
}
