#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/SQLScript.h"

// What a page shows of a data list ("列表数据", "详情数据", "单个数据",
// "来源数据").
struct BindingMode {
    static constexpr std::int32_t List = 0;
    static constexpr std::int32_t Detail = 1;
    static constexpr std::int32_t Single = 2;
    static constexpr std::int32_t Source = 3;
};

// One query over one project table, with the sample rows the canvas shows in
// place of live data. Held by the project, by pages and by elements.
struct CDataSourceBinding {
    std::vector<std::map<std::wstring, std::wstring>> sampleRows;
    std::map<std::wstring, std::wstring> valueMap;
    SQLScript script;
    std::int32_t itemsFloatLeft = 0;
    std::int32_t secondFlag = 0;
    std::int32_t mode = BindingMode::List;
    std::wstring scriptSignature;  // MD5 of the SQL text, lower-case hex
    std::int32_t sampleRecordId = 0;
    std::wstring guid;
    std::vector<std::wstring> extraTexts;
};
