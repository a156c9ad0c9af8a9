/*
 * Turns the current project's kind and connection texts into a connected database object. One
 * route reads the project in place and connects directly on the calling thread. The other first
 * copies what it needs into a ProjectDatabaseLink and then connects inside dbwait::Run, where a
 * cancel flag can end the attempt.
 */
#include "dynamic/ProjectDatabase.h"

#include "dynamic/DatabaseWait.h"
#include "model/helpers/Catalogues.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

std::int32_t ProjectKindToSQLType(std::int32_t kind)
{
    return kind == kProjectAspNet ? SQLType::SqlServer : SQLType::MySql;
}

CDataSQL* OpenProjectDatabase()
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return nullptr;
    CDataSQL* database = CDataSQL::GetInstance(ProjectKindToSQLType(project->kind));
    const CDBConnectInfo& info = project->connection;
    database->Connection(info.server, info.databaseName, info.user, info.password, 0);
    return database;
}

SqlHandle NewProjectKindSql(std::int32_t kind)
{
    return SqlHandle(CDataSQL::GetInstance(ProjectKindToSQLType(kind)), &CDataSQL::DeleteSQL);
}

std::optional<ProjectDatabaseLink> CurrentDatabaseLink()
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return std::nullopt;
    return ProjectDatabaseLink{project->kind, project->connection};
}

SqlHandle ConnectProjectDatabase(const ProjectDatabaseLink& link, const std::atomic<bool>& cancel)
{
    SqlHandle sql = NewProjectKindSql(link.kind);
    // Set before Connection, so that the connecting itself already watches the flag.
    sql->SetCancelFlag(&cancel);
    const CDBConnectInfo& info = link.connection;
    sql->Connection(info.server, info.databaseName, info.user, info.password, 0);
    return sql;
}

SqlHandle OpenProjectDatabaseWaiting()
{
    // Copied before the wait starts, so the lambda works from the link and never touches the
    // project.
    const std::optional<ProjectDatabaseLink> link = CurrentDatabaseLink();
    if (!link)
        return SqlHandle(nullptr, &CDataSQL::DeleteSQL);
    // Declared outside the lambda, which fills it by reference, because the connected object has
    // to outlive the wait.
    SqlHandle sql(nullptr, &CDataSQL::DeleteSQL);
    dbwait::Run([&](const std::atomic<bool>& cancel) {
        sql = ConnectProjectDatabase(*link, cancel);
        // The flag goes with the wait; the object stays with the caller.
        sql->SetCancelFlag(nullptr);
    });
    return sql;
}
