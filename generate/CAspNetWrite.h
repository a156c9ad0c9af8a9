#pragma once
#include "generate/CLanBaseWrite.h"

#include <optional>

struct CDataTableInfo;
struct EventParamRecord;
struct EventPropertyRecord;
struct ServerEventRecord;
struct SQLScript;
struct SQLWhere;

// The server-code writer of ASP.NET projects. Generated lines end with
// CR LF.
class CAspNetWrite : public CLanBaseWrite {
public:
    explicit CAspNetWrite(const CProjectModel* project);
    ~CAspNetWrite() override;

    // Field type codes 0 to 10; any other code throws std::runtime_error
    // ("无法找到类型", or "无效类型" for the DbType name).
    std::wstring GetTypeName(int fieldType) override;
    static std::wstring CSharpTypeName(int fieldType);
    static std::wstring DefaultValueOf(int fieldType);
    static std::wstring ConverterName(int fieldType);
    static std::wstring DbTypeOf(const CDataFieldInfo& field);

    // <Class>, <id6> and <el10>: the name parts made of a data source's
    // name, a binding's id and an element's id (<guid10> is TemplateKey).
    static std::wstring ClassNameOf(const std::wstring& tableName);
    static std::wstring BindingShortId(const std::wstring& bindingId);
    static std::wstring ElementShortId(const std::wstring& elementId);

    // A C# double-quoted literal's content that reads back as the text:
    // "\" and "\"" escaped.
    static std::wstring EscapeLiteral(const std::wstring& text);

    // The editable, non-count fields as an update or insert statement with
    // its parameter block.
    static std::wstring BuildUpdateSql(const CDataTableInfo& table, std::wstring& parBlock);
    static std::wstring BuildInsertSql(const CDataTableInfo& table, std::wstring& parBlock);
    // The declarations of a binding's query method; args receives the
    // pass-through arguments, parBlock the parameter block (empty without
    // conditions).
    std::wstring BuildBllParams(const SQLScript& script, std::wstring& args, const TableCodeContext& context);
    std::wstring BuildDalParams(const SQLScript& script, std::wstring& parBlock, const TableCodeContext& context);
    // The C# value passed for a constant condition: a number only when the
    // text is one for the column's type, else a string literal; the text is
    // data, never code, and keeps its case.
    static std::wstring ConstantWhereValue(const SQLWhere& item);
    // The text as a C# literal of a number column's type (int, or double for
    // decimals), when it is one.
    static std::optional<std::wstring> NumberLiteral(int fieldType, const std::wstring& text);

private:
    bool InlinePageCode() const;
    // Fills the code buffers once per page; the page header asks first, so
    // a type error stops a save before any file of the page is written.
    void CollectPageCode();
    bool pageCodeCollected_ = false;
    std::wstring AdminFormControl(const CDataFieldInfo& field);
    // GetHtmlPath(sub), made with every missing level.
    std::wstring AdminFolder(const std::wstring& sub) const;
    // Writes the class files of a modified event and clears its flag.
    void WriteModifiedEventClass(ServerEventRecord& event, const std::wstring& eventFolder);
    // The class head, then the members, load method and methods of the page
    // (or the hand-over to its template object).
    std::wstring PageClassBody(const std::wstring& head, bool templatePage) const;
    std::wstring DalHead(const CDataTableInfo& table, const std::wstring& className, const TableCodeContext& context);
    std::wstring DalQueryMethods(const CDataTableInfo& table, const std::wstring& className,
                                 const TableCodeContext& context);
    std::wstring BindingSql(const SQLScript& script);
    const std::vector<const CDataSourceBinding*>& BindingsOf(const CDataTableInfo& table) const;

public:

    void GenerateServerCode(ServerCodeProgress progress) override;

    // The entity, data-access and business classes of one data source, and
    // the row-conversion file of the run.
    void WriteEntityClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteDalClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteBllClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteToListFile();

    // Page code: the directive, the inline script or code-behind file, the
    // class of template and master pages.
    void WritePageHeader(std::wstring& out) override;
    void WriteInlinePageCode(std::wstring& out);
    void WriteCodeBehind() override;
    void WritePageClassFile();
    std::wstring WriteTemplatePageFile() override;
    // "QVServers.Pages.<Path>MasterPage" of a stored master page path.
    static std::wstring MasterClassRef(const std::wstring& masterPagePath);

    // Data loading and event calls of the current page.
    void WriteInfoDataCode() override;
    void WriteListDataCode() override;
    void WritePageEventsCode() override;
    void WriteBindingValues(const CDataSourceBinding& binding, const std::wstring& id6);
    void WriteEventCalls(const std::vector<EventPropertyRecord>& calls, std::wstring& out, bool withItem);
    std::wstring BuildBindingCallArgs(const CDataSourceBinding& binding);
    std::wstring BuildEventCallArgs(const std::vector<EventParamRecord>& parameters);
    // The C# literal of a designer value of the field type; where it must be
    // a number and is none, the type's default.
    static std::wstring ValueLiteral(int fieldType, const std::wstring& text);
    // Whether event class files may be named after the text.
    static bool IsIdentifier(const std::wstring& text);

    // Expressions the page markup embeds.
    void ReplaceFieldRefs(std::wstring& out, const std::wstring& valueName, const std::wstring& sourceName) override;
    std::wstring GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int asOutputTag) override;
    void BeginListLoop(CElemeBaseAttrModel* listElement, std::wstring& out) override;
    void EndListLoop(const CDataSourceBinding* binding, std::wstring& out) override;
    std::wstring GetImagePathExpr(const std::wstring& imagePath, int asOutputTag) override;
    std::wstring GetPageTitleExpr() override;
    std::wstring GetPageKeywordExpr() override;
    std::wstring GetPageDescriptionExpr() override;
    std::wstring GetRootPathExpr(int asOutputTag) override;
    std::wstring GetBodyScriptExpr() override;
    std::wstring GetTemplateOutputExpr() override;
    std::wstring GetPageCallExpr(const std::wstring& method, const std::wstring& argName,
                                 const std::wstring& argExpr) override;
    std::wstring BeginControlIf(const std::wstring& controlName, const std::wstring& firstArg,
                                const std::wstring& furtherArgs) override;
    void EndControlIf(std::wstring& out) override;
    void GetAttrExpr(std::wstring& out, const std::wstring& name, const std::wstring& valueExpr) override;
    std::wstring GetHeadScriptExpr() override;
    std::wstring GetParamPrefix() override;
    void GetRowIndexExpr(std::wstring& out, const std::wstring& sourceName) override;

    // Set when a page's calls changed the shared "common" event class.
    bool commonEventModified = false;

    // Server events: the class files of modified events, the merged class
    // of the "common" events, and the request handler of GET and POST
    // events.
    void WriteEventClassFiles();
    void WriteCommonEventClass(const std::wstring& eventFolder);
    void WriteServersHandler();
    // The event editor's checks of user code. Class and method names must
    // be identifiers; the scans run in one pass over the code.
    int ScanEventClasses(const std::wstring& code, const std::wstring& className, int logicLayer) override;
    int ScanPublicMethods(const std::wstring& code, const std::wstring& methodName) override;

    // The admin back end of each output-enabled data source: list page,
    // edit form and its code, controller, and the start page's and the post
    // handler's entries.
    void RegisterAdminTable(const CDataTableInfo& table, std::wstring& registrations, std::wstring& cases,
                            TableCodeContext& context);
    void WriteAdminListPage(const CDataTableInfo& table, TableCodeContext& context);
    void WriteAdminOptionPage(const CDataTableInfo& table);
    void WriteAdminOptionCode(const CDataTableInfo& table);
    void WriteController(const CDataTableInfo& table, TableCodeContext& context);
    void WriteControllerGetInfo(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text);
    void AppendTryParse(const CDataFieldInfo& field, std::wstring& text, const std::wstring& label,
                        const std::wstring& type);
    void AppendListJsonField(const CDataFieldInfo& field, TableCodeContext& context, int count);
    // The start page's registrations, and the post handler, which answers
    // only a logged-in administrator's POST requests.
    void WriteAdminDefault(const std::wstring& registrations);
    void WritePostHandler(const std::wstring& cases);

    // Site configuration: Web.config from the shipped template, the
    // image-object list, and the removal of the version-script folder.
    void WriteDbConfig(std::wstring& error, const CProjectModel* project) override;
    void WriteImageObjectConfig();
    static void CutModeName(std::wstring& out, int cutMode);
    // A connection-string value that reads back as the text: values holding
    // ";", quotes or outer blanks are quoted.
    static std::wstring ConnectionValue(const std::wstring& value);
    static std::wstring XmlText(const std::wstring& text);
    void CreateVersionSqlFolder() override;

    // The row-conversion methods collected while entity classes are written.
    std::wstring toListMethods;
};
