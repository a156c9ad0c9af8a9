#pragma once
// Edits a multi-line text. Enter breaks the line at the caret instead of
// confirming; the text is read back after a result of 1.
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/base/CUITextArea.h"

#include <string>

class CUIDialogText : public CUIDialogShadow {
public:
    static constexpr os::UINT kAreaId = 2546;
    static constexpr int kBodyWidth = 500;
    static constexpr int kBodyHeight = 350;

    explicit CUIDialogText(std::wstring text);

    const std::wstring& GetText() const { return text_; }
    CUITextArea& Area() { return area_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring text_;
    // The text area brings the edit (id 2547) with its font, the line break
    // on Enter and the scroll bar that shows only when the lines overflow.
    CUITextArea area_;
};
