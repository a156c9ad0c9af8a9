#pragma once
// The way the data-source features wait on a database server: through the
// host the shell installed, so a server that stalls never freezes the
// window and 取消 ends the wait. Without a host (a program or test with no
// window) the job runs at once, with a flag nobody raises.
#include <functional>

#include "dynamic/DatabaseWaitHost.h"

class CDataSQL;

namespace dbwait {

// What the waiting box says.
constexpr const wchar_t* kWaitText = L"正在等待数据库服务器…";

// The host the functions below ask; null uninstalls it.
void InstallHost(DatabaseWaitHost* host);
DatabaseWaitHost* InstalledHost();

// Runs the job, the box saying text; false when the user gave it up.
bool Run(const DatabaseJob& job, const wchar_t* text = kWaitText);
// Runs one call on a connected object behind the wait, with the object's
// cancel flag set for the call only; the call's result. A call the user
// gave up fails with CDataSQL::kCancelledText.
int RunOn(CDataSQL& database, const std::function<int()>& call);

}
