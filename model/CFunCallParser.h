#pragma once
// The state of one parse of the call syntax: one or more calls
// @fun(kind,name) back to back, the name possibly empty, blanks allowed only
// between calls and just before "(", "," and ")". Works on lower-cased text.
#include <cstdint>
#include <string_view>
#include <string>

class CFunCallRecord;

class CFunCallParser {
public:
    enum State : int32_t {
        kBetweenCalls = 0,
        kAfterAt = 1,      // reading "fun"
        kAfterOpen = 2,    // reading the kind word
        kAfterComma = 3,   // reading the name
        kAfterClose = 4,   // call complete
    };

    // Lower-cases the text in place and reads its calls into the record.
    // 1 for one or more well-formed calls, 0 otherwise; calls read before a
    // fault stay in the record.
    static int ParseCallExpression(std::wstring& text, CFunCallRecord& record);

    // Takes the character at position; false when the text is malformed
    // there. Completed calls go to the record.
    bool Step(std::wstring_view text, size_t position, CFunCallRecord& record);
    // Ends the text: hands over a completed call; false when a call is
    // unfinished.
    bool Finish(CFunCallRecord& record);
    bool HasCommitted() const { return committed_; }

    int32_t kind = 0;
    std::wstring name;
    std::wstring token;
    int32_t state = kBetweenCalls;

private:
    bool Commit(CFunCallRecord& record);
    bool AcceptsBlank(std::wstring_view text, size_t position) const;
    bool TakeKindWord();

    bool committed_ = false;
};
