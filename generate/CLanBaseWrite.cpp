/*
 * Turns a project into server-side code and doubles as the plain writer, whose language hooks
 * mostly return empty text. Create picks the writer by project kind, and BeginPage then sets the
 * page and names that later calls read. Code for a page gathers in string members, which
 * PageClassText joins into one class. GenerateServerCode stores the progress callback before
 * making folders, and files sent through WriteOutputFileChecked are reported to it. The project,
 * pages and list elements are borrowed pointers, so they must outlive their use here.
 */
#include "generate/CLanBaseWrite.h"

#include <cwctype>

#include "dynamic/ProjectDatabase.h"
#include "generate/CAspNetWrite.h"
#include "generate/CPHPWrite.h"
#include "generate/CSiteServices.h"
#include "generate/CodeTextUtils.h"
#include "model/CPageData.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"

namespace {

// The characters of a template page's key that its names carry.
constexpr size_t kTemplateKeyLength = 10;

}

std::unique_ptr<CLanBaseWrite> CLanBaseWrite::Create(const CProjectModel* project)
{
    if (!project)
        project = SiteServices().GetCurrentProject();
    // With neither an argument nor a current project the kind falls back to 0 and the writer holds
    // a null project, which is why methods here test project_ before reading it.
    std::int32_t kind = project ? project->kind : 0;
    if (kind == kProjectAspNet)
        return std::make_unique<CAspNetWrite>(project);
    if (kind == kProjectPhp)
        return std::make_unique<CPHPWrite>(project);
    return std::make_unique<CLanBaseWrite>(project);
}

CLanBaseWrite::CLanBaseWrite(const CProjectModel* project) : project_(project) {}

CLanBaseWrite::~CLanBaseWrite()
{
    // db_ is set only by GetDatabase, so a writer that never asked for the database has nothing to
    // release.
    if (db_)
        CDataSQL::DeleteSQL(db_);
}

CDataSQL* CLanBaseWrite::GetDatabase()
{
    if (!dbOpened_) {
        // Set before the attempt, so the outcome is kept whatever it is: a null result is
        // remembered and returned again instead of trying to connect on every call.
        dbOpened_ = true;
        db_ = OpenProjectDatabase();
    }
    return db_;
}

std::wstring CLanBaseWrite::ProjectFolder() const
{
    return project_ ? project_->folder : std::wstring();
}

std::wstring CLanBaseWrite::UpperPrefix(const std::wstring& text, size_t count)
{
    // substr clamps the count, so text shorter than count is taken whole and empty text stays
    // empty.
    std::wstring part = text.substr(0, count);
    for (wchar_t& ch : part)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return part;
}

std::wstring CLanBaseWrite::TemplateKey(const std::wstring& templateKey)
{
    return UpperPrefix(templateKey, kTemplateKeyLength);
}

std::wstring CLanBaseWrite::OwnTemplateKey() const
{
    return page ? TemplateKey(page->guid) : std::wstring();
}

const CDataTableInfo* CLanBaseWrite::FindTable(const CDataSourceBinding& binding) const
{
    // The lookup goes by table id, so callers must handle null both for a missing project and for
    // an id the project does not find.
    return project_ ? project_->FindDataSource(binding.script.tableId) : nullptr;
}

void CLanBaseWrite::BeginPage(CPageData* newPage)
{
    // A null page only clears the current page; pageName, pageClassName and usedSources keep what
    // earlier pages left in them.
    page = newPage;
    if (!page)
        return;
    SetPageName(page->filePath);
    // usedSources is a set that grows from page to page: a column selected by several lists is
    // held once, and nothing is removed here.
    for (const CDataSourceBinding& list : page->dataLists)
        usedSources.insert(list.script.columns.begin(), list.script.columns.end());
}

std::wstring CLanBaseWrite::GetTypeName(int) { return {}; }

std::wstring CLanBaseWrite::GetAppCodePath(const std::wstring& sub)
{
    std::wstring path = ProjectFolder() + L"\\HTML\\App_Code";
    return sub.empty() ? path : path + L"\\" + sub;
}

std::wstring CLanBaseWrite::GetHtmlPath(const std::wstring& name)
{
    // The literal name stands in only when there is no project; a project's own setting is used as
    // it is.
    const std::wstring admin = project_ ? project_->adminFolderName : L"admin";
    return ProjectFolder() + L"\\html\\" + admin + L"\\" + name;
}

// The page's global fields go in first, then the hooks run in the order info, list, events. In
// this class those hooks are empty, so only the global fields are collected.
void CLanBaseWrite::CollectPageRefs()
{
    if (page)
        pageRefs.insert(page->globalFields.begin(), page->globalFields.end());
    WriteInfoDataCode();
    WriteListDataCode();
    WritePageEventsCode();
}

void CLanBaseWrite::WriteListDataCode() {}
void CLanBaseWrite::WriteInfoDataCode() {}
void CLanBaseWrite::WritePageEventsCode() {}
void CLanBaseWrite::WritePageHeader(std::wstring&) {}
void CLanBaseWrite::WriteCodeBehind() {}

void CLanBaseWrite::GenerateServerCode(ServerCodeProgress progress)
{
    // The parameter hides the member of the same name, hence the explicit this. It is stored
    // before any output so that files written later in the run can be reported.
    this->progress = std::move(progress);
    CreateOutputFolders();
}

void CLanBaseWrite::ReplaceFieldRefs(std::wstring&, const std::wstring&, const std::wstring&) {}

std::wstring CLanBaseWrite::GetValueExpr(const std::wstring&, const ValueBindingContext&, int) { return {}; }

void CLanBaseWrite::BeginListLoop(CElemeBaseAttrModel*, std::wstring&) {}
void CLanBaseWrite::EndListLoop(const CDataSourceBinding*, std::wstring&) {}

void CLanBaseWrite::AddUsedKey(CElemeBaseAttrModel* listElement)
{
    // Elements stay in call order and duplicates are kept, unlike the set and map that hold used
    // sources and templates.
    listElements.push_back(listElement);
}

void CLanBaseWrite::WriteDbConfig(std::wstring&, const CProjectModel*) {}
std::wstring CLanBaseWrite::GetImagePathExpr(const std::wstring&, int) { return {}; }
std::wstring CLanBaseWrite::GetPageTitleExpr() { return {}; }

std::wstring CLanBaseWrite::OwnPageTitle() const
{
    if (!page)
        return {};
    std::wstring title = TrimText(page->title);
    if (title.empty()) {
        // The file path wins over the page name as the source of a substitute title, so a page
        // saved as news.html with a blank title gets "news".
        title = GetFileNameOfPath(page->filePath.empty() ? page->name : page->filePath);
        const size_t dot = title.rfind(L'.');
        // A dot in first place is not taken as the start of an extension; cutting there would
        // leave an empty title.
        if (dot != std::wstring::npos && dot > 0)
            title.resize(dot);
    }
    return title;
}
std::wstring CLanBaseWrite::GetPageKeywordExpr() { return {}; }
std::wstring CLanBaseWrite::GetPageDescriptionExpr() { return {}; }

std::wstring CLanBaseWrite::GetRootPathExpr(int)
{
    return project_ ? project_->virtualPath : std::wstring();
}

void CLanBaseWrite::CreateVersionSqlFolder() {}
int CLanBaseWrite::ScanEventClasses(const std::wstring&, const std::wstring&, int) { return 0; }
int CLanBaseWrite::ScanPublicMethods(const std::wstring&, const std::wstring&) { return 1; }
std::wstring CLanBaseWrite::GetBodyScriptExpr() { return {}; }
std::wstring CLanBaseWrite::GetTemplateOutputExpr() { return {}; }

std::wstring CLanBaseWrite::GetPageCallExpr(const std::wstring&, const std::wstring&, const std::wstring&)
{
    return {};
}

std::wstring CLanBaseWrite::BeginControlIf(const std::wstring&, const std::wstring&, const std::wstring&)
{
    return {};
}

void CLanBaseWrite::EndControlIf(std::wstring&) {}
void CLanBaseWrite::GetAttrExpr(std::wstring&, const std::wstring&, const std::wstring&) {}

// The empty entry is the code root itself. Paths come from the virtual GetAppCodePath, so a writer
// with another root gets the same subfolders without overriding this method.
void CLanBaseWrite::CreateOutputFolders()
{
    // One level per call, so parents come first.
    for (const wchar_t* sub : {L"", L"Pages", L"Entity", L"BLL", L"DAL", L"Controllers", L"BLL\\Events", L"DAL\\Events"})
        EnsureFolder(GetAppCodePath(sub));
}

std::wstring CLanBaseWrite::WriteTemplatePageFile() { return {}; }

std::wstring CLanBaseWrite::PageClassText(const std::wstring& lead, const std::wstring& classLine,
                                          const std::wstring& loadOpen, const std::wstring& loadClose,
                                          const std::wstring& closing) const
{
    // Inside the load method the page's load code precedes the template setup, and event code
    // comes last, so the generated events run after both. Members stand before that method and
    // further methods after it.
    return lead + classLine + classMembers + loadOpen + pageLoadCode + templateInitCode + pageEventCode + loadClose +
           classMethods + closing;
}

void CLanBaseWrite::WriteOutputFile(const std::wstring& path, const std::wstring& text)
{
    // The result is dropped here, so a failed write passes silently; callers that need to know use
    // WriteOutputFileChecked, and the PHP writer's override throws.
    WriteOutputFileChecked(path, text);
}

bool CLanBaseWrite::WriteOutputFileChecked(const std::wstring& path, const std::wstring& text)
{
    const bool withBom = project_ && project_->kind == kProjectAspNet;
    const bool written = SiteServices().WriteTextFile(path, text, withBom);
    if (!progress)
        return written;
    const size_t folderLength = ProjectFolder().size();
    // The project folder is cut off by length alone, without comparing the text, so the path is
    // expected to lie below it. A path no longer than the folder is shown as the dots only.
    const std::wstring shown = path.size() > folderLength ? path.substr(folderLength) : std::wstring();
    // Sent whether or not the write succeeded; only the return value tells the two apart.
    progress(kProgressFileWritten, L"....." + shown);
    return written;
}

void CLanBaseWrite::GetClassRefName(std::wstring& text, const std::map<std::wstring, std::wstring>& classRenames,
                                    const std::map<std::wstring, std::wstring>& eventRenames)
{
    for (const auto& [oldName, newName] : classRenames) {
        const std::wstring from = Capitalize(oldName);
        const std::wstring to = Capitalize(newName);
        // The closing dot keeps a longer class name from matching: renaming news to article turns
        // "BLL.News.GetList" into "BLL.Article.GetList" but leaves "BLL.NewsType." alone. The next
        // replacement handles the record class, NewsInfo to ArticleInfo.
        ReplaceAll(text, L"BLL." + from + L".", L"BLL." + to + L".");
        ReplaceAll(text, from + L"Info", to + L"Info");
    }
    // Event names are replaced exactly as stored, without the capitalising applied to class names
    // above.
    for (const auto& [oldName, newName] : eventRenames)
        ReplaceAll(text, L"BLLEvents." + oldName, L"BLLEvents." + newName);
}

std::wstring CLanBaseWrite::GetHeadScriptExpr() { return {}; }

void CLanBaseWrite::ClearOutputFolders()
{
    // The code root is not in the list, so files lying directly in it survive. As the paths come
    // from the virtual GetAppCodePath, this also clears the folders of a writer with a different
    // root.
    for (const wchar_t* sub : {L"Entity", L"BLL", L"DAL", L"Controllers", L"BLL\\Events", L"DAL\\Events", L"Pages",
                               L"BLL\\Events"})
        DeleteFolder(GetAppCodePath(sub));
    if (CProjectModel* project = SiteServices().GetCurrentProject())
        for (auto& [key, event] : project->serverEvents)
            event.regenerate = 1;
}

std::wstring CLanBaseWrite::GetParamPrefix() { return {}; }
void CLanBaseWrite::GetRowIndexExpr(std::wstring&, const std::wstring&) {}

std::wstring CLanBaseWrite::MakeVersionFolder(const std::wstring& siteFolder) const
{
    std::wstring projectFolder = ProjectFolder();
    // Every level is made, so a site folder not generated yet does not lose
    // the scripts.
    EnsureFolderPath(projectFolder, L"html\\" + siteFolder + L"\\VersionSQL");
    return projectFolder + L"\\html\\" + siteFolder + L"\\VersionSQL";
}

void CLanBaseWrite::WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile)
{
    std::wstring folder = MakeVersionFolder(L"App_Data");
    versionFile = folder + L"\\version.txt";
    // The cast keeps the low 32 bits, so version 4294967301 (2^32 + 5) gives "5.sql".
    scriptFile = folder + L"\\" + std::to_wstring(static_cast<std::int32_t>(version)) + L".sql";
}

// Number and string values are both written as bare text here. They are separate hooks because the
// PHP writer stores each as a script and must quote only the string.
bool CLanBaseWrite::WriteNumberValueFile(const std::wstring& path, const std::wstring& value)
{
    return WriteUtf8File(path, value, true);
}

bool CLanBaseWrite::WriteStringValueFile(const std::wstring& path, const std::wstring& value)
{
    return WriteUtf8File(path, value, true);
}

std::wstring CLanBaseWrite::GetConcatOperator() { return L"+"; }

std::wstring CLanBaseWrite::QuoteString(const std::wstring& text)
{
    // A verbatim literal: a quote inside it is doubled, nothing else changes.
    std::wstring literal = L"@\"";
    // The text say "hi" becomes @"say ""hi""". Backslashes and line breaks pass through as they
    // are, since a verbatim literal takes them literally.
    for (wchar_t ch : text) {
        literal += ch;
        if (ch == L'"')
            literal += L'"';
    }
    return literal + L"\"";
}

void CLanBaseWrite::SetPageName(const std::wstring& pagePath)
{
    const std::wstring fileName = GetFileNameOfPath(pagePath);
    const size_t dot = fileName.rfind(L'.');
    // Only the last dot counts: news.list.html gives "news.list", and a name without a dot is kept
    // whole. Unlike OwnPageTitle, a name that begins with its only dot gives an empty result.
    pageName = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
    pageClassName = Capitalize(pageName);
}

std::wstring CLanBaseWrite::Capitalize(const std::wstring& text)
{
    return CapitalizeFirst(text);
}

void CLanBaseWrite::AddUsedTemplate(const CPageData* templatePage, CElemeBaseAttrModel* instance)
{
    if (templatePage)
        usedTemplates.emplace(templatePage->name, std::make_pair(templatePage, instance));
}

// Rebuilds the index from nothing on each call. It holds pointers into the project's own lists, so
// it must be rebuilt after those lists are changed.
void CLanBaseWrite::GroupDataListsByTable()
{
    tableLists.clear();
    if (!project_)
        return;
    for (const auto& [key, list] : project_->dataLists)
        tableLists[list.script.tableName].push_back(&list);
}

void CLanBaseWrite::AddIdField(std::map<std::wstring, CDataFieldInfo*>& fields)
{
    auto field = std::make_unique<CDataFieldInfo>();
    field->name = L"id";
    field->type = kFieldNumber;
    field->nullAllowed = 0;
    // The map gets a bare pointer while fieldRecords owns the object, so the entry is valid only
    // until FreeFieldRecords runs or the writer is destroyed. An "id" already in the map is
    // replaced.
    fields[field->name] = field.get();
    fieldRecords.push_back(std::move(field));
}

void CLanBaseWrite::AppendGridColumn(const CDataFieldInfo& field, TableCodeContext& grid, int& counter, int limit)
{
    // Long text types never become columns, and strings do so only up to length 100: 100 passes,
    // 101 is skipped. Skipped fields leave counter alone, so limit applies to the columns really
    // emitted.
    if (counter >= limit || field.type == kFieldText || field.type == kFieldTextImage || (field.type == kFieldString && field.length > 100))
        return;
    const std::wstring caption = field.alias.empty() ? field.name : field.alias;
    grid.gridColumns += L"       tg.AItem('" + caption + L"', '" + field.name + L"'";
    if (field.type == kFieldRecommended || field.type == kFieldPopular)
        grid.gridColumns += L", 50 , YN";
    else if (field.type == kFieldImage)
        grid.gridColumns += L", 40 , ShowImage";
    else if (field.type == kFieldState) {
        grid.gridColumns += L", 40 , FStatus";
        // Counted from 1, so with two columns already written the status column is 3 and the
        // default 0 still means none. With several state fields the last one wins.
        grid.statusColumn = counter + 1;
    }
    grid.gridColumns += L");\r\n";
    ++counter;
}

// Appends to out, so the caller must pass a fresh record for each field; classText is touched only
// for mandatory fields.
void CLanBaseWrite::BuildValidationAttrs(const CDataFieldInfo& field, FormFieldText& out)
{
    const std::wstring caption = field.alias.empty() ? field.name : field.alias;
    auto add = [&](const wchar_t* name, const std::wstring& value) {
        out.attributeText += std::wstring(L" ") + name + L"=\"" + CodeTextUtils::AttributeText(value) + L"\"";
    };
    if (field.nullAllowed == 0) {
        out.classText = L"_must";
        // The built-in message is added only when the field has no text of its own; otherwise the
        // next step adds that text, so data-e appears at most once.
        if (field.errorText.empty())
            add(L"data-e", L"请填写有效的" + caption);
    }
    if (!field.errorText.empty())
        add(L"data-e", field.errorText);
    if (!field.tip.empty())
        add(L"data-m", field.tip);
    if (!field.pattern.empty())
        add(L"data-r", field.pattern);
}

std::wstring CLanBaseWrite::GetPageClassName(CPageData& target)
{
    if (!target.componentPage)
        return PathToClassName(target.filePath);
    // Drops the last five characters, the length of ".html": slider.html gives "slider", and the
    // class becomes PluginsSlider_ plus the key. Names of five characters or fewer give an empty
    // base.
    const std::wstring base = target.name.size() > 5 ? target.name.substr(0, target.name.size() - 5) : std::wstring();
    // Upper-cases the key in the page itself, not in a copy, which is why the page is taken by
    // non-const reference.
    for (wchar_t& ch : target.guid)
        ch = static_cast<wchar_t>(towupper(ch));
    return L"Plugins" + Capitalize(base) + L"_" + target.guid;
}

std::wstring CLanBaseWrite::PathToClassName(const std::wstring& path) const
{
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    const size_t extension = path.size() - dot;
    const size_t front = ProjectFolder().size() + extension;
    // Guards the subtraction below: on a path too short for both cuts the unsigned length would
    // wrap around.
    if (front + extension > path.size())
        return {};
    std::wstring name = path.substr(front, path.size() - front - extension);
    for (wchar_t& ch : name)
        if (ch == L'\\' || ch == L'/')
            ch = L'_';
    return Capitalize(name);
}

std::wstring CLanBaseWrite::GetPageSubFolder(const std::wstring& path, const std::wstring& fileName) const
{
    // Only the length of fileName is used, so the path must really end with it.
    const std::wstring rest = path.size() >= fileName.size() ? path.substr(0, path.size() - fileName.size()) : L"";
    const std::wstring r = TrimPathSeparators(rest);
    const size_t cut = ProjectFolder().size() + 4;
    if (r.size() <= cut)
        return {};
    return TrimPathSeparators(r.substr(cut));
}

void CLanBaseWrite::ReportFileCount(int count)
{
    // Calling an empty std::function throws, so a writer without a callback must skip the report.
    if (progress)
        progress(kProgressFileCount, std::to_wstring(count));
}
