/*
 * Generates the C# data classes of an ASP.NET site: for each project table that has a script, an
 * entity class, a DAL class holding the SQL and a BLL class that forwards to it.
 * GenerateServerCode drives the run, and a TableCodeContext carries what the entity step learns
 * about a table's fields to the steps after it. The row conversion methods gather in toListMethods
 * and end up in one shared ToList.cs. Data bindings add query methods to both layers, which must
 * pick the same bindings under the same names because the BLL calls the DAL by name.
 */
#include "generate/CAspNetWrite.h"

#include <set>

#include "model/CDataSourceBinding.h"
#include "model/helpers/Catalogues.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "storelink/CDataSQL.h"

namespace {

constexpr int kGridColumnLimit = 10;
constexpr int kFilesPerTable = 5;
constexpr int kProjectWideFiles = 4;
// Binding modes as DalQueryMethods and WriteBllClass test them: 0 gives a _List method, 2 gives no
// method, and other values give a single-record _Info method.
constexpr int kModeList = 0;
constexpr int kModeFirstRecord = 2;

// The id lists posted by the admin back end reach SQL only as decimal ids
// separated by commas.
std::wstring IdListGuard(const std::wstring& indent)
{
    // The ids text is concatenated into SQL, so the generated method returns false before it
    // builds the statement unless ids holds digits and single commas. For example "3,17" passes,
    // while null, an empty string and "3," do not. The \z anchor matches only at the very end,
    // whereas $ would also accept a trailing line break; its backslash is doubled for the C#
    // literal.
    return indent +
           LR"(if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;)"
           L"\r\n";
}

std::wstring Usings(std::initializer_list<const wchar_t*> names)
{
    std::wstring text;
    for (const wchar_t* name : names)
        text += L"using " + std::wstring(name) + L";\r\n";
    return text;
}

// Builds a method that sets one flag column on all rows named in ids. The value argument is the
// text of a C# expression, not a value: it is pasted between the quoted SQL parts and evaluated
// when the site runs. It has to yield a number, because nothing puts quotes around it in the SQL.
std::wstring FlagUpdateMethod(const std::wstring& method, const std::wstring& table, const std::wstring& column,
                              const std::wstring& value)
{
    return L"        public bool " + method + L"(string ids, int value) {\r\n" + IdListGuard(L"            ") +
           L"            string sql = \"UPDATE [" + table + L"] set " + column + L" = \" + " + value +
           L" + \" where id in (\" + ids + \")\";\r\n"
           L"            return this.ExecuteNonQuery(CommandType.Text, sql) > 0;\r\n"
           L"        }\r\n"
           L"\r\n";
}

// The generated variable par exists only when parBlock declares it, so an empty block must also
// drop the argument, or the C# would not compile.
std::wstring ExecuteDataTableCall(const std::wstring& parBlock)
{
    return std::wstring(L"\t\t\tvar dt = this.ExecuteDataTable(CommandType.Text, sql") + (parBlock.empty() ? L"" : L" , par") +
           L");\r\n";
}

}

// Runs the whole generation in a fixed order. The per-table steps share one context and must keep
// their sequence, and the project-wide files come last because they use text collected over all
// tables.
void CAspNetWrite::GenerateServerCode(ServerCodeProgress progress)
{
    CLanBaseWrite::GenerateServerCode(std::move(progress));
    // toListMethods is a member that WriteEntityClass only appends to. Without this reset a second
    // run would repeat the conversion methods of the first and ToList.cs would define them twice.
    toListMethods.clear();
    GroupDataListsByTable();
    WriteServersHandler();
    WriteEventClassFiles();
    const int tableCount = project_ ? static_cast<int>(project_->GetTables().size()) : 0;
    // The total is announced before the table files are written: three tables give 3 * 5 + 4 = 19.
    // Without a project the table count is 0 and the total is 4.
    ReportFileCount(tableCount * kFilesPerTable + kProjectWideFiles);
    std::wstring registrations;
    std::wstring controllerCases;
    if (project_)
        for (const auto& [name, table] : project_->GetTables()) {
            if (!table.script)
                continue;
            // A fresh context per table keeps the flags and field map of one table from leaking
            // into the next.
            TableCodeContext context;
            // Must come first: it fills fieldsByName and the hasHot, hasRecommend and hasStatus
            // flags that the DAL and BLL writers read to decide which methods to emit.
            WriteEntityClass(table, context);
            WriteBllClass(table, context);
            RegisterAdminTable(table, registrations, controllerCases, context);
            WriteController(table, context);
        }
    WriteAdminDefault(registrations);
    WritePostHandler(controllerCases);
    // Has to follow the loop, since each WriteEntityClass call adds one conversion method to the
    // text written here.
    WriteToListFile();
    WriteImageObjectConfig();
    FreeFieldRecords();
}

const std::vector<const CDataSourceBinding*>& CAspNetWrite::BindingsOf(const CDataTableInfo& table) const
{
    // A shared empty list lets the method return a reference for a table without bindings. The
    // lookup uses find, so asking for such a table does not insert an entry in tableLists.
    static const std::vector<const CDataSourceBinding*> none;
    const auto it = tableLists.find(table.name);
    return it == tableLists.end() ? none : it->second;
}

// Builds two texts in one pass over the fields: the entity class, written at the end, and the
// extension method that turns a DataTable into a list of entities, which is kept in toListMethods.
// The same pass fills the context for the later writers.
void CAspNetWrite::WriteEntityClass(const CDataTableInfo& table, TableCodeContext& context)
{
    const std::wstring className = ClassNameOf(table.name);
    const std::wstring path = GetAppCodePath(L"Entity") + L"\\" + className + L"Info.cs";
    AddIdField(context.fieldsByName);
    std::wstring entity = L"using System;\r\n"
                          L"\r\n"
                          L"namespace QVServers.Entity {\r\n"
                          L"    public class " + className + L"Info : BInfo {\r\n"
                          L"        public int f_index { get; set;}\r\n"
                          L"        public int id { get; set;}\r\n";
    std::wstring conversion = L"\t\tpublic static List<" + className + L"Info> To" + className +
                              L"s(this DataTable dt) {\r\n"
                              L"\t\t\treturn dt.DataTableChangeList((dr) => {\r\n"
                              L"\t\t\t\treturn new " + className + L"Info() {\r\n"
                              L"\t\t\t\t\tid = dr[\"id\"].ToInt()";
    std::wstring properties;
    int gridCounter = 0;
    const int total = static_cast<int>(table.fields.size());
    for (int i = 0; i < total; ++i) {
        const CDataFieldInfo& field = table.fields[i];
        // The map stores pointers into table.fields, so the table's field vector must not be
        // changed or reallocated while the context is in use.
        context.fieldsByName[field.name] = const_cast<CDataFieldInfo*>(&field);
        entity += L"        public " + CSharpTypeName(field.type) + L" " + field.name + L" { get; set;}\r\n";
        // The separator goes before each field, so the last line never
        // ends with a comma, with or without fields.
        conversion += L",\r\n\t\t\t\t\t" + field.name + L" = dr[\"" + field.name + L"\"]." + ConverterName(field.type) +
                      L"()";
        properties += L"            this.PProperty.Add(\"" + field.name + L"\", this." + field.name + L");\r\n";
        if (field.type == kFieldRecommended)
            context.hasRecommend = 1;
        else if (field.type == kFieldPopular)
            context.hasHot = 1;
        else if (field.type == kFieldState)
            context.hasStatus = 1;
        context.fieldIndex = i;
        // Default grid columns and list JSON are produced only for tables without admin fields of
        // their own. gridCounter lives outside the loop so that the column limit applies to the
        // table as a whole.
        if (table.adminFields.empty()) {
            AppendGridColumn(field, context, gridCounter, kGridColumnLimit);
            AppendListJsonField(field, context, total);
        }
    }
    // The generated SetProperty fills the map once per object and returns at once on later calls.
    // The base call comes before the Add lines because they need PProperty to exist by then.
    entity += L"\r\n"
              L"        protected override void SetProperty() {\r\n"
              L"            if (this.PProperty != null) return;\r\n"
              L"            base.SetProperty();\r\n"
              L"            this.PProperty.Add(\"f_index\", this.f_index);\r\n"
              L"            this.PProperty.Add(\"id\", this.id);\r\n" +
              properties +
              L"        }\r\n"
              L"    }\r\n\r\n"
              L"}\r\n\r\n";
    conversion += L"\r\n"
                  L"\t\t\t\t};\r\n"
                  L"\t\t\t});\r\n"
                  L"\t\t}\r\n";
    toListMethods += conversion;
    WriteOutputFile(path, entity);
}

// Writes the DAL class up to its binding queries and leaves the class open; DalQueryMethods adds
// members and WriteDalClass closes the braces.
std::wstring CAspNetWrite::DalHead(const CDataTableInfo& table, const std::wstring& className,
                                   const TableCodeContext& context)
{
    const std::wstring& name = table.name;
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Linq", L"System.Data",
                                L"System.Data.Common", L"System.Framework", L"DataConnection",
                                L"System.Framework.Converter", L"System.Text", L"QVServers.DAL", L"QVServers.Entity"}) +
                        L"\r\n"
                        L"namespace DAL {\r\n"
                        L"\tpublic class " + className + L" : DataBase {\r\n";
    // A nonzero category gives a table of many records, read by id or page by page. Zero gives a
    // table treated as one record: GetInfo takes no id and reads TOP 1, and IsExists tells whether
    // that record is there.
    if (table.category) {
        text += L"\t\tpublic " + className + L"Info GetInfo(int id) {\r\n"
                L"\t\t\tvar dt = this.ExecuteDataTable(CommandType.Text, \"SELECT * FROM [" + name +
                L"] WHERE ID = \" + id);\r\n"
                L"\t\t\treturn dt.To" + className + L"s().FirstDefault();\r\n"
                L"\t\t}\r\n"
                L"\r\n"
                L"        public List<" + className + L"Info> GetList(int pageID, int pageSize, ref int pageCount) {\r\n"
                L"            var dt = PageList(\"" + name + L"\", pageID, pageSize, string.Empty, null,ref pageCount);\r\n"
                L"            return dt.To" + className + L"s();\r\n"
                L"        }\r\n"
                L"\r\n";
        // Either flag emits both methods, because the HotRecommend method in the BLL refers to
        // both Hot and Recommend and would not compile with one absent.
        if (context.hasHot || context.hasRecommend) {
            text += FlagUpdateMethod(L"Recommend", name, L"Recommend", L"value");
            text += FlagUpdateMethod(L"Hot", name, L"Hot", L"value");
        }
        // Status stores the opposite of what it receives: passing 1 writes 0, and any other value
        // writes 1. The caller therefore sends the present state, not the wanted one.
        if (context.hasStatus)
            text += FlagUpdateMethod(L"Status", name, L"Status", L"(value == 1 ? 0 : 1)");
    } else {
        text += L"\t\tpublic " + className + L"Info GetInfo() {\r\n"
                L"\t\t\tvar dt = this.ExecuteDataTable(CommandType.Text, \"SELECT TOP 1 * FROM [" + name + L"]\" );\r\n"
                L"\t\t\treturn dt.To" + className + L"s().FirstDefault();\r\n"
                L"\t\t}\r\n"
                L"\r\n"
                L"\t\tpublic bool IsExists() {\r\n"
                L"\t\t\tvar sql = \"SELECT COUNT(*) FROM [" + name + L"]\" ;\r\n"
                L"\t\t\treturn this.ExecuteScalar(CommandType.Text, sql).ToInt() > 0;\r\n"
                L"\t\t}\r\n"
                L"\r\n";
    }
    text += L"\t\tpublic bool DeleteDataInfo(string ids) {\r\n" + IdListGuard(L"\t\t\t") +
            L"\t\t\tstring sql = \"DELETE FROM " + name + L" WHERE ID IN (\" + ids + \")\";\r\n"
            L"\t\t\treturn this.ExecuteNonQuery(CommandType.Text, sql) > 0;\r\n"
            L"\t\t}\r\n"
            L"\r\n";
    std::wstring parBlock;
    // The SQL text comes back as the result and the C# lines that declare its parameters through
    // parBlock. Edit and Add pass par unconditionally, so both builders must supply a block that
    // declares it.
    const std::wstring update = BuildUpdateSql(table, parBlock);
    text += L"\t\tpublic bool EditDataInfo(" + className + L"Info info) {\r\n"
            L"\t\t\tvar sql = \"" + update + L"\";\r\n" + parBlock +
            L"\t\t\treturn this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;\r\n"
            L"\t\t}\r\n"
            L"\r\n";
    const std::wstring insert = BuildInsertSql(table, parBlock);
    text += L"\t\tpublic bool AddDataInfo(" + className + L"Info info) {\r\n"
            L"\t\t\tvar sql = \"" + insert + L"\";\r\n" + parBlock +
            L"\t\t\treturn this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;\r\n"
            L"\t\t}\r\n"
            L"\r\n";
    return text;
}

// Returns the SQL of a binding, escaped for use inside a C# string literal. A paged binding yields
// just its condition, because PageList assembles the statement from table, order and condition;
// other bindings yield a complete query. Without a database the result is empty.
std::wstring CAspNetWrite::BindingSql(const SQLScript& script)
{
    CDataSQL* db = GetDatabase();
    if (!db)
        return {};
    const std::wstring sql = script.pagingEnabled ? db->GetWhere(script.where, 1) : db->GetSQLScript(script, 0, 1);
    return EscapeLiteral(sql);
}

// Emits one method for each distinct binding of the table. The selection rules here are repeated
// in WriteBllClass and must stay identical, or the BLL would call DAL methods that do not exist.
std::wstring CAspNetWrite::DalQueryMethods(const CDataTableInfo& table, const std::wstring& className,
                                           const TableCodeContext& context)
{
    std::wstring text;
    // Several bindings may share a guid, and a repeated method would not compile. Lists and
    // records are tracked apart because their methods differ in suffix, so one guid may yield both
    // a _List and an _Info method.
    std::set<std::wstring> lists;
    std::set<std::wstring> records;
    for (const CDataSourceBinding* binding : BindingsOf(table)) {
        const SQLScript& script = binding->script;
        const std::wstring id6 = BindingShortId(binding->guid);
        if (binding->mode == kModeFirstRecord)
            continue;
        const bool isList = binding->mode == kModeList;
        if (!(isList ? lists : records).insert(binding->guid).second)
            continue;
        std::wstring parBlock;
        const std::wstring declarations = BuildDalParams(script, parBlock, context);
        const std::wstring sql = BindingSql(script);
        if (isList) {
            text += L"\t\tpublic List<" + className + L"Info> Get_" + id6 + L"_List(" + declarations + L") {\r\n" +
                    parBlock;
            if (script.pagingEnabled) {
                CDataSQL* db = GetDatabase();
                const std::wstring order = db ? EscapeLiteral(db->GetOrder(script.order, 0)) : std::wstring();
                // The generated call uses pageID, pageSize and dataCount, so the declarations from
                // BuildDalParams have to contain exactly these names when paging is on. With no
                // parameters it passes null, as there is no par to convert.
                text += L"\t\t\tstring where = \"" + sql + L"\";\r\n"
                        L"\t\t\tvar dt = this.PageList(\"[" + table.name + L"]\", \"" + order +
                        L"\", pageID, pageSize, where, " + (parBlock.empty() ? L"null" : L"par.ToList()") +
                        L", ref dataCount);\r\n";
            } else {
                text += L"\t\t\tstring sql = \"" + sql + L"\";\r\n" + ExecuteDataTableCall(parBlock);
            }
            text += L"\t\t\treturn dt.To" + className + L"s();\r\n";
        } else {
            text += L"\t\tpublic " + className + L"Info Get_" + id6 + L"_Info(" + declarations + L") {\r\n" + parBlock +
                    L"\t\t\tstring sql = \"" + sql + L"\";\r\n" + ExecuteDataTableCall(parBlock) +
                    L"\t\t\treturn dt.To" + className + L"s().FirstDefault();\r\n";
        }
        text += L"\t\t}\r\n"
                L"\r\n";
    }
    return text;
}

void CAspNetWrite::WriteDalClass(const CDataTableInfo& table, TableCodeContext& context)
{
    const std::wstring className = ClassNameOf(table.name);
    const std::wstring path = GetAppCodePath(L"DAL") + L"\\" + className + L".cs";
    const std::wstring text = DalHead(table, className, context) + DalQueryMethods(table, className, context) +
                              L"\t}\r\n"
                              L"}\r\n";
    WriteOutputFile(path, text);
}

// Writes the DAL class first, then the static BLL class whose methods forward to one shared mDal
// instance. Its branches on category and on the context flags mirror DalHead, so each forwarded
// method has a counterpart.
void CAspNetWrite::WriteBllClass(const CDataTableInfo& table, TableCodeContext& context)
{
    WriteDalClass(table, context);
    const std::wstring className = ClassNameOf(table.name);
    const std::wstring path = GetAppCodePath(L"BLL") + L"\\" + className + L".cs";
    std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Framework.Http", L"QVServers",
                                L"QVServers.Entity"}) +
                        L"\r\n"
                        L"namespace BLL {\r\n"
                        L"\tpublic class " + className + L" {\r\n"
                        L"\t\tpublic static DAL." + className + L" mDal = new DAL." + className + L"();\r\n"
                        L"\r\n";
    if (table.category) {
        text += L"\t\tpublic static " + className + L"Info GetInfo(int id) {\r\n"
                L"\t\t\treturn mDal.GetInfo(id);\r\n"
                L"\t\t}\r\n"
                L"\r\n"
                L"        public static List<" + className + L"Info> GetList(int pageID, ref int pageCount) {\r\n"
                L"            return mDal.GetList(pageID, 15, ref pageCount);\r\n"
                L"        }\r\n"
                L"\r\n";
        // One entry point serves both flags: type 1 goes to Hot, any other type to Recommend.
        if (context.hasHot || context.hasRecommend)
            text += L"        public static bool HotRecommend(int type, string ids, int value) {\r\n"
                    L"            if (type == 1)\r\n"
                    L"                return mDal.Hot(ids, value);\r\n"
                    L"            else\r\n"
                    L"                return mDal.Recommend(ids, value);\r\n"
                    L"        }\r\n";
        if (context.hasStatus)
            text += L"        public static bool Status(string ids, int value) {\r\n"
                    L"                return mDal.Status(ids, value);\r\n"
                    L"        }\r\n";
    } else {
        text += L"\t\tpublic static " + className + L"Info GetInfo() {\r\n"
                L"\t\t\treturn mDal.GetInfo();\r\n"
                L"\t\t}\r\n"
                L"\r\n"
                L"\t\tpublic static bool IsExists() {\r\n"
                L"\t\t\treturn mDal.IsExists();\r\n"
                L"\t\t}\r\n"
                L"\r\n";
    }
    text += L"\t\tpublic static bool DeleteDataInfo(string ids) {\r\n"
            L"\t\t\treturn mDal.DeleteDataInfo(ids);\r\n"
            L"\t\t}\r\n"
            L"\r\n"
            L"\t\tpublic static bool EditDataInfo(" + className + L"Info info) {\r\n"
            L"\t\t\treturn mDal.EditDataInfo(info);\r\n"
            L"\t\t}\r\n"
            L"\r\n"
            L"\t\tpublic static bool AddDataInfo(" + className + L"Info info) {\r\n"
            L"\t\t\treturn mDal.AddDataInfo(info);\r\n"
            L"\t\t}\r\n"
            L"\r\n";
    std::set<std::wstring> lists;
    std::set<std::wstring> records;
    for (const CDataSourceBinding* binding : BindingsOf(table)) {
        if (binding->mode == kModeFirstRecord)
            continue;
        const bool isList = binding->mode == kModeList;
        if (!(isList ? lists : records).insert(binding->guid).second)
            continue;
        const std::wstring id6 = BindingShortId(binding->guid);
        std::wstring args;
        // BuildBllParams delivers the parameter declarations and the matching argument list
        // together. The arguments must agree in order and number with what BuildDalParams declared
        // for the same script.
        const std::wstring declarations = BuildBllParams(binding->script, args, context);
        const std::wstring method = L"Get_" + id6 + (isList ? L"_List" : L"_Info");
        const std::wstring result = isList ? L"List<" + className + L"Info>" : className + L"Info";
        text += L"\t\tpublic static " + result + L" " + method + L"(" + declarations + L") {\r\n"
                L"\t\t\treturn mDal." + method + L"(" + args + L");\r\n"
                L"\t\t}\r\n"
                L"\r\n";
    }
    text += L"\t}\r\n"
            L"}\r\n";
    WriteOutputFile(path, text);
}

void CAspNetWrite::WriteToListFile()
{
    // With no conversion methods collected, which means that no table had a script, no file is
    // written.
    if (toListMethods.empty())
        return;
    // The collected methods are extension methods, which C# accepts only in a static, non-generic
    // class.
    const std::wstring text = Usings({L"System", L"System.Collections.Generic", L"System.Data", L"System.Linq",
                                      L"System.Framework", L"System.Framework.Converter", L"QVServers.Entity"}) +
                              L"\r\n"
                              L"namespace DAL {\r\n"
                              L"\tinternal static class ToList {\r\n" +
                              toListMethods +
                              L"\t}\r\n"
                              L"}\r\n";
    WriteOutputFile(GetAppCodePath(L"DAL") + L"\\ToList.cs", text);
}
