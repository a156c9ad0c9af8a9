#pragma once
// The field of a CSS length: an edit box for the number with its caption,
// then a pick-only list of the unit ("px", "%"), or for fields that also
// take words an option list of keywords and a hint in place of the unit.
// Its edits' ToolkitMsg::EditChanged go on to its parent with this field as
// the sender.
#include "model/CUnitValue.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

#include <memory>
#include <set>
#include <string>

class CUWndElemeValue : public CUControls {
public:
    static constexpr int kUnitWidth = 45;
    static constexpr int kUnitGap = 5;
    static constexpr os::UINT kValueIdOffset = 100;
    static constexpr os::UINT kUnitIdOffset = 101;
    static constexpr int kUnitPx = 1;
    static constexpr int kUnitPercent = 2;

    CUWndElemeValue();
    ~CUWndElemeValue() override;

    void SetLabel(const std::wstring& text, int gap, int position, int captionWidth, int captionLeftAlign,
                  int valueEditType);
    void SetKeywordList(const std::wstring& hint);
    void AddKeyword(const std::wstring& word, int value);
    void SetPercentAllowed(bool allowed) { percentAllowed_ = allowed; }
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetValue(const CUnitValue* value, const std::wstring& fallback);
    // 1 for a keyword or a plain number (out then holds it), 0 otherwise.
    int GetValue(CUnitValue* out, std::wstring* text) const;
    // Whether the typed text is one the field can take: nothing, one of its
    // keywords or a number.
    bool TakesTypedText() const;
    int GetUnitKind() const;
    void Enable(bool enable, bool redraw) override;

    CUIEdit& ValueEdit() { return value_; }
    CUIEdit* UnitEdit() { return unitBox_ ? &unit_ : nullptr; }

protected:
    void OnSetFocus(os::HWND losing) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void StyleEdit(CUIEdit& edit) const;

    CUIEdit value_;
    CUIEdit unit_;
    bool percentAllowed_ = true;
    os::RECT editPadding_{5, 2, 0, 0};
    int valueType_ = CUIEdit::kText;
    std::set<std::wstring> keywords_;
    bool unitBox_ = true;
    std::wstring hint_;
    CUIText hintLabel_;
};
