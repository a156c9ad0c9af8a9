#pragma once
// The free-CSS tab: one multi-line text box over the target's own style
// text. Enter breaks the line here instead of confirming the dialog, and
// a change of letter case or surrounding blanks is no change.
#include "editors/style/CNTabStyleBase.h"
#include "uikit/base/CUITextArea.h"

#include <string>

class CNTabStyleScript : public CNTabStyleBase {
public:
    static constexpr os::UINT kTextAreaId = 2548;
    static constexpr os::COLORREF kOutline = os::RGB(57, 57, 57);
    // The text box sits this far inside the tab's outline.
    static constexpr int kInset = 4;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    void CTabBuild() override;

    CUITextArea& TextArea() { return text_; }

private:
    std::wstring loaded_;
    CUITextArea text_;
};
