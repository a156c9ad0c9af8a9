#pragma once
// Keys of the table definitions in the project record. Up to ten tables the
// file's own form "tk%d" + "%d" of the field is unambiguous and is kept, so
// small projects stay byte-identical. With more tables "tk1" + field 0 and
// "tk10" meet, so such a project is written in a separated form
// ("tk%d_", field "%d_"), announced by "tkf" = 2 in the same record.
#include <string>

class CRecord;

class ProjectTableKeys {
public:
    static constexpr int kMaxPlainTables = 10;

    // The form for writing this many tables.
    explicit ProjectTableKeys(int tableCount) : separated_(tableCount > kMaxPlainTables) {}
    // The form the record was written in.
    static ProjectTableKeys ReadForm(CRecord& record);

    void WriteForm(CRecord& record) const;
    std::wstring Table(int index) const;
    std::wstring Field(const std::wstring& tableKey, int index) const;

private:
    bool separated_;
};
