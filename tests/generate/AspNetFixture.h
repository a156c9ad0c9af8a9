#pragma once
// The ASP.NET fixture project: a list table "news" with one field of every
// kind, a single-record table "about", a table with output off, and the
// project's bindings over "news" (paged with a request and a constant
// condition, one id shared by two bindings, first record, page record and a
// record found by its id).
#include <string>
#include <vector>

#include "support/SiteFixture.h"
#include "store/CDataTableInfo.h"

namespace aspnettest {

CDataFieldInfo Field(const wchar_t* name, int type, int length = 0, int editable = 1);
SQLWhere Where(const wchar_t* column, int source, int op, const wchar_t* value, int type);
void AddTable(CProjectModel& project, const wchar_t* name, int category, int script, std::vector<CDataFieldInfo> fields);
// A binding over "news" selecting title and number.
CDataSourceBinding NewsBinding(const wchar_t* id, int mode, std::vector<SQLWhere> where = {}, int paged = 0);

constexpr const wchar_t* kPagedId = L"a1b2c3d4e5f6";
constexpr const wchar_t* kSharedId = L"shared0001";
constexpr const wchar_t* kPageRecordId = L"pageid0001";
constexpr const wchar_t* kWhereRecordId = L"whereq0001";
CDataSourceBinding PagedBinding();
CDataSourceBinding WhereRecordBinding();

struct AspNetSite {
    AspNetSite();
    sitetest::SiteFixture site;
};

}
