#pragma once
// Shows an identifier text in a text area, so that the user can copy it;
// only "关闭".
#include <memory>
#include <string>

#include "uikit/base/CUIDialogShadow.h"

class CUITextArea;

class CNDialogShowSign : public CUIDialogShadow {
public:
    static constexpr os::UINT kTextId = 1250;
    static constexpr int kBodyWidth = 500;
    static constexpr int kBodyHeight = 120;

    explicit CNDialogShowSign(const std::wstring& text);
    ~CNDialogShowSign() override;

    CUITextArea* GetTextArea() const { return area_.get(); }

protected:
    bool OnInitDialog() override;

private:
    std::wstring text_;
    std::unique_ptr<CUITextArea> area_;
};
