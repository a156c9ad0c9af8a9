#pragma once
// "插入子节点": puts a new DIV of the typed size at the top-left corner of
// the first selected element, as its child, selected alone; one undo step
// removes it. Opened without a selected element it shows why and changes
// nothing.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CPageView;
class CUIEdit;

class CNDialogInsertChildEleme : public CUIDialogShadow {
public:
    static constexpr os::UINT kWidthId = 1568;
    static constexpr os::UINT kHeightId = 1569;
    static constexpr int kBodyWidth = 300;
    static constexpr int kBodyHeight = 90;

    CNDialogInsertChildEleme();
    ~CNDialogInsertChildEleme() override;

    CUIEdit* GetWidthEdit() const { return width_.get(); }
    CUIEdit* GetHeightEdit() const { return height_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void Refuse(const std::wstring& text, CUIEdit* field);

    CPageView* view_;
    std::unique_ptr<CUIEdit> width_;
    std::unique_ptr<CUIEdit> height_;
};
