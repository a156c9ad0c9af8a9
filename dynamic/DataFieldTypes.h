#pragma once
// The column types every data-source feature shares: what choosing a type
// does to a new column's name and length, the limits checked on OK, the
// names the system keeps for itself, and the library's column record made
// from a column.
#include <map>
#include <string>
#include <vector>

#include "store/CDataFieldInfo.h"
#include "store/CDataTableInfo.h"
#include "storelink/SQLTableField.h"

struct DataFieldTypeRule {
    int code = 0;
    const wchar_t* lengthText = L"0";  // put into the length field when chosen
    bool lengthEnabled = false;
    const wchar_t* forcedName = nullptr;  // null: the user names the column
};

constexpr int kDataFieldTypeCount = 11;
// A column that does not exist yet.
constexpr int kNewDataFieldType = 100;

// The rule of a code 0..10; the string type's rule for any other code.
const DataFieldTypeRule& DataFieldTypeRuleOf(int code);
bool IsNamedDataFieldType(int code);
// A column name the system adds itself (compared in lower case). A column
// of a named type may carry the name its type forces.
bool IsReservedFieldName(const std::wstring& lowerName, int type);
// The length field's text as a whole number ("^-?\d+$", -1 otherwise),
// raised to 0, then held within the type's limit.
int ReadFieldLength(const std::wstring& text, int type);

SQLTableField ToSQLTableField(const CDataFieldInfo& field);
// One column per field of the data source, in order.
void BuildTableFields(const CDataTableInfo& table, std::vector<SQLTableField>& columns);
// One column per entry of an editor's column map, in map order.
void BuildTableFields(const std::map<std::wstring, CDataFieldInfo>& fields, std::vector<SQLTableField>& columns);
