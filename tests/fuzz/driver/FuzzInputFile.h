#pragma once
// The scratch file a fuzz target writes each input to, so the reader under
// test opens it by path as the program does. One file per run, removed at
// exit; every prompt is answered OK.
#include "platform/os/UserPrompt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzinput {


class InputFile {
public:
    InputFile()
    {
        char pattern[] = "/tmp/tavro-fuzz-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        narrow_ = pattern;
        wide_.assign(narrow_.begin(), narrow_.end());
        os::SetPromptHandler([](const os::Prompt&) { return os::PromptAnswer::Ok; });
    }
    ~InputFile() { unlink(narrow_.c_str()); }

    const std::string& Narrow() const { return narrow_; }
    const std::wstring& Wide() const { return wide_; }

private:
    std::string narrow_;
    std::wstring wide_;
};

inline const InputFile& Input()
{
    static const InputFile input;
    return input;
}

inline void WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(Input().Narrow().c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

}
