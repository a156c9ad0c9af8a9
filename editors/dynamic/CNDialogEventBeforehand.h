#pragma once
// "预设置字段": the preset fields of an element's data binding, typed one
// per line. OK stores the trimmed, lower-cased, non-empty lines (result 1)
// after asking; an unchanged list closes as Cancel.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>
#include <vector>

class CUIText;
class CUITextArea;
struct CDataSourceBinding;

class CNDialogEventBeforehand : public CUIDialogShadow {
public:
    static constexpr os::UINT kLabelId = 1520;
    static constexpr os::UINT kTextId = 1521;
    static constexpr int kBodyWidth = 350;
    static constexpr int kBodyHeight = 300;

    explicit CNDialogEventBeforehand(CDataSourceBinding* binding);
    ~CNDialogEventBeforehand() override;

    // The names the text gives, in order: trimmed, lower-cased, empty lines
    // left out.
    static std::vector<std::wstring> ParseFieldLines(const std::wstring& text);
    CUITextArea* GetTextArea() const { return text_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDataSourceBinding* binding_;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUITextArea> text_;
};
