#pragma once
// The "news" table with one text column "title", as the data-bound site
// tests and benchmarks declare it in a project.
class CProjectModel;

namespace tavrotest {

inline constexpr const wchar_t* kNewsTableGuid = L"0A1B2C3D4E5F60718293A4B5C6D7E8F9";

void AddNewsTable(CProjectModel& project);

}
