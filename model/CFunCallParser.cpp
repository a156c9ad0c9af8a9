/*
 * Reads text made of calls of the form @fun(kind,name) into a record, one character at a time.
 * Step moves the state from one punctuation mark to the next while token gathers the word between
 * them, and Commit hands each closed call to the record. The first character that does not fit
 * ends the parse, but calls committed before it stay in the record.
 */
#include "model/CFunCallParser.h"

#include "model/CFunCallRecord.h"
#include "model/helpers/TextHelpers.h"

#include <array>
#include <utility>

namespace {

// Capitals are missing because ParseCallExpression lower-cases the text first.
bool IsTokenChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || ch == L'_';
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}

constexpr std::array<std::pair<std::wstring_view, int32_t>, 5> kKindWords{{
    {L"ft_show", kFunCallShow},
    {L"ft_create", kFunCallCreate},
    {L"ft_img", kFunCallImage},
    {L"ft_bgcolor", kFunCallBgColor},
    {L"ft_txt", kFunCallText},
}};

}

bool CFunCallParser::Step(std::wstring_view text, size_t position, CFunCallRecord& record)
{
    wchar_t ch = text[position];
    // Line breaks are skipped in every state, even in the middle of a word.
    if (ch == L'\r' || ch == L'\n')
        return true;
    if (IsBlank(ch))
        return AcceptsBlank(text, position);
    switch (ch) {
    case L'@':
        if (state == kAfterAt && token.empty()) {
            // "@@fun" is no call; the kept "@" makes the "fun" test fail.
            token += ch;
            return true;
        }
        if (!Commit(record))
            return false;
        state = kAfterAt;
        return true;
    case L'(':
        if (state != kAfterAt || token != L"fun")
            return false;
        state = kAfterOpen;
        token.clear();
        return true;
    case L',':
        if (state != kAfterOpen || !TakeKindWord())
            return false;
        state = kAfterComma;
        token.clear();
        return true;
    case L')':
        if (state != kAfterComma)
            return false;
        // The clear below matters, since a moved-from string has no specified content.
        name = std::move(token);
        state = kAfterClose;
        token.clear();
        return Commit(record);
    default:
        if (!IsTokenChar(ch))
            return false;
        token += ch;
        return true;
    }
}

bool CFunCallParser::Finish(CFunCallRecord& record)
{
    return Commit(record);
}

// Between calls this only checks that no stray word is left over. Inside an unfinished call it
// fails, which is how Finish turns down text that breaks off early.
bool CFunCallParser::Commit(CFunCallRecord& record)
{
    if (state == kBetweenCalls)
        return token.empty();
    if (state != kAfterClose)
        return false;
    record.AddCall(*this, name);
    kind = 0;
    token.clear();
    state = kBetweenCalls;
    committed_ = true;
    return true;
}

// Between calls any blank is fine; inside a call only blanks that run up
// to the punctuation the state expects next.
bool CFunCallParser::AcceptsBlank(std::wstring_view text, size_t position) const
{
    if (state == kBetweenCalls)
        return true;
    size_t next = text.find_first_not_of(L" \t", position);
    if (next == std::wstring_view::npos)
        return false;
    // So "@fun (" passes, while "@ fun(" fails because the blank is followed by a letter.
    wchar_t expected = state == kAfterAt ? L'(' : state == kAfterOpen ? L',' : state == kAfterComma ? L')' : L'\0';
    return expected != L'\0' && text[next] == expected;
}

bool CFunCallParser::TakeKindWord()
{
    for (const auto& [word, code] : kKindWords) {
        if (token == word) {
            kind = code;
            return true;
        }
    }
    return false;
}

int CFunCallParser::ParseCallExpression(std::wstring& text, CFunCallRecord& record)
{
    // The caller's string is changed in place, even when the parse then fails.
    text = LowerCaseAZ(text);
    if (text.empty())
        return 0;
    CFunCallParser parser;
    for (size_t i = 0; i < text.size(); ++i)
        if (!parser.Step(text, i, record))
            return 0;
    // Text of nothing but blanks and line breaks finishes well but has committed no call, so it
    // gives 0.
    return parser.Finish(record) && parser.HasCommitted() ? 1 : 0;
}
