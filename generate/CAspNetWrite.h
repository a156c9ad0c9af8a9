#pragma once
#include "generate/CLanBaseWrite.h"

struct CDataTableInfo;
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

    // <Class>, <id6>, <el10> and <guid10>: the name parts made of a data
    // source's name, a binding's id, an element's id and a template key.
    static std::wstring ClassNameOf(const std::wstring& tableName);
    static std::wstring BindingShortId(const std::wstring& bindingId);
    static std::wstring ElementShortId(const std::wstring& elementId);
    static std::wstring TemplateKey(const std::wstring& templateKey);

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
    // The C# value passed for a constant condition.
    static std::wstring ConstantWhereValue(const SQLWhere& item);

private:
    std::wstring DalHead(const CDataTableInfo& table, const std::wstring& className, const TableCodeContext& context);
    std::wstring DalQueryMethods(const CDataTableInfo& table, const std::wstring& className,
                                 const TableCodeContext& context);
    std::wstring BindingSql(const SQLScript& script);
    const std::vector<const CDataSourceBinding*>& BindingsOf(const CDataTableInfo& table) const;

public:

    void GenerateServerCode(os::HWND progress) override;

    // The entity, data-access and business classes of one data source, and
    // the row-conversion file of the run.
    void WriteEntityClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteDalClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteBllClass(const CDataTableInfo& table, TableCodeContext& context);
    void WriteToListFile();

    // The row-conversion methods collected while entity classes are written.
    std::wstring toListMethods;
};
