// The dialect objects CDataSQL::GetInstance makes: kept apart from the base, which the dialects build on.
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
