#pragma once
// One connection to a database, speaking the dialect of its SQL type. Made
// by GetInstance and released by DeleteSQL. Every operation first forgets the
// last error, so an empty GetErrorMsg("") after a call means it succeeded.
#include <cstdint>
#include <string>

#include "storelink/SQLType.h"

class CDataSQL {
public:
    // The one-row table that holds the version of the database's scripts.
    static constexpr const char* kVersionTable = "site_db_version";

    // A new object for the SQL type; null for a type this library lacks.
    static CDataSQL* GetInstance(std::int32_t sqlType);
    static void DeleteSQL(CDataSQL* sql);

    virtual ~CDataSQL() = default;

    // Non-zero when connected. With databaseRequired the named database must
    // exist; without it a database the server lacks (such as "master" when
    // listing) leaves the connection on the server alone.
    virtual int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                           const std::wstring& password, int databaseRequired) = 0;
    // Records the stamp as the database's version; non-zero on success.
    virtual int UpdateVersion(std::int64_t stamp) = 0;
    // Runs one statement and discards any rows; non-zero on success.
    virtual int ExecSQL(const std::wstring& script) = 0;

    // The last error text, else the fallback.
    std::wstring GetErrorMsg(const std::wstring& fallback) const;

protected:
    CDataSQL() = default;
    CDataSQL(const CDataSQL&) = delete;
    CDataSQL& operator=(const CDataSQL&) = delete;

    void ClearError() { error_.clear(); }
    // Always 0, the failure result of the operations.
    int Fail(std::wstring text);

private:
    std::wstring error_;
};
