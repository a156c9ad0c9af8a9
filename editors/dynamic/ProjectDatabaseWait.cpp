/*
 * Makes the SQL object for the project's kind and connects it inside the waiting box's task. The
 * object is returned even when connecting failed, so callers must check its error message as well
 * as null.
 */
#include "editors/dynamic/ProjectDatabaseWait.h"

#include <atomic>

#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUIWaitBox.h"

namespace {

const wchar_t kConnectingText[] = L"正在连接数据库服务器…";

}

SqlHandle OpenProjectDatabaseWaiting()
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return SqlHandle(nullptr, &CDataSQL::DeleteSQL);
    SqlHandle sql = NewProjectKindSql(project->kind);
    // The worker reads its own copy: the project stays the window thread's.
    const CDBConnectInfo info = project->connection;
    CUIWaitBox::Run(kConnectingText, [&](const std::atomic<bool>& cancel) {
        sql->SetCancelFlag(&cancel);
        sql->Connection(info.server, info.databaseName, info.user, info.password, 0);
        // The flag belongs to the waiting box's run while the SQL object outlives it, so the
        // pointer must be cleared.
        sql->SetCancelFlag(nullptr);
    });
    return sql;
}
