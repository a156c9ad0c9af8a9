#include "storelink/CSqlServerDataSQL.h"

int CSqlServerDataSQL::Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                                  const std::wstring& password, int databaseRequired)
{
    return Fail(kUnreachable);
}

int CSqlServerDataSQL::UpdateVersion(std::int64_t stamp)
{
    return Fail(kUnreachable);
}

int CSqlServerDataSQL::ExecSQL(const std::wstring& script)
{
    return Fail(kUnreachable);
}
