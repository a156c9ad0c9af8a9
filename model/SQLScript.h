#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/OrderType.h"
#include "model/SQLWhere.h"

// The query description of one data list: one table, its chosen columns,
// conditions, order and paging.
struct SQLScript {
    std::wstring tableName;
    std::wstring tableId;  // guid of the table definition
    std::vector<std::wstring> columns;
    std::int32_t rowLimit = 0;
    std::int32_t queryType = 0;
    std::vector<OrderType> order;
    std::vector<SQLWhere> where;
    std::int32_t pagingEnabled = 0;
    std::wstring totalCountName;
    std::wstring pageSizeName;
    std::int32_t pageSize = 10;
};
