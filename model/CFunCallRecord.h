#pragma once
// The data calls of one element, parsed from the call syntax
// @fun(kind,name) that a user types as the element's text. The element keeps
// one record (or none); the project files store its calls; the writers turn
// them into "@{name}" output placeholders.
#include <cstdint>
#include <string>
#include <vector>

// The kind word of a call and its code.
enum FunCallKind : int32_t {
    kFunCallShow = 1,     // "ft_show"
    kFunCallCreate = 2,   // "ft_create"
    kFunCallImage = 3,    // "ft_img"
    kFunCallBgColor = 4,  // "ft_bgcolor"
    kFunCallText = 5,     // "ft_txt"
};

class CFunCallParser;

class CFunCallRecord {
public:
    struct Call {
        int32_t kind;
        std::wstring value;
        bool operator==(const Call&) const = default;
    };

    // Appends the call and updates the fields its kind derives: show and
    // background-colour calls add their name to showValues, an image or a
    // text call replaces imageValue or textValue.
    void Add(int32_t kind, const std::wstring& value);
    // Adds the call the parser has just completed.
    void AddCall(const CFunCallParser& parser, const std::wstring& value);

    size_t GetCallCount() const { return calls.size(); }

    // " " between placeholders when the text already holds something.
    void AppendShowPlaceholders(std::wstring& out) const;
    void AppendTextPlaceholder(std::wstring& out) const;
    void AppendImagePlaceholder(std::wstring& out) const;

    std::vector<Call> calls;
    int32_t hasShow = 0;
    int32_t hasText = 0;
    int32_t hasImage = 0;
    std::vector<std::wstring> showValues;
    std::wstring textValue;
    std::wstring imageValue;
};
