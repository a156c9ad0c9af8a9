#pragma once
// Builds record-file byte images by hand, field by field, as the format
// table at the top of CRecordFile.h describes them.
#include <cstdint>
#include <cstring>
#include <string>

namespace recordtest {

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out += char(value);
    return out;
}

inline std::string U32(uint32_t value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

inline std::string Header(float version = 2.012f)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &version, 4);
    return out;
}

// A field whose value bytes follow the name; type '0' gets its text length.
inline std::string Field(const std::string& name, char type, const std::string& value)
{
    std::string out = Bytes({int(name.size()), type});
    if (type == '0')
        out += U32(uint32_t(value.size()));
    return out + name + value;
}

inline std::string Record(const std::string& fields)
{
    return U32(uint32_t(fields.size())) + fields;
}

}
