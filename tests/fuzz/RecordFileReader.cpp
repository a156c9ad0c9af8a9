// Reads arbitrary bytes as a record file with every getter, so damaged files
// are exercised under the sanitizers: nothing may be read outside the body.
#include "platform/os/UserPrompt.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file for the whole run, removed at exit.
class InputFile {
public:
    InputFile()
    {
        char pattern[] = "/tmp/tavro-fuzz-record-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        narrow_ = pattern;
        wide_.assign(narrow_.begin(), narrow_.end());
        os::SetPromptHandler([](const os::Prompt&) { return int(os::kAnswerOk); });
    }
    ~InputFile() { unlink(narrow_.c_str()); }

    const std::string& Narrow() const { return narrow_; }
    const std::wstring& Wide() const { return wide_; }

private:
    std::string narrow_;
    std::wstring wide_;
};

const InputFile& Input()
{
    static const InputFile input;
    return input;
}

void WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(Input().Narrow().c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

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
