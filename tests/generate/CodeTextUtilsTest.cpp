/*
 * Pins the rules for three text helpers that work on @ marks in code: splitting a text at its
 * @name parameters, swapping table placeholders for table names, and listing the placeholders of
 * one kind. Each test feeds literal input and compares the whole result, so unmatched text must
 * come through unchanged as well.
 */
#include "generate/CodeTextUtils.h"

#include <gtest/gtest.h>

#include <map>

// Narrows the text one character at a time, so only ASCII reads properly in a failure message; the
// comparison itself uses the wide text.
void PrintTo(const CodeTextUtils::Segment& segment, std::ostream* out)
{
    *out << (segment.isParam ? "param " : "text ") << std::string(segment.text.begin(), segment.text.end());
}

namespace code_text_utils_test {

using Segment = CodeTextUtils::Segment;

struct SplitCase {
    std::wstring text;
    // True only when at least one parameter is split off: "a@@b" gives false although its doubled
    // mark is folded to "a@b".
    bool found;
    std::vector<Segment> segments;
};

TEST(CodeTextUtils, SplitAtParams)
{
    // A name is made of ASCII letters, digits and underscores, so "@a_1-@b" ends its first name at
    // the hyphen, and a mark before a space or a Chinese character stays text.
    const SplitCase cases[] = {
        {L"Hello @name!", true, {{L"Hello ", 0}, {L"name", 1}, {L"!", 0}}},
        {L"a@@b", false, {{L"a@b", 0}}},
        {L"@", false, {{L"@", 0}}},
        {L"", false, {}},
        {L"@id", true, {{L"id", 1}}},
        {L"@a@b", true, {{L"a", 1}, {L"b", 1}}},
        {L"x @ y", false, {{L"x @ y", 0}}},
        {L"@a_1-@b", true, {{L"a_1", 1}, {L"-", 0}, {L"b", 1}}},
        {L"@名字 @x", true, {{L"@名字 ", 0}, {L"x", 1}}},
        {L"price: @price@@", true, {{L"price: ", 0}, {L"price", 1}, {L"@", 0}}},
    };
    for (const SplitCase& c : cases) {
        std::vector<Segment> segments;
        EXPECT_EQ(CodeTextUtils::SplitAtParams(c.text, segments), c.found);
        EXPECT_EQ(segments, c.segments) << segments.size();
    }
}

TEST(CodeTextUtils, ReplaceTablePlaceholders)
{
    // An id is exactly 32 hex digits, in either case; known.substr(1) below has 31 and must be
    // left alone.
    const std::wstring known(32, L'a'), unknown = L"0123456789abcdef0123456789ABCDEF";
    std::map<std::wstring, std::wstring> tables{{known, L"tb_news"}};
    auto lookup = [&](const std::wstring& id) -> std::optional<std::wstring> {
        auto found = tables.find(id);
        return found == tables.end() ? std::nullopt : std::optional(found->second);
    };
    std::wstring code = L"select * from @{Table:" + known + L"} join @{TABLE:" + known + L"} join @{table:" + unknown
        + L"} where @{Field:" + known + L"} and @{Table:" + known.substr(1) + L"}";
    CodeTextUtils::ReplaceTablePlaceholders(code, lookup);
    EXPECT_EQ(code, L"select * from tb_news join tb_news join @{table:" + unknown + L"} where @{Field:" + known
        + L"} and @{Table:" + known.substr(1) + L"}");
}

TEST(CodeTextUtils, CollectPlaceholders)
{
    const std::wstring id = L"0123456789abcdef0123456789ABCDEF";
    std::vector<CodeTextUtils::PlaceholderItem> items;
    // The wanted kind arrives with spaces around it and in lower case, yet matches both Field and
    // field.
    CodeTextUtils::CollectPlaceholders(L"@{Field:" + id + L"}@{Table:" + id + L"}中文@{field:" + id + L"}", items,
                                       L" field ");
    EXPECT_EQ(items, (std::vector<CodeTextUtils::PlaceholderItem>{{id, L"@{Field:" + id + L"}"},
                                                                 {id, L"@{field:" + id + L"}"}}));
}

}
