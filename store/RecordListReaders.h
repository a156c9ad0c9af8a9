#pragma once
// Readers of lists stored inside an open record, sharing the record's count
// budget with the caller's other lists.
#include <set>
#include <string>
#include <vector>

#include "model/NamedValue.h"

class CRecord;
class CountBudget;

void ReadNamedValueKeys(CRecord& record, std::vector<NamedValue>& values, const std::wstring& prefix,
                        CountBudget& budget);
void ReadStringSetKeys(CRecord& record, std::set<std::wstring>& texts, const std::wstring& prefix,
                       CountBudget& budget);
