#pragma once
// "动画": the dialog around the animation editor, for one element of one
// page view. It does not close while a preview runs, and asks before it
// drops unsaved changes.
#include <memory>

#include "editors/animation/CAnimationContainer.h"
#include "uikit/base/CUIDialogShadow.h"

class CElemeBaseAttrModel;
class CPageView;

class CNDialogAnimation : public CUIDialogShadow {
public:
    static constexpr os::UINT kEditorId = 1567;
    static constexpr int kBodyWidth = 730;
    static constexpr int kBodyHeight = 300;
    static constexpr int kEditorTop = 30;

    CNDialogAnimation(CPageView* view, CElemeBaseAttrModel* element);
    ~CNDialogAnimation() override;

    CAnimationContainer& Editor() { return editor_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CAnimationContainer editor_;
    CElemeBaseAttrModel* element_;
    CPageView* view_;
};
