#include "dynamic/ProjectDatabase.h"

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
