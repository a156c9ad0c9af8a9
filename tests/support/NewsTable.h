#pragma once
// The "news" table with one text column "title", as the data-bound site
// tests and benchmarks declare it in a project, and the pieces site tests
// build their own tables and bindings of it from.
#include "model/CDataSourceBinding.h"
#include "store/CDataTableInfo.h"

class CProjectModel;

namespace tavrotest {

inline constexpr const wchar_t* kNewsTableGuid = L"0A1B2C3D4E5F60718293A4B5C6D7E8F9";

void AddNewsTable(CProjectModel& project);

// A field as the data-source dialogs make it, its alias its name.
CDataFieldInfo TableField(const wchar_t* name, int type, int length = 0, int nullAllowed = 1);
// A binding of the news table of that guid selecting "id" and "title".
CDataSourceBinding NewsTitleBinding(const wchar_t* key, int mode, const wchar_t* tableGuid);

}
