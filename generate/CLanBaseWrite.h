#pragma once
// The server-code writer: the one interface through which generators ask
// for what depends on the project's server language. This class is also the
// writer of plain-HTML projects: its expressions are empty and it writes
// nothing server-side, so pages come out as static HTML.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/WinTypes.h"
#include "store/CDataFieldInfo.h"

class CDataSQL;
class CElemeBaseAttrModel;
class CProjectModel;
struct CDataSourceBinding;
struct CDataTableInfo;
struct CPageData;

// Progress of a server-code run, told on the thread that runs it:
// kProgressFileCount with the expected file count as text, or
// kProgressFileWritten with one written file ("....." and its path below
// the project folder).
constexpr int kProgressFileWritten = 1;
constexpr int kProgressFileCount = 2;
using ServerCodeProgress = std::function<void(int kind, const std::wstring& text)>;

// What a parameter reference resolves against: the short id of the bound
// element whose record holds the value (empty for a page value), and
// whether the value comes from a list of records.
struct ValueBindingContext {
    std::wstring prefix;
    int listFlag = 0;
};

// The per-data-source record of a server-code run, made fresh for each data
// source and handed to each of its writers.
struct TableCodeContext {
    int hasHot = 0;        // a field of type 5
    int hasRecommend = 0;  // a field of type 4
    int hasStatus = 0;     // a field of type 9
    int statusColumn = 0;  // the status column of the admin grid
    std::wstring gridColumns;
    std::wstring listJsonFields;
    std::wstring spareText1;
    std::wstring spareText2;
    std::wstring spareText3;
    std::wstring spareText4;
    int fieldIndex = 0;
    std::map<std::wstring, CDataFieldInfo*> fieldsByName;
};

// A form field's class suffix and validation attributes.
// The validation of an admin form control: its class, and its attributes,
// each after one blank, values escaped.
struct FormFieldText {
    std::wstring classText;
    std::wstring attributeText;
};

class CLanBaseWrite {
public:
    // The writer of the project's kind (null: the current project): ASP.NET,
    // PHP, or this plain writer for any other kind.
    static std::unique_ptr<CLanBaseWrite> Create(const CProjectModel* project);

    explicit CLanBaseWrite(const CProjectModel* project);
    virtual ~CLanBaseWrite();
    CLanBaseWrite(const CLanBaseWrite&) = delete;
    CLanBaseWrite& operator=(const CLanBaseWrite&) = delete;

    // Makes the page current: its names, and the columns its page-level
    // lists select added to the used sources.
    void BeginPage(CPageData* page);

    // A template page's key as its names use it: the first ten characters,
    // upper-cased.
    static std::wstring TemplateKey(const std::wstring& templateKey);

    virtual std::wstring GetTypeName(int fieldType);
    // project folder + "\HTML\App_Code", then "\" + sub when given.
    virtual std::wstring GetAppCodePath(const std::wstring& sub);
    virtual std::wstring GetHtmlPath(const std::wstring& name);
    virtual void CollectPageRefs();
    virtual void WriteListDataCode();
    virtual void WriteInfoDataCode();
    virtual void WritePageEventsCode();
    virtual void WritePageHeader(std::wstring& out);
    virtual void WriteCodeBehind();
    virtual void GenerateServerCode(ServerCodeProgress progress);
    virtual void ReplaceFieldRefs(std::wstring& out, const std::wstring& valueName, const std::wstring& sourceName);
    virtual std::wstring GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int asOutputTag);
    virtual void BeginListLoop(CElemeBaseAttrModel* listElement, std::wstring& out);
    virtual void EndListLoop(const CDataSourceBinding* binding, std::wstring& out);
    virtual void AddUsedKey(CElemeBaseAttrModel* listElement);
    virtual void WriteDbConfig(std::wstring& error, const CProjectModel* project);
    virtual std::wstring GetImagePathExpr(const std::wstring& imagePath, int asOutputTag);
    // The title element's text: the plain writer gives none, the server
    // writers the page's title, which a record of the page may replace.
    virtual std::wstring GetPageTitleExpr();
    // The current page's own title; without one, its file name without the
    // extension (every page needs a title).
    std::wstring OwnPageTitle() const;
    virtual std::wstring GetPageKeywordExpr();
    virtual std::wstring GetPageDescriptionExpr();
    virtual std::wstring GetRootPathExpr(int asOutputTag);
    virtual void CreateVersionSqlFolder();
    virtual int ScanEventClasses(const std::wstring& code, const std::wstring& className, int logicLayer);
    virtual int ScanPublicMethods(const std::wstring& code, const std::wstring& methodName);
    virtual std::wstring GetBodyScriptExpr();
    virtual std::wstring GetTemplateOutputExpr();
    virtual std::wstring GetPageCallExpr(const std::wstring& method, const std::wstring& argName,
                                         const std::wstring& argExpr);
    virtual std::wstring BeginControlIf(const std::wstring& controlName, const std::wstring& firstArg,
                                        const std::wstring& furtherArgs);
    virtual void EndControlIf(std::wstring& out);
    virtual void GetAttrExpr(std::wstring& out, const std::wstring& name, const std::wstring& valueExpr);
    virtual void CreateOutputFolders();
    virtual std::wstring WriteTemplatePageFile();
    // Writes through the application's text-file writer (BOM for ASP.NET
    // projects only) and reports the file to the progress window.
    virtual void WriteOutputFile(const std::wstring& path, const std::wstring& text);
    // The same, telling whether the file was written.
    bool WriteOutputFileChecked(const std::wstring& path, const std::wstring& text);
    // The one skeleton of a page class in either server language: the lead
    // (headers, requires), the class line, the page's members, the load
    // method (opened and closed in the language's words) around the page's
    // load, template and event code, the page's methods, and the closing.
    std::wstring PageClassText(const std::wstring& lead, const std::wstring& classLine, const std::wstring& loadOpen,
                               const std::wstring& loadClose, const std::wstring& closing) const;
    virtual void GetClassRefName(std::wstring& text, const std::map<std::wstring, std::wstring>& classRenames,
                                 const std::map<std::wstring, std::wstring>& eventRenames);
    virtual std::wstring GetHeadScriptExpr();
    virtual void ClearOutputFolders();
    virtual std::wstring GetParamPrefix();
    virtual void GetRowIndexExpr(std::wstring& out, const std::wstring& sourceName);
    // Makes the version-script folder of the generated site and gives the
    // paths of the version file and of this version's script. The version
    // appears as its low 32 bits, signed.
    virtual void WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile);
    // False when the file could not be written; it is then as it was.
    virtual bool WriteNumberValueFile(const std::wstring& path, const std::wstring& value);
    virtual bool WriteStringValueFile(const std::wstring& path, const std::wstring& value);
    virtual std::wstring GetConcatOperator();
    // A string literal of the language that reads back as the text.
    virtual std::wstring QuoteString(const std::wstring& text);

    // Shared by every writer.
    void SetPageName(const std::wstring& pagePath);
    static std::wstring Capitalize(const std::wstring& text);
    void AddUsedTemplate(const CPageData* templatePage, CElemeBaseAttrModel* instance);
    int GetUsedTemplateCount() const { return static_cast<int>(usedTemplates.size()); }
    void GroupDataListsByTable();
    void AddIdField(std::map<std::wstring, CDataFieldInfo*>& fields);
    void FreeFieldRecords() { fieldRecords.clear(); }
    void AppendGridColumn(const CDataFieldInfo& field, TableCodeContext& grid, int& counter, int limit);
    // The id of a rich-text field's editor on an admin edit page, apart
    // from the page's own ids ("body").
    static std::wstring AdminEditorId(const std::wstring& fieldName) { return L"editor_" + fieldName; }
    // What an admin edit page shows for a record without a picture: an img
    // needs an address.
    static constexpr const wchar_t* kAdminNoPicture =
        L"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
    void BuildValidationAttrs(const CDataFieldInfo& field, FormFieldText& out);
    std::wstring GetPageClassName(CPageData& page);
    std::wstring PathToClassName(const std::wstring& path) const;
    std::wstring GetPageSubFolder(const std::wstring& path, const std::wstring& fileName) const;
    void ReportFileCount(int count);
    void SetHasBoundControls(int flag) { hasBoundControls = flag; }
    void SetUsesImages() { usesImages = 1; }
    // The project database, opened on first use: only the writers that
    // read tables ask, so a page save never waits for a database server.
    CDataSQL* GetDatabase();

    std::wstring pageName;
    std::wstring pageClassName;
    CPageData* page = nullptr;
    ServerCodeProgress progress;
    std::list<CElemeBaseAttrModel*> listElements;
    std::set<std::wstring> usedSources;
    std::map<std::wstring, std::pair<const CPageData*, CElemeBaseAttrModel*>> usedTemplates;
    int hasBoundControls = 0;
    std::wstring pageLoadCode;
    std::wstring classMembers;
    std::wstring templateInitCode;
    std::wstring pageEventCode;
    std::wstring classMethods;
    std::set<std::wstring> pageRefs;
    std::map<std::wstring, std::vector<const CDataSourceBinding*>> tableLists;
    std::list<std::unique_ptr<CDataFieldInfo>> fieldRecords;
    int usesImages = 0;

protected:
    // Makes project folder + "\html\" + site folder + "\VersionSQL" and
    // returns it.
    std::wstring MakeVersionFolder(const std::wstring& siteFolder) const;
    std::wstring ProjectFolder() const;
    // The first count characters, upper-cased.
    static std::wstring UpperPrefix(const std::wstring& text, size_t count);
    // TemplateKey of the current page; empty without one.
    std::wstring OwnTemplateKey() const;
    // The data source a binding reads, or null when it is gone.
    const CDataTableInfo* FindTable(const CDataSourceBinding& binding) const;

    const CProjectModel* project_;

private:
    CDataSQL* db_ = nullptr;
    bool dbOpened_ = false;
};
