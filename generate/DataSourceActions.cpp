#include "generate/DataSourceActions.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "dynamic/DataFieldTypes.h"
#include "dynamic/DatabaseWait.h"
#include "generate/CSQLVersionLog.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/Md5Helpers.h"
#include "store/CDBConnectInfo.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/ProjectRollback.h"
#include "storelink/CDataSQL.h"

namespace {

const wchar_t kNoConnection[] = L"无法连接到数据库";
const wchar_t kDeleted[] = L"删除数据源成功！";
const wchar_t kNotCreatedText[] = L"无法写入数据库版本脚本，数据源没有创建！";
const wchar_t kNotLoggedText[] = L"数据库已经修改，但无法写入数据库版本脚本；下次修改数据库时将一并写入！";
constexpr wchar_t kUnknownText[] = L"操作已取消，但无法确认数据库是否已经执行；请检查数据库中的数据表“{}”。";
constexpr wchar_t kUnknownAfterLossText[] =
    L"与数据库的连接中断，无法确认数据库是否已经执行；请检查数据库中的数据表“{}”。";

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
    ProjectRollback rollback(project);
    rollback.OnFailure([&project, key, before = Stored(project, key)] { Put(project.GetTables(), key, before); });
    Put(project.GetTables(), key, std::move(record));
    return rollback.WriteProject();
}

DataSourceResult NotLogged()
{
    return {DataSourceOutcome::LogNotWritten, kNotLoggedText};
}

bool GaveUp(const CDataSQL& database)
{
    return database.GetErrorMsg(L"") == CDataSQL::kCancelledText;
}

// A wait the user gave up needs no word.
DataSourceResult Refused(const CDataSQL& database)
{
    return {DataSourceOutcome::DatabaseRefused, GaveUp(database) ? std::wstring() : database.GetErrorMsg(L"")};
}

// Says whether the user gave the statement up or the connection failed.
DataSourceResult Unknown(const CDataSQL& database, const std::wstring& table)
{
    return {DataSourceOutcome::OutcomeUnknown, GaveUp(database) ? fmt::format(kUnknownText, table)
                                                                : fmt::format(kUnknownAfterLossText, table)};
}

// What the server shows of a statement that failed.
enum class Seen { Ran, NotRan, Unknown };
using Columns = std::vector<std::wstring>;
// Tells from a table's columns (none: no such table) whether the statement ran.
using Judge = std::function<Seen(const Columns&)>;

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool Has(const Columns& columns, const std::wstring& name)
{
    return std::any_of(columns.begin(), columns.end(), [&](const std::wstring& c) { return SameName(c, name); });
}

// The table's columns on a fresh connection of the project, under the
// connection's limit and behind the wait, once the session that was sent
// the statement has ended: a statement still running, or still on its way,
// could end after the look. None when any step fails.
std::optional<Columns> ColumnsNow(const DataSourceTarget& target, const std::wstring& table, std::uint64_t session)
{
    CDataSQL& database = *target.database;
    const CDBConnectInfo& link = target.project.connection;
    Columns columns;
    const bool read = dbwait::RunOn(database, [&] {
        return database.Connection(link.server, link.databaseName, link.user, link.password, 1)
            && database.EndSession(session) && database.GetTableColumns(table, columns);
    });
    return read ? std::optional<Columns>(std::move(columns)) : std::nullopt;
}

// What the server shows of a failed statement, and what to tell the user
// when it did not run or cannot be asked.
struct Aftermath {
    Seen seen;
    DataSourceResult result;
};

// A refused statement did nothing; one without an answer (given up, timed
// out, its connection lost) may have run all the same, which only the
// server can tell. The reports and the statement's session are taken
// before asking it, which reconnects the database object.
Aftermath AfterFailure(const DataSourceTarget& target, const std::wstring& table, const Judge& judge)
{
    const CDataSQL& database = *target.database;
    const DataSourceResult refused = Refused(database);
    if (!database.StatementUnanswered())
        return {Seen::NotRan, refused};
    const DataSourceResult unknown = Unknown(database, table);
    const std::optional<Columns> columns = ColumnsNow(target, table, database.UnansweredSession());
    const Seen seen = columns ? judge(*columns) : Seen::Unknown;
    return {seen, seen == Seen::Unknown ? unknown : refused};
}

Seen CreatedAs(const std::vector<SQLTableField>& fields, const Columns& columns)
{
    const bool all = std::all_of(fields.begin(), fields.end(),
                                 [&](const SQLTableField& field) { return Has(columns, field.name); });
    return all && Has(columns, L"id") ? Seen::Ran : Seen::NotRan;
}

Seen Dropped(const Columns& columns)
{
    return columns.empty() ? Seen::Ran : Seen::NotRan;
}

// A server showing only some of the changes did more or less than the
// statement: what it did is not known.
Seen Changed(const std::vector<DBChangeField>& changes, const Columns& columns)
{
    const auto applied = std::count_if(changes.begin(), changes.end(), [&](const DBChangeField& change) {
        return Has(columns, change.name) == (change.action == DBChangeField::Add);
    });
    if (applied == 0)
        return Seen::NotRan;
    return static_cast<std::size_t>(applied) == changes.size() ? Seen::Ran : Seen::Unknown;
}

// The statement the database took goes into the log.
DataSourceResult Logged(const DataSourceTarget& target, const std::wstring& sql, DataSourceResult done)
{
    if (!target.log.AddStatement(sql))
        return NotLogged();
    return done;
}

DataSourceResult NoDatabase()
{
    return {DataSourceOutcome::NoDatabase, kNoConnection};
}

DataSourceResult NotSaved()
{
    return {DataSourceOutcome::ProjectNotSaved, {}};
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

// The result says whether the project holds the change: after Done, after
// a statement whose end is unknown (the project is left as if it ran), and
// after a change or delete the log missed, which stands on the database.
DataSourceResult Settled(DataSourceResult result, bool logMissStands)
{
    result.projectChanged = result.outcome == DataSourceOutcome::Done ||
        result.outcome == DataSourceOutcome::OutcomeUnknown ||
        (logMissStands && result.outcome == DataSourceOutcome::LogNotWritten);
    return result;
}

void ApplyForm(CDataTableInfo& record, const DataSourceForm& form)
{
    record.name = form.name;
    record.alias = form.alias;
    record.category = form.category;
    record.script = form.script;
    record.fields = form.fields;
    record.signature = ComputeSign(record);
}

}

std::wstring ComputeSign(const CDataTableInfo& table)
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

namespace {

DataSourceResult CreateSourceSteps(const DataSourceTarget& target, const DataSourceForm& form)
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
    if (!dbwait::RunOn(database, [&] { return database.CreateTable(form.name, columns, sql); })) {
        const Aftermath after =
            AfterFailure(target, form.name, [&](const Columns& now) { return CreatedAs(columns, now); });
        if (after.seen == Seen::NotRan)
            return after.result;
        if (after.seen == Seen::Unknown) {
            WriteWith(target.project, form.name, std::move(record));
            return after.result;
        }
    }
    if (!WriteWith(target.project, form.name, std::move(record))) {
        std::wstring dropped;
        dbwait::RunOn(database, [&] { return database.DeleteTable(form.name, dropped); });
        return NotSaved();
    }
    if (!target.log.AddStatement(sql))
        return TakeBackCreated(target, form.name);
    return {};
}

DataSourceResult ChangeSourceSteps(const DataSourceTarget& target, const DataSourceForm& form,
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
        const Aftermath after =
            AfterFailure(target, form.name, [&](const Columns& now) { return Changed(changes, now); });
        if (after.seen == Seen::NotRan)
            WriteWith(target.project, form.name, before);
        if (after.seen != Seen::Ran)
            return after.result;
    }
    return Logged(target, sql, {});
}

DataSourceResult DeleteSourceSteps(const DataSourceTarget& target, const std::wstring& name)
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
        const Aftermath after = AfterFailure(target, name, Dropped);
        if (after.seen == Seen::NotRan)
            WriteWith(target.project, name, before);
        if (after.seen != Seen::Ran)
            return after.result;
    }
    return Logged(target, sql, {DataSourceOutcome::Done, kDeleted});
}

}

DataSourceResult CreateDataSource(const DataSourceTarget& target, const DataSourceForm& form)
{
    return Settled(CreateSourceSteps(target, form), false);
}

DataSourceResult ChangeDataSource(const DataSourceTarget& target, const DataSourceForm& form,
                                  const std::vector<DBChangeField>& changes)
{
    return Settled(ChangeSourceSteps(target, form, changes), true);
}

DataSourceResult DeleteDataSource(const DataSourceTarget& target, const std::wstring& name)
{
    return Settled(DeleteSourceSteps(target, name), true);
}
