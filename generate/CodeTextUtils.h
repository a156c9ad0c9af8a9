#pragma once
// Text tools the generators and the element editors share: parameter
// references ("@name") in texts, table placeholders ("@{Table:<32-character
// data-source id>}") in user code, the element call syntax and the escaping
// of texts in page markup.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CodeTextUtils {
public:
    struct Segment {
        std::wstring text;
        int isParam = 0;  // 1: a parameter name without its "@"
        bool operator==(const Segment&) const = default;
    };

    struct PlaceholderItem {
        std::wstring id;
        std::wstring placeholder;
        bool operator==(const PlaceholderItem&) const = default;
    };

    // The table name of a data source by its id, or nothing when the
    // project has no such data source.
    using TableNameLookup = std::function<std::optional<std::wstring>(const std::wstring& id)>;

    // Plain pieces and parameter references; "@@" stands for one "@". True
    // when at least one parameter was found.
    static bool SplitAtParams(const std::wstring& text, std::vector<Segment>& segments);

    // Every "@{type:id}" whose type equals typeName (trimmed, ignoring case),
    // left to right.
    static void CollectPlaceholders(const std::wstring& text, std::vector<PlaceholderItem>& items,
                                    const std::wstring& typeName);

    // Replaces each table placeholder by its data source's table name;
    // placeholders of unknown data sources stay.
    static void ReplaceTablePlaceholders(std::wstring& text, const TableNameLookup& tableNameOf);

    // Appends one character as page markup: "&", "<" and ">" escaped, and
    // the double quote too inside an attribute value.
    static void AppendHtmlEscaped(wchar_t c, std::wstring& out, bool attribute);
    // A text as an attribute value between double quotes.
    static std::wstring AttributeText(const std::wstring& text);
};
