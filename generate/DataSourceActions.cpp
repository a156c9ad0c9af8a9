#include "generate/DataSourceActions.h"

#include <optional>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "dynamic/DataFieldTypes.h"
#include "dynamic/DatabaseWait.h"
#include "generate/CSQLVersionLog.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/Md5Helpers.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "storelink/CDataSQL.h"

namespace {

const wchar_t kNoConnection[] = L"无法连接到数据库";
const wchar_t kDeleted[] = L"删除数据源成功！";
const wchar_t kNotCreatedText[] = L"无法写入数据库版本脚本，数据源没有创建！";
const wchar_t kNotLoggedText[] = L"数据库已经修改，但无法写入数据库版本脚本；下次修改数据库时将一并写入！";

using Record = std::optional<CDataTableInfo>;

void Put(CProjectModel::TableMap& tables, const std::wstring& key, Record record)
{
    if (record)
        tables[key] = std::move(*record);
    else
        tables.erase(key);
}

Record Stored(const CProjectModel& project, const std::wstring& key)
{
    const auto found = project.GetTables().find(key);
    return found == project.GetTables().end() ? Record() : Record(found->second);
}

// The project written with the key's record as given (none: without one).
// When the file cannot be written the map is put back as it was.
bool WriteWith(CProjectModel& project, const std::wstring& key, Record record)
{
    Record before = Stored(project, key);
    Put(project.GetTables(), key, std::move(record));
    if (CProjectSerializer().WriteProject(project))
        return true;
    Put(project.GetTables(), key, std::move(before));
    return false;
}

// A wait the user gave up needs no word.
DataSourceResult Refused(const CDataSQL& database)
{
    const std::wstring error = database.GetErrorMsg(L"");
    return {DataSourceOutcome::DatabaseRefused, error == CDataSQL::kCancelledText ? std::wstring() : error};
}

DataSourceResult NoDatabase()
{
    return {DataSourceOutcome::NoDatabase, kNoConnection};
}

DataSourceResult NotSaved()
{
    return {DataSourceOutcome::ProjectNotSaved, {}};
}

DataSourceResult NotLogged()
{
    return {DataSourceOutcome::LogNotWritten, kNotLoggedText};
}

// A new table the log could not take leaves the database and the project
// again; its drop joins the log too, so a later write of the log replays
// both. A failed project write has told the user.
DataSourceResult TakeBackCreated(const DataSourceTarget& target, const std::wstring& name)
{
    std::wstring dropped;
    CDataSQL& database = *target.database;
    if (dbwait::RunOn(database, [&] { return database.DeleteTable(name, dropped); }))
        target.log.AddStatement(dropped);
    Put(target.project.GetTables(), name, std::nullopt);
    CProjectSerializer().WriteProject(target.project);
    return {DataSourceOutcome::LogNotWritten, kNotCreatedText};
}

void ApplyForm(CDataTableInfo& record, const DataSourceForm& form)
{
    record.name = form.name;
    record.alias = form.alias;
    record.category = form.category;
    record.script = form.script;
    record.fields = form.fields;
    record.signature = DataSourceSignature(record);
}

}

std::wstring DataSourceSignature(const CDataTableInfo& table)
{
    std::wstring text = table.guid + fmt::format(L"{}{}", table.category, table.script);
    for (const CDataFieldInfo& field : table.fields)
        text += field.name + fmt::format(L"{}{}{}", field.type, field.nullAllowed, field.length);
    return Md5OfText(text);
}

DataSourceResult CheckNewSourceName(const CProjectModel& project, const std::wstring& name)
{
    if (project.GetTables().count(name))
        return {DataSourceOutcome::NameTaken, L"数据源名称\"" + name + L"\"已经存在，请更换！"};
    return {};
}

DataSourceResult CreateDataSource(const DataSourceTarget& target, const DataSourceForm& form)
{
    if (DataSourceResult taken = CheckNewSourceName(target.project, form.name);
        taken.outcome != DataSourceOutcome::Done)
        return taken;
    if (!target.database)
        return NoDatabase();
    CDataTableInfo record;
    record.guid = NewGuidId();
    ApplyForm(record, form);
    std::vector<SQLTableField> columns;
    BuildTableFields(record, columns);
    std::wstring sql;
    CDataSQL& database = *target.database;
    if (!dbwait::RunOn(database, [&] { return database.CreateTable(form.name, columns, sql); }))
        return Refused(database);
    if (!WriteWith(target.project, form.name, std::move(record))) {
        std::wstring dropped;
        dbwait::RunOn(database, [&] { return database.DeleteTable(form.name, dropped); });
        return NotSaved();
    }
    if (!target.log.AddStatement(sql))
        return TakeBackCreated(target, form.name);
    return {};
}

DataSourceResult ChangeDataSource(const DataSourceTarget& target, const DataSourceForm& form,
                                  const std::vector<DBChangeField>& changes)
{
    const Record before = Stored(target.project, form.name);
    if (!before)
        return {DataSourceOutcome::NoSuchSource, {}};
    if (!changes.empty() && !target.database)
        return NoDatabase();
    CDataTableInfo record = *before;
    if (record.guid.empty())
        record.guid = NewGuidId();
    ApplyForm(record, form);
    if (!WriteWith(target.project, form.name, std::move(record)))
        return NotSaved();
    if (changes.empty())
        return {};
    std::wstring sql;
    CDataSQL& database = *target.database;
    if (!dbwait::RunOn(database, [&] { return database.ChangeTableField(form.name, changes, sql); })) {
        WriteWith(target.project, form.name, before);
        return Refused(database);
    }
    if (!target.log.AddStatement(sql))
        return NotLogged();
    return {};
}

DataSourceResult DeleteDataSource(const DataSourceTarget& target, const std::wstring& name)
{
    const Record before = Stored(target.project, name);
    if (!before)
        return {DataSourceOutcome::NoSuchSource, {}};
    if (!target.database)
        return NoDatabase();
    if (!WriteWith(target.project, name, std::nullopt))
        return NotSaved();
    std::wstring sql;
    CDataSQL& database = *target.database;
    if (!dbwait::RunOn(database, [&] { return database.DeleteTable(name, sql); })) {
        WriteWith(target.project, name, before);
        return Refused(database);
    }
    if (!target.log.AddStatement(sql))
        return NotLogged();
    return {DataSourceOutcome::Done, kDeleted};
}
