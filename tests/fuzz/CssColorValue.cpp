// Colour values come from database rows. Every "rgb" text must be accepted
// exactly when the whole text matches rgb(r,g,b[,a]) without blanks (letter
// case ignored) with each component 0-255, as a regular expression checks
// it here; no input may crash the parser.
#include "canvas/ElementDataCalls.h"
#include "model/CColorRGBA.h"
#include "model/helpers/TextHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

bool MatchesRgbPattern(const std::wstring& text)
{
    static const std::wregex pattern(L"^rgb\\((\\d{1,3}),(\\d{1,3}),(\\d{1,3})(,(\\d{1,3}))?\\)$",
                                     std::regex::icase);
    std::wsmatch match;
    if (!std::regex_match(text, match, pattern))
        return false;
    for (int group : {1, 2, 3, 5})
        if (match[group].matched && std::stoi(match[group].str()) > 255)
            return false;
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wchar_t kAlphabet[] = {L'r', L'g', L'b', L'R', L'(', L')', L',', L' ', L'#', L'0',
                                        L'1', L'2', L'5', L'9', L'f', L'e', L'd', L'中'};
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i)
        text += kAlphabet[data[i] % (sizeof(kAlphabet) / sizeof(kAlphabet[0]))];
    CColorRGBA colour;
    const bool accepted = ParseCssColorValue(text, colour);
    if (LowerCaseAZ(text).find(L"rgb") != std::wstring::npos && accepted != MatchesRgbPattern(text))
        std::abort();
    if (accepted && !colour.IsSet())
        std::abort();
    return 0;
}
