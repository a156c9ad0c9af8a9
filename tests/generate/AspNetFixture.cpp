/*
 * Builds the project that the ASP.NET tests generate from. Small helpers fill in fields,
 * conditions, tables and bindings, and the AspNetSite constructor combines them into the tables
 * and project bindings. A binding finds its table by id, so the ids that AddTable derives from the
 * table names must agree with the one NewsBinding writes. The binding ids matter as well, because
 * generated method names start from their first characters.
 */
#include "AspNetFixture.h"

#include "store/CProjectModel.h"

namespace aspnettest {

CDataFieldInfo Field(const wchar_t* name, int type, int length, int editable)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.editable = editable;
    return field;
}

SQLWhere Where(const wchar_t* column, int source, int op, const wchar_t* value, int type)
{
    SQLWhere item;
    item.column = column;
    item.source = source;
    item.op = op;
    item.value = value;
    item.columnType = type;
    // The request parameter is called the same as the column unless a caller changes it.
    item.parameterName = column;
    return item;
}

void AddTable(CProjectModel& project, const wchar_t* name, int category, int script, std::vector<CDataFieldInfo> fields)
{
    // Indexing creates the entry or reuses an existing one, so adding a name twice overwrites the
    // first table.
    CDataTableInfo& table = project.GetTables()[name];
    table.name = name;
    table.guid = std::wstring(name) + L"-guid";
    table.category = category;
    table.script = script;
    table.fields = std::move(fields);
}

CDataSourceBinding NewsBinding(const wchar_t* id, int mode, std::vector<SQLWhere> where, int paged)
{
    CDataSourceBinding binding;
    binding.guid = id;
    binding.mode = mode;
    binding.script.tableName = L"news";
    binding.script.tableId = L"news-guid";
    binding.script.columns = {L"title", L"number"};
    binding.script.where = std::move(where);
    binding.script.pagingEnabled = paged;
    // These names are set for each binding, but paging is only switched on by the flag above. In
    // the page code they appear as the variables size and pages.
    binding.script.pageSizeName = L"size";
    binding.script.totalCountName = L"pages";
    return binding;
}

CDataSourceBinding PagedBinding()
{
    // One condition reads its value from the request parameter Get, the other compares with the
    // constant ABC, so the generated method needs one argument only.
    return NewsBinding(kPagedId, BindingMode::List,
                       {Where(L"number", WhereSource::QueryString, WhereOperator::Greater, L"Get", 0),
                        Where(L"title", WhereSource::None, WhereOperator::Equal, L"ABC", 1)},
                       1);
}

CDataSourceBinding WhereRecordBinding()
{
    return NewsBinding(kWhereRecordId, 5, {Where(L"id", WhereSource::QueryString, WhereOperator::Equal, L"id", 0)});
}

AspNetSite::AspNetSite() : site(1)
{
    CProjectModel& project = site.Project();
    CDataFieldInfo title = Field(L"title", 1, 50);
    title.nullAllowed = 0;
    // The code field is the only one that is not editable.
    AddTable(project, L"news", 1, 1,
             {title, Field(L"number", 0), Field(L"hot", 5), Field(L"recommend", 4), Field(L"status", 9),
              Field(L"body", 7), Field(L"image", 6), Field(L"added", 2), Field(L"hits", 10), Field(L"code", 1, 20, 0)});
    AddTable(project, L"about", 0, 1, {Field(L"text", 7)});
    AddTable(project, L"hidden", 1, 0, {Field(L"name", 1, 10)});
    project.dataLists[L"k1"] = PagedBinding();
    // Two entries carry one id; the generated class must still get a single method for them.
    project.dataLists[L"k2"] = NewsBinding(kSharedId, BindingMode::List);
    project.dataLists[L"k3"] = NewsBinding(kSharedId, BindingMode::List);
    project.dataLists[L"k4"] = NewsBinding(L"first00001", BindingMode::Single);
    project.dataLists[L"k5"] = NewsBinding(kPageRecordId, BindingMode::Source);
    project.dataLists[L"k6"] = WhereRecordBinding();
}

}
