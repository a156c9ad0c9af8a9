#pragma once
// "设置模板宽高属性": whether instances of this template page may change
// the root element's width and height. No undo step. Opened on a page
// without elements it shows why and changes nothing.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>

class CElemeBaseAttrModel;
class CPageView;
class CUISelectButtom;

class CNDialogTemplateSize : public CUIDialogShadow {
public:
    static constexpr os::UINT kSelectorId = 12341;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 90;
    static constexpr int kYes = 1;
    static constexpr int kNo = 0;

    CNDialogTemplateSize();
    ~CNDialogTemplateSize() override;

    CUISelectButtom* GetWidthSelector() const { return width_.get(); }
    CUISelectButtom* GetHeightSelector() const { return height_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::unique_ptr<CUISelectButtom> MakeSelector(const wchar_t* caption, int top, bool yes);

    CPageView* view_ = nullptr;
    CElemeBaseAttrModel* root_ = nullptr;
    std::unique_ptr<CUISelectButtom> width_;
    std::unique_ptr<CUISelectButtom> height_;
};
