#include "dynamic/DatabaseServerActions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "dynamic/DataNameRules.h"
#include "dynamic/DatabaseWait.h"
#include "dynamic/ProjectDatabase.h"
#include "storelink/CDataSQL.h"

namespace {

const wchar_t kNoServerText[] = L"请填写有效的服务器名称";
const wchar_t kNoConnectionText[] = L"无法连接到数据库";
const wchar_t kBadDatabaseNameText[] = L"数据库名称必须为数字+字母组合(大于3个字符)";
const wchar_t kCreatedText[] = L"创建数据库成功";
const wchar_t kCreateFailedText[] = L"创建数据库失败";
// Listing and creating need the server only; "master" is what the SQL
// Server dialect connects to for that, and MySQL ignores a missing one.
const wchar_t kServerOnlyDatabase[] = L"master";

bool GaveUp(const CDataSQL& sql)
{
    return sql.GetErrorMsg(L"") == CDataSQL::kCancelledText;
}

// Connects behind the wait, then runs then (when given) on the connection
// there too, to its end even when 取消 came too late to stop the
// connecting. Null when the kind has no dialect.
SqlHandle Connect(std::int32_t kind, const CDBConnectInfo& login, const std::wstring& database, int databaseRequired,
                  bool& connected, const std::function<void(CDataSQL&)>& then = {})
{
    SqlHandle sql = NewProjectKindSql(kind);
    connected = false;
    if (!sql)
        return sql;
    dbwait::Run(
        [&](const std::atomic<bool>& cancel) {
            sql->SetCancelFlag(&cancel);
            connected = sql->Connection(login.server, database, login.user, login.password, databaseRequired) != 0;
            // What runs on the connection is cut by the same 取消.
            if (connected && then)
                then(*sql);
            // The flag goes with the wait; the object stays here.
            sql->SetCancelFlag(nullptr);
        },
        kConnectingText);
    return sql;
}

// Reached the server alone, with then run on it; else why not.
std::optional<DatabaseServerResult> ReachServer(std::int32_t kind, const CDBConnectInfo& login, SqlHandle& sql,
                                                const std::function<void(CDataSQL&)>& then)
{
    if (login.server.empty())
        return DatabaseServerResult{DatabaseServerOutcome::NoServer, kNoServerText, {}};
    bool connected = false;
    sql = Connect(kind, login, kServerOnlyDatabase, 0, connected, then);
    if (sql && GaveUp(*sql))
        return DatabaseServerResult{DatabaseServerOutcome::GaveUp, {}, {}};
    if (!connected)
        return DatabaseServerResult{DatabaseServerOutcome::NotConnected, kNoConnectionText, {}};
    return std::nullopt;
}

}

DatabaseServerResult ListServerDatabases(std::int32_t kind, const CDBConnectInfo& login)
{
    std::unique_ptr<std::vector<std::wstring>, decltype(&CDataSQL::DeleteVectorStrings)> names(
        nullptr, &CDataSQL::DeleteVectorStrings);
    SqlHandle sql(nullptr, &CDataSQL::DeleteSQL);
    if (auto failed = ReachServer(kind, login, sql, [&](CDataSQL& connected) {
            std::vector<std::wstring>* listed = nullptr;
            connected.GetDataBase(listed);
            names.reset(listed);
        }))
        return *failed;
    if (!names || names->empty()) {
        const std::wstring error = sql->GetErrorMsg(L"");
        if (!error.empty())
            return {DatabaseServerOutcome::Refused, error, {}};
        return {};
    }
    return {DatabaseServerOutcome::Done, {}, *names};
}

DatabaseServerResult CreateServerDatabase(std::int32_t kind, const CDBConnectInfo& login, const std::wstring& name)
{
    if (!IsDatabaseName(name))
        return {DatabaseServerOutcome::BadName, kBadDatabaseNameText, {}};
    int created = 0;
    SqlHandle sql(nullptr, &CDataSQL::DeleteSQL);
    if (auto failed = ReachServer(kind, login, sql, [&](CDataSQL& connected) { created = connected.CreateDataBase(name); }))
        return *failed;
    if (!created)
        return {DatabaseServerOutcome::Refused, sql->GetErrorMsg(kCreateFailedText), {}};
    return {DatabaseServerOutcome::Done, kCreatedText, {}};
}

DatabaseServerResult CheckDatabaseConnection(std::int32_t kind, const CDBConnectInfo& login)
{
    if (login.server.empty())
        return {DatabaseServerOutcome::NoServer, kNoServerText, {}};
    bool connected = false;
    const SqlHandle sql = Connect(kind, login, login.databaseName, 1, connected);
    if (connected)
        return {};
    if (sql && GaveUp(*sql))
        return {DatabaseServerOutcome::GaveUp, {}, {}};
    return {DatabaseServerOutcome::NotConnected, sql ? sql->GetErrorMsg(kNoConnectionText) : kNoConnectionText, {}};
}
