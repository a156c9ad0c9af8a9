/*
 * Builds table and field keys in one form, fixed when the object is made. Separated, field 0 of
 * table 1 is "tk1_0_" and table 10 is "tk10_", which no longer meet.
 */
#include "store/ProjectTableKeys.h"

#include <cstdint>

#include "store/CRecord.h"

namespace {

constexpr const wchar_t* kFormKey = L"tkf";
constexpr std::int32_t kSeparatedForm = 2;

}

ProjectTableKeys ProjectTableKeys::ReadForm(CRecord& record)
{
    std::int32_t form = 0;
    // A record without the key leaves 0, which reads as the plain form.
    record.GetInt(kFormKey, form);
    ProjectTableKeys keys(0);
    keys.separated_ = form == kSeparatedForm;
    return keys;
}

void ProjectTableKeys::WriteForm(CRecord& record) const
{
    if (separated_)
        record.SetInt(kFormKey, kSeparatedForm);
}

std::wstring ProjectTableKeys::Table(int index) const
{
    return L"tk" + std::to_wstring(index) + (separated_ ? L"_" : L"");
}

std::wstring ProjectTableKeys::Field(const std::wstring& tableKey, int index) const
{
    return tableKey + std::to_wstring(index) + (separated_ ? L"_" : L"");
}
