#pragma once
// "更改元素名称": the tag the last selected element is written with (its
// custom tag; its kind stays). No undo step: the tag only shows in the
// written page. Opened without a selected element it shows why and
// changes nothing.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CElemeBaseAttrModel;
class CPageView;
class CUIEdit;

class CNDialogChangeElemeName : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 80;

    CNDialogChangeElemeName();
    ~CNDialogChangeElemeName() override;

    CUIEdit* GetEdit() const { return edit_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPageView* view_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    std::wstring shown_;
    std::unique_ptr<CUIEdit> edit_;
};
