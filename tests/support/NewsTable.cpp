/*
 * Builds the small table, field and binding objects that site tests share, setting only the
 * members those tests need and leaving the others as constructed.
 */
#include "NewsTable.h"

#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace tavrotest {

void AddNewsTable(CProjectModel& project)
{
    constexpr int kTextType = 1;
    // The reference fills the project's own entry in place.
    CDataTableInfo& news = project.GetTables()[L"news"];
    news.name = L"news";
    news.guid = kNewsTableGuid;
    CDataFieldInfo title;
    title.name = L"title";
    title.type = kTextType;
    // Assigns the list rather than appending, so the table ends up with exactly this one column.
    news.fields = {title};
}

CDataFieldInfo TableField(const wchar_t* name, int type, int length, int nullAllowed)
{
    CDataFieldInfo field;
    field.name = name;
    field.alias = name;
    field.type = type;
    field.length = length;
    field.nullAllowed = nullAllowed;
    return field;
}

CDataSourceBinding NewsTitleBinding(const wchar_t* key, int mode, const wchar_t* tableGuid)
{
    CDataSourceBinding binding;
    binding.guid = key;
    binding.mode = mode;
    binding.script.tableName = L"news";
    binding.script.tableId = tableGuid;
    binding.script.columns = {L"id", L"title"};
    return binding;
}

}
