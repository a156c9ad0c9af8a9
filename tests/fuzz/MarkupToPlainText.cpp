// Text values from the database lose their markup in one pass; the result
// must equal replacing every "</p>" first and then removing every tag, and
// no input may crash it.
#include "dynamic/BindingPreviewRows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The two steps one after the other, each an obvious scan.
std::wstring TwoSteps(const std::wstring& text)
{
    std::wstring lines;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, L"</p>") == 0) {
            lines += L"\r\n";
            i += 4;
        } else {
            lines += text[i++];
        }
    }
    std::wstring out;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines[i] == L'<' && i + 1 < lines.size() && lines[i + 1] != L'>') {
            const std::size_t close = lines.find(L'>', i + 1);
            if (close == std::wstring::npos)
                break;
            i = close + 1;
            continue;
        }
        out += lines[i++];
    }
    return out + lines.substr(i);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Few distinct characters, so tags and paragraph ends are common.
    static const wchar_t kAlphabet[] = {L'<', L'>', L'/', L'p', L'a', L'\r', L'中', L'😀'};
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i)
        text += kAlphabet[data[i] % (sizeof(kAlphabet) / sizeof(kAlphabet[0]))];
    if (MarkupToPlainText(text) != TwoSteps(text))
        std::abort();
    return 0;
}
