#include "NewsTable.h"

#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"

namespace tavrotest {

void AddNewsTable(CProjectModel& project)
{
    constexpr int kTextType = 1;
    CDataTableInfo& news = project.GetTables()[L"news"];
    news.name = L"news";
    news.guid = kNewsTableGuid;
    CDataFieldInfo title;
    title.name = L"title";
    title.type = kTextType;
    news.fields = {title};
}

}
