/*
 * Splits text at parameter references, swaps table placeholders in user code for table names and
 * escapes text for page markup. The functions share no state. Splitting and collecting append to
 * the caller's vector without clearing it, while the replacement edits its text in place.
 */
#include "generate/CodeTextUtils.h"

#include "model/helpers/TextHelpers.h"

#include <regex>

namespace {

// A parameter is running: takes name characters, ends at anything else.
bool ContinuesParam(wchar_t ch, CodeTextUtils::Segment& current, std::vector<CodeTextUtils::Segment>& segments)
{
    if (IsIdentChar(ch)) {
        current.text += ch;
        return true;
    }
    // The ending character is not consumed here: the caller goes on to read it as plain text or as
    // the next "@", so "@a@b" gives two parameters.
    segments.push_back(std::move(current));
    current = {};
    return false;
}

}

bool CodeTextUtils::SplitAtParams(const std::wstring& text, std::vector<Segment>& segments)
{
    Segment current;
    bool inParam = false;
    bool found = false;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t ch = text[i];
        if (inParam) {
            if (ContinuesParam(ch, current, segments))
                continue;
            inParam = false;
        }
        // A "@" in last place has nothing after it to name, so it stays plain text.
        if (ch != L'@' || i + 1 == text.size()) {
            current.text += ch;
            continue;
        }
        wchar_t next = text[++i];
        if (IsIdentChar(next)) {
            if (!current.text.empty())
                segments.push_back(std::move(current));
            current = {std::wstring(1, next), 1};
            found = inParam = true;
        } else if (next == L'@') {
            // The text "a@@b@id," gives the piece "a@b", the parameter "id" and the piece ",".
            current.text += L'@';
        } else {
            current.text += L'@';
            current.text += next;
        }
    }
    // Flushes what is still running, which may be a parameter that reaches the end of the text.
    if (!current.text.empty())
        segments.push_back(std::move(current));
    return found;
}

void CodeTextUtils::CollectPlaceholders(const std::wstring& text, std::vector<PlaceholderItem>& items,
                                        const std::wstring& typeName)
{
    static const std::wregex kPlaceholder(LR"(@\{([a-zA-Z]+):([a-zA-Z0-9]{32})\})");
    for (std::wsregex_iterator match(text.begin(), text.end(), kPlaceholder), end; match != end; ++match)
        if (IsSameTextNoCase((*match)[1].str(), typeName))
            items.push_back({(*match)[2].str(), match->str()});
}

void CodeTextUtils::ReplaceTablePlaceholders(std::wstring& text, const TableNameLookup& tableNameOf)
{
    // Collected before the first replacement, because the match iterators would not survive
    // changes to the text; the items hold their own copies.
    std::vector<PlaceholderItem> items;
    CollectPlaceholders(text, items, L"Table");
    for (const PlaceholderItem& item : items)
        if (std::optional<std::wstring> tableName = tableNameOf(item.id))
            ReplaceAll(text, item.placeholder, *tableName);
}


void CodeTextUtils::AppendHtmlEscaped(wchar_t c, std::wstring& out, bool attribute)
{
    switch (c) {
    case L'&': out += L"&amp;"; break;
    case L'<': out += L"&lt;"; break;
    case L'>': out += L"&gt;"; break;
    case L'"': out += attribute ? L"&quot;" : L"\""; break;
    default: out += c; break;
    }
}

std::wstring CodeTextUtils::AttributeText(const std::wstring& text)
{
    std::wstring out;
    // Each character is escaped once, so text that is already escaped changes again: "&lt;"
    // becomes "&amp;lt;".
    for (wchar_t c : text)
        AppendHtmlEscaped(c, out, true);
    return out;
}
