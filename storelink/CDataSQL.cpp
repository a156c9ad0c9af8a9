#include "storelink/CDataSQL.h"

#include "storelink/CMySqlDataSQL.h"
#include "storelink/CSqlServerDataSQL.h"

CDataSQL* CDataSQL::GetInstance(std::int32_t sqlType)
{
    switch (sqlType) {
    case SQLType::SqlServer:
        return new CSqlServerDataSQL();
    case SQLType::MySql:
        return new CMySqlDataSQL();
    default:
        return nullptr;
    }
}

void CDataSQL::DeleteSQL(CDataSQL* sql)
{
    delete sql;
}

std::wstring CDataSQL::GetErrorMsg(const std::wstring& fallback) const
{
    return error_.empty() ? fallback : error_;
}

int CDataSQL::Fail(std::wstring text)
{
    error_ = std::move(text);
    return 0;
}
