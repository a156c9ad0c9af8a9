#pragma once
// The way every data-source feature reaches the current project's database.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "store/CDBConnectInfo.h"
#include "storelink/CDataSQL.h"

// SQL Server for ASP.NET projects, MySQL for every other kind.
std::int32_t ProjectKindToSQLType(std::int32_t kind);
// A database object for the current project's kind, connected with its
// connection texts; a failed connection shows only through GetErrorMsg.
// Released with CDataSQL::DeleteSQL. Null without a current project.
CDataSQL* OpenProjectDatabase();

// An owned database object, released with DeleteSQL on every path.
using SqlHandle = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;
// A new, unconnected object for the project kind.
SqlHandle NewProjectKindSql(std::int32_t kind);

// What connecting to a project's database takes, copied on the window's
// thread: the project stays that thread's while a worker connects.
struct ProjectDatabaseLink {
    std::int32_t kind = 0;
    CDBConnectInfo connection;
};
// The current project's; none without a current project.
std::optional<ProjectDatabaseLink> CurrentDatabaseLink();
// A new object connected with the link (a failure shows through
// GetErrorMsg), watching cancel from then on: the caller releases it
// before the flag goes.
SqlHandle ConnectProjectDatabase(const ProjectDatabaseLink& link, const std::atomic<bool>& cancel);
// The current project's database connected behind the wait (DatabaseWait.h);
// a connection the user gave up says CDataSQL::kCancelledText. Null without
// a current project.
SqlHandle OpenProjectDatabaseWaiting();
