#pragma once
#include "generate/CLanBaseWrite.h"

struct CDataTableInfo;
struct EventParamRecord;
struct EventPropertyRecord;
struct ServerEventRecord;
struct SQLScript;
struct SQLWhere;
class CDataSQL;

// The server-code writer of PHP projects. Generated lines end with a line
// feed only.
class CPHPWrite : public CLanBaseWrite {
public:
    using CLanBaseWrite::CLanBaseWrite;
    ~CPHPWrite() override;

    std::wstring GetAppCodePath(const std::wstring& sub) override;
    // Makes the folders below the project folder that the file goes into,
    // then writes it; a file that cannot be written stops the run with
    // "无法写入文件：" and its path.
    void WriteOutputFile(const std::wstring& path, const std::wstring& text) override;
    void WriteListDataCode() override;
    void WriteInfoDataCode() override;
    void WritePageHeader(std::wstring& out) override;
    void GenerateServerCode(ServerCodeProgress progress) override;
    std::wstring GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int asOutputTag) override;
    void BeginListLoop(CElemeBaseAttrModel* listElement, std::wstring& out) override;
    void EndListLoop(const CDataSourceBinding* binding, std::wstring& out) override;
    // The four connection constants, each a single-quoted literal.
    void WriteDbConfig(std::wstring& error, const CProjectModel* project) override;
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
    std::wstring WriteTemplatePageFile() override;
    // The base's renames, then the forms PHP code names the same classes
    // in: a data source's "\BLL\<Name>::" and "BLL/<Name>.php", an event
    // class's "BLLEvents\<Class>(" and "BLL/Events/<Class>.php". Each form
    // ends the name, so a longer name that starts alike stays.
    void GetClassRefName(std::wstring& text, const std::map<std::wstring, std::wstring>& classRenames,
                         const std::map<std::wstring, std::wstring>& eventRenames) override;
    std::wstring GetHeadScriptExpr() override;
    void GetRowIndexExpr(std::wstring& out, const std::wstring& sourceName) override;
    void WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile) override;
    // "<?php return VALUE;?>"; the value is a number.
    bool WriteNumberValueFile(const std::wstring& path, const std::wstring& value) override;
    // The text as a single-quoted PHP literal, so that no character of it
    // (quotes, "$", "\") can end the literal or be expanded.
    bool WriteStringValueFile(const std::wstring& path, const std::wstring& value) override;
    std::wstring GetConcatOperator() override;
    // A double-quoted literal with "\", the quote and "$" escaped, so no
    // text can end it or be expanded inside it.
    std::wstring QuoteString(const std::wstring& text) override;
    void WritePageEventsCode() override;
    // Class and method names must be identifiers; others answer 0 without
    // any scan. Both scans take time linear in the code.
    int ScanEventClasses(const std::wstring& code, const std::wstring& className, int logicLayer) override;
    int ScanPublicMethods(const std::wstring& code, const std::wstring& methodName) override;

    // Field type codes 0 to 10; any other code throws std::runtime_error
    // ("无法找到类型" for the first and last, "无效类型" for the letter).
    static std::wstring PhpTypeName(int fieldType);
    static std::wstring BindTypeLetter(int fieldType);
    static std::wstring DefaultValueOf(int fieldType);
    // The PHP literal of a designer value of the type; a value of a number
    // type that is no number stays a string.
    static std::wstring ValueLiteral(const std::wstring& value, int fieldType);
    // Digits with at most one point, optionally after a minus sign.
    static bool IsPlainNumber(const std::wstring& text);

    // 1 for a normal page; 0 when the whole block of a master or template
    // page has been appended.
    int BeginPageCode(std::wstring& out);
    void WritePageClassFile();
    void WriteBindingValues(const CDataSourceBinding& list, const std::wstring& listPrefix);
    // Throws std::runtime_error when the query has conditions and its
    // table is gone.
    std::wstring BuildBindingCallArgs(const SQLScript& query);
    void ScanTableFields(const CDataTableInfo& table, TableCodeContext& context);
    void AppendListJsonField(const CDataFieldInfo& field, TableCodeContext& context, int total);
    // "define('ROOT' , '../../');" for a file below the anchor folder.
    static void AppendRootDefine(std::wstring& out, const std::wstring& anchorFolder, const std::wstring& filePath);
    void WriteImageObjectConfig();

    // The business class of a table (after its data-access class), and the
    // data-access class. Every statement names the table as entered; ids
    // and id lists are checked before any statement runs.
    void WriteBllClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteBllHead(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text,
                      const TableCodeContext& context);
    void WriteDalHead(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text,
                      const TableCodeContext& context);
    void WriteDalClass(const CDataTableInfo& table, TableCodeContext& context);
    // (parameter list, pass-through argument list)
    std::pair<std::wstring, std::wstring> BuildBllParams(const SQLScript& query, const TableCodeContext& context);
    std::wstring BuildDalParams(const SQLScript& query, std::wstring& arrayLine, const TableCodeContext& context);
    // (statement, "$par = array(...)" line); tableName as entered.
    static std::pair<std::wstring, std::wstring> BuildUpdateSql(const std::wstring& tableName,
                                                                const CDataTableInfo& table);
    static std::pair<std::wstring, std::wstring> BuildInsertSql(const std::wstring& tableName,
                                                                const CDataTableInfo& table);
    // The PHP literal of a condition's fixed value.
    static std::wstring ConditionLiteral(const SQLWhere& where);

    // Server events: the calls of a page (or, in item mode, of a bound
    // element, where "$resultInfo" holds the record), the event class
    // files and the dispatcher. An event whose class or function name is no
    // identifier gets neither a call, a file nor a case.
    void WriteEventCalls(const std::vector<EventPropertyRecord>& calls, std::wstring& out, bool itemMode);
    static std::wstring BuildEventCallArgs(const std::vector<EventParamRecord>& parameters);
    void WriteEventClassFiles();
    void WriteCommonEventClass(const std::wstring& appCodeFolder);
    void WriteServersHandler();
    // ASCII letters, digits and "_" (not first a digit) or bytes above 0x7F.
    static bool IsPhpIdentifier(const std::wstring& name);

    // The admin back end of a table: its registration, post-handler case
    // and controller require are added to the three texts, its pages are
    // written. Controllers store string and image values HTML-encoded.
    void RegisterAdminTable(const CDataTableInfo& table, std::wstring& registrations, std::wstring& cases,
                            TableCodeContext& context, std::wstring& requireLines);
    void WriteAdminPageHead(const CDataTableInfo& table, std::wstring& text);
    void WriteAdminOptionPage(const CDataTableInfo& table);
    void WriteAdminListPage(const CDataTableInfo& table, TableCodeContext& context);
    void WriteController(const CDataTableInfo& table, TableCodeContext& context);
    void WriteControllerGetInfo(const CDataTableInfo& table, const std::wstring& cls, std::wstring& text);
    void AppendChangeValue(const CDataFieldInfo& field, std::wstring& text, const std::wstring& label,
                           const std::wstring& typeName);
    void WriteAdminDefault(const std::wstring& registrations);
    // Before any controller runs the handler asks the framework for a
    // logged-in administrator (401 otherwise) and takes data changes only
    // from POST requests (405 otherwise). The edit forms' picture uploads
    // go to the framework's AdminUserController.
    void WritePostHandler(const std::wstring& cases, const std::wstring& requireLines);
    // A field's pattern as the single-quoted "/.../i" of preg_match.
    static std::wstring PregPatternLiteral(const std::wstring& pattern);

    // {g}, {k}, {e}: the name parts made of a data list's key, an element's
    // id and an event call's key ({t} is TemplateKey).
    static std::wstring ListPrefix(const std::wstring& listKey);
    static std::wstring ElementPrefix(const std::wstring& elementId);
    static std::wstring EventPrefix(const std::wstring& callKey);

    // PHP literals that read back as the text: "\", "\"" and "$" escaped in
    // the double-quoted form, "\" and "'" in the single-quoted one.
    static std::wstring DoubleQuotedLiteral(const std::wstring& text);
    static std::wstring SingleQuotedLiteral(const std::wstring& text);

    std::wstring requireCode;
    std::set<std::wstring> requiredNames;

private:
    // The MySQL dialect that makes the query texts; no connection needed.
    CDataSQL& Dialect();
    std::vector<const CDataSourceBinding*> ListsOf(const CDataTableInfo& table) const;
    void RequireOnce(const std::wstring& name, const std::wstring& folder);
    void AppendPageRootDefine(std::wstring& out) const;
    CProjectModel* EventProject() const;
    void AppendAdminFormItem(const CDataFieldInfo& field, std::wstring& items);
    void WriteEventFiles(ServerEventRecord& event, const std::wstring& appCode);

    struct DialectDeleter {
        void operator()(CDataSQL* sql) const;
    };
    std::unique_ptr<CDataSQL, DialectDeleter> dialect_;
};
