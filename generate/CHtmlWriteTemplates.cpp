// Template instances: the template's markup from the project's cache (made
// on first use), its scripts merged once per page, the instance's class, id,
// attributes, text and parameters filled in, and the instance's content put
// into the template's containers.
#include "generate/CHtmlWrite.h"

#include "generate/CCssClassTable.h"
#include "generate/CSiteServices.h"
#include "generate/CStyleWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/TemplateFields.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <memory>
#include <vector>

namespace {

// Stands in the page for an instance whose template yields no entry; as a markup comment it shows
// nothing in the browser.
const wchar_t kNoTemplateMarkup[] = L"<!--无法生成TMP模板-->";
// Both placeholders are written into the cached markup and replaced in each instance's copy, so
// one cached text can serve instances with different ids and classes.
const wchar_t kIdPlaceholder[] = L"@{__TMPSHOWID__}";
const wchar_t kClassPlaceholder[] = L"@{__TMPSHOWCLASSNAME__}";
const wchar_t kAttrStart[] = L"@--__ATTRSTART__";
const wchar_t kAttrEnd[] = L"__ATTREND--@";

// The templates whose code is being generated on this thread, innermost
// last: an instance of one of them inside itself would never end.
thread_local std::vector<const CTemplateRecord*> templatesBeingBuilt;

// Keeps the chain balanced by scope: the record is pushed on construction and popped on
// destruction, also when an exception leaves the build. Copying is barred because a copy would pop
// a second time.
class BuildChainEntry {
public:
    explicit BuildChainEntry(const CTemplateRecord* t) { templatesBeingBuilt.push_back(t); }
    ~BuildChainEntry() { templatesBeingBuilt.pop_back(); }
    BuildChainEntry(const BuildChainEntry&) = delete;
    BuildChainEntry& operator=(const BuildChainEntry&) = delete;
};

bool IsBeingBuilt(const CTemplateRecord* t)
{
    return std::find(templatesBeingBuilt.begin(), templatesBeingBuilt.end(), t) != templatesBeingBuilt.end();
}

// Ampersands are left alone, so an entity typed into a value still works as one.
std::wstring EscapeAngles(std::wstring value)
{
    ReplaceAll(value, L"<", L"&lt;");
    ReplaceAll(value, L">", L"&gt;");
    return value;
}

// Class names without the "+" a designer class may end with.
std::wstring WithoutTrailingPluses(const std::wstring& classList)
{
    std::wstring out;
    std::size_t at = 0;
    // The bound includes size() so that an empty list or a trailing blank simply gives an empty
    // name, which is dropped. "btn+  red++" comes out as "btn red", and a name made of pluses
    // alone vanishes.
    while (at <= classList.size()) {
        std::size_t end = classList.find(L' ', at);
        if (end == std::wstring::npos)
            end = classList.size();
        std::wstring name = classList.substr(at, end - at);
        while (!name.empty() && name.back() == L'+')
            name.pop_back();
        if (!name.empty())
            out += (out.empty() ? L"" : L" ") + name;
        at = end + 1;
    }
    return out;
}

// The length test also keeps the unsigned subtraction from wrapping on text shorter than count.
std::wstring Tail(const std::wstring& text, std::size_t count)
{
    return text.size() > count ? text.substr(text.size() - count) : text;
}

}

// Fetches the template's entry, merges its scripts into the page run and fills in a copy of its
// markup. The result is empty when the name, the project, the record or its page data is missing.
std::wstring CHtmlWrite::WriteTemplateInstance(CElemeBaseAttrModel& e)
{
    const std::wstring& name = TemplateNameOf(e);
    CProjectModel* project = SiteServices().GetCurrentProject();
    if (name.empty() || !project)
        return {};
    CTemplateRecord* t = IsPluginInstance(e) ? project->FindPlugin(name) : project->FindTemplate(name);
    if (!t || !t->pageData)
        return {};
    writer_->AddUsedTemplate(t->pageData.get(), &e);
    TemplateCacheEntry* templateEntry = GetTemplateEntry(*t, kIdPlaceholder, kClassPlaceholder);
    if (!templateEntry)
        return kNoTemplateMarkup;
    MergeTemplateEntry(*templateEntry, t->pageData->guid);
    // A copy: the replacements below must not reach the cached text, which later instances start
    // from.
    std::wstring html = templateEntry->th;
    // The list has a first element here, since GetTemplateEntry returns null for an empty one.
    const CElemeBaseAttrModel* root = t->elements.front();
    if (root->textPlaceholder)
        ReplaceAll(html, L"<!--{" + root->GetId() + L"Text}-->", TextToHtml(e.GetText()));
    const std::wstring attrs = WriteAttributes(e);
    if (!attrs.empty()) {
        // The instance's attributes replace the whole marked block; without any, only the two
        // marks go and the template root's own attributes stay.
        html = InsertInstanceAttributes(html, attrs);
    } else {
        ReplaceAll(html, kAttrStart, L"");
        ReplaceAll(html, kAttrEnd, L"");
    }
    if (!html.empty() && t->pageData->outputScript != 0)
        FillInstancePlaceholders(e, *t, *templateEntry, html);
    return html;
}

// Works on html in place, and the order matters: containers are filled before the empty attributes
// are removed and the lines indented, so both steps also cover the content put into the
// containers.
void CHtmlWrite::FillInstancePlaceholders(CElemeBaseAttrModel& e, const CTemplateRecord& t,
    TemplateCacheEntry& templateEntry, std::wstring& html)
{
    // The instance's own rule first: the instance carries every class that
    // rule selects.
    CStyleWrite style;
    style.parentSelector = parentSelector_;
    style.rowMap = templateEntry.rowMap ? templateEntry.rowMap : entry_->rowMap;
    style.pageFont = pageFont_;
    style.kindFonts = kindFonts_;
    std::wstring rule, attrText, selector, classList, extra;
    style.WriteRule(e, rule, attrText, selector, classList, extra);
    if (!rule.empty()) {
        entry_->cs += rule;
        entry_->cs += extra;
    }
    const std::wstring cls = WithoutTrailingPluses(classList);
    // The blank after the placeholder goes with it, so a class list that continues with "box" does
    // not start with a blank.
    if (cls.empty())
        ReplaceAll(html, std::wstring(kClassPlaceholder) + L" ", L"");
    ReplaceAll(html, kClassPlaceholder, cls);
    // An instance without an id takes over the template root's; if that is empty too, the empty
    // attribute is removed further down.
    ReplaceAll(html, kIdPlaceholder, e.htmlId.empty() ? t.elements.front()->htmlId : e.htmlId);

    if (!e.envMap.empty()) {
        if (const CCssClassTable::ClassMap* classes = classMap_ ? classMap_->FindClasses(e.GetId()) : nullptr) {
            for (const auto& [key, entry] : *classes)
                ReplaceAll(html, L"@{" + key + L"}", entry.className);
        }
        // Escaped so that angle brackets in a parameter value show as text and do not open a tag.
        for (const auto& [parameter, value] : e.envMap)
            ReplaceAll(html, L"@" + parameter, EscapeAngles(value));
    }

    FillInstanceContainers(e, t, templateEntry, html);
    ReplaceAll(html, L" id=\"\"", L"");
    ReplaceAll(html, L" class=\"\"", L"");
    if (formatted_) {
        std::vector<std::wstring> lines;
        SplitLines(html, lines);
        html.clear();
        for (const std::wstring& line : lines)
            html += indent_ + line + newline_;
    }
}

// The first 32 characters of a content node's id name the container it fills. For a template
// "Card" and a content id ending in "a1b2c3" the selector is "._Card_a1b2c3", which sets this
// instance's container apart from the same container in other instances.
void CHtmlWrite::FillInstanceContainers(CElemeBaseAttrModel& e, const CTemplateRecord& t,
    TemplateCacheEntry& templateEntry, std::wstring& html)
{
    for (CElemeBaseAttrModel* content : e.instanceContent) {
        const std::wstring cid = content->GetId().substr(0, 32);
        const std::optional<CUnitValue> margin = GetContainerTopMargin(*content, templateEntry.containers);
        const std::wstring selector = L"._" + t.name + L"_" + Tail(content->GetId(), 6);
        // The child shares the entry, class table and language writer, so the rules and scripts of
        // the content land in the same page run.
        CHtmlWrite child(classMap_, entry_, writer_);
        child.SetPageKind(pageKind_);
        child.SetParentSelector(selector);
        child.SetTextFonts(pageFont_, kindFonts_);
        const std::wstring markup = child.WriteElements(content->children);
        const std::wstring placeholder = L"<!--{" + cid + L"}-->";
        if (formatted_)
            ReplaceKeepIndent(html, placeholder, markup);
        else
            ReplaceAll(html, placeholder, markup);
        // The container carries "_cid_" as a class in the template's markup; it becomes the
        // selector without its dot, which is what the rules written below match.
        ReplaceAll(html, L"_" + cid + L"_", selector.substr(1));
        // The first child's own rule leaves this margin out, so without the padding the content
        // would sit too high.
        if (margin)
            WriteContainerPadding(templateEntry.containers, selector, cid, *margin);
        WriteContainerPosition(templateEntry.containers, selector, cid, *content);
    }
}

// Entries are kept under the page guid, and the two placeholders count only while the code is
// generated: a later call gets the cached markup whatever it passes. The project owns the returned
// entry.
TemplateCacheEntry* CHtmlWrite::GetTemplateEntry(CTemplateRecord& t, const std::wstring& idPlaceholder,
    const std::wstring& classPlaceholder)
{
    if (t.elements.empty() || !t.pageData || IsBeingBuilt(&t))
        return nullptr;
    CProjectModel* project = SiteServices().GetCurrentProject();
    if (!project)
        return nullptr;
    const CPageData& page = *t.pageData;
    TemplateCacheEntry* templateEntry = project->FindTemplateCode(page.guid);
    if (!templateEntry) {
        // Holds this template in the chain while its elements are written. If A contains B and B
        // contains A, the inner A gets null here and is written as the marker, which ends the
        // recursion.
        BuildChainEntry building(&t);
        auto fresh = std::make_unique<TemplateCacheEntry>();
        // The template is generated with a language writer of its own, apart from the one of the
        // page that uses it.
        std::unique_ptr<CLanBaseWrite> server = CLanBaseWrite::Create(project);
        server->BeginPage(t.pageData.get());
        if (!page.stylesheetText.empty())
            fresh->cs += page.stylesheetText;
        std::wstring markup;
        if (page.outputScript != 0) {
            fresh->rowMap = &t.rows;
            for (CElemeBaseAttrModel* e : t.elements) {
                // The elements outlive a build, so names counted earlier are cleared before
                // counting again.
                e->nameIndex.classNames.clear();
                e->nameIndex.tagNames.clear();
                CountClassAndTagUse(e->nameIndex.classNames, e->nameIndex.tagNames, e->children);
            }
            CCssClassTable freshMap;
            CHtmlWrite html(&freshMap, fresh.get(), server.get());
            // Written as the template page it is, whatever page uses it, so
            // the markup carries the instance placeholders.
            html.SetPageKind(PageType::Template);
            html.SetSpecialPage(1);
            // Template "Card" with a guid starting "3f2a9c" gives the prefix "_Card_3f2a9_", so
            // equal class names in two templates stay apart.
            html.SetClassPrefix(L"_" + t.name + L"_" + page.guid.substr(0, 5) + L"_");
            html.SetTemplatePlaceholders(classPlaceholder, idPlaceholder);
            html.SetContainerMap(&fresh->containers);
            markup = html.WriteElements(t.elements);
            html.WritePageEvent(page.scriptEvent.get());
        } else {
            markup = server->GetTemplateOutputExpr();
        }
        fresh->elements.clear();
        fresh->th = markup;
        fresh->rowMap = &t.rows;
        // The pointer is taken before the move, which leaves fresh null. Until that move the entry
        // belongs to this block, so a build that throws leaves nothing in the cache.
        templateEntry = fresh.get();
        project->SetTemplateCode(page.guid, std::move(fresh));
    }
    // Covers an entry whose containers were not recorded during writing, such as one that holds
    // only the output expression. The map points at the template's elements and does not own them.
    if (templateEntry->containers.empty())
        CollectContainers(templateEntry->containers, t.elements);
    return templateEntry;
}

void CHtmlWrite::MergeTemplateEntry(const TemplateCacheEntry& templateEntry, const std::wstring& guid)
{
    // The insert fails for a guid already merged, so a second instance on the page does not repeat
    // the template's functions and script.
    if (!entry_->mergedTemplates.insert(guid).second)
        return;
    entry_->enb += templateEntry.enb;
    // These two go through code mode with this writer's contexts, so "@name" references in the
    // template's scripts are resolved for the page; the other texts are appended as they are.
    ResolvePlaceholders(templateEntry.gs, entry_->gs, false, 1);
    ResolvePlaceholders(templateEntry.js, entry_->js, false, 1);
    entry_->hs += templateEntry.hs;
    AppendMissingFiles(entry_->uj, templateEntry.uj);
    AppendMissingFiles(entry_->uc, templateEntry.uc);
}

// Keeps the order of first appearance, and a file listed twice in source is also added once.
void CHtmlWrite::AppendMissingFiles(std::vector<std::wstring>& destination, const std::vector<std::wstring>& source)
{
    for (const std::wstring& file : source) {
        if (std::find(destination.begin(), destination.end(), file) == destination.end())
            destination.push_back(file);
    }
}

// Replaces the first start mark, the first end mark and the text between them. If a mark is absent
// or they stand in the wrong order, html comes back unchanged.
std::wstring CHtmlWrite::InsertInstanceAttributes(const std::wstring& html, const std::wstring& attrs)
{
    const std::size_t start = html.find(kAttrStart);
    const std::size_t end = html.find(kAttrEnd);
    if (start == std::wstring::npos || end == std::wstring::npos || end < start)
        return html;
    return html.substr(0, start) + attrs + html.substr(end + std::wcslen(kAttrEnd));
}

// The search does not go below a container, so one nested inside another is not collected. For a
// repeated id the first element found is kept.
void CHtmlWrite::CollectContainers(ContainerMap& containers, const CElementList& elements)
{
    for (CElemeBaseAttrModel* e : elements) {
        if (IsContainer(*e))
            containers.emplace(e->GetId(), e);
        else if (!e->children.empty())
            CollectContainers(containers, e->children);
    }
}
