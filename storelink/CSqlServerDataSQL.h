#pragma once
// The SQL Server dialect. No SQL Server runs on this system, so it builds
// script text only: connecting always fails with a text that says so.
#include "storelink/CDataSQL.h"

class CSqlServerDataSQL : public CDataSQL {
public:
    static constexpr const wchar_t* kUnreachable = L"无法连接到 SQL Server：本系统上没有可用的 SQL Server 数据库服务器";

    int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                   const std::wstring& password, int databaseRequired) override;
    int UpdateVersion(std::int64_t stamp) override;
    int ExecSQL(const std::wstring& script) override;
};
