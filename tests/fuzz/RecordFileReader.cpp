// Reads arbitrary bytes as a record file with every getter, so damaged files
// are exercised under the sanitizers: nothing may be read outside the body.
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <string>

namespace {
using fuzzinput::Input;
using fuzzinput::WriteInput;

void ReadEveryType(CRecord& record, const wchar_t* name)
{
    std::wstring text;
    int32_t number = 0;
    float real = 0, second = 0;
    CIntRect rect;
    CUnitValue length;
    bool flag = false;
    uint8_t byte = 0;
    char ch = 0;
    int64_t wide = 0;
    CColorRGBA colour;
    record.GetString(name, text).GetInt(name, number).GetFloat(name, real).GetRect(name, rect)
        .GetUnitValue(name, &length).GetBool(name, flag).GetByte(name, byte).GetChar(name, ch)
        .GetInt64(name, wide).GetFloatPair(name, real, second).GetColor(name, colour)
        .GetColorCompat(name, colour);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    CRecordFile file(Input().Wide(), true);
    // Every record takes at least four bytes; one more shows reading past
    // the last record is harmless.
    for (size_t i = 0; i <= size / 4 + 1 && i < 256; ++i) {
        CRecord record(file);
        for (const wchar_t* name : {L"a1", L"nm", L"名称", L"t", L"x"})
            ReadEveryType(record, name);
    }
    return 0;
}
