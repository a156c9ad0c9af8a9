#pragma once
// The window through which the canvas selection reaches the property panes:
// it lives in the right berth and stacks the common, object and font panes
// one below the other, with overlay scroll bars when the stack does not fit.
// A pane the user floats leaves the stack; the host is each pane's dock
// host, so docking it again puts it back.
#include "editors/panes/CUICommonProperty.h"
#include "editors/panes/CUIFontProperty.h"
#include "editors/panes/CUIObjectProperty.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIScrollBars.h"

#include <vector>

class CElemeBaseAttrModel;
class CPageView;
class CUIBerth;

class CUIElemeProperty : public CUControls {
public:
    static constexpr os::UINT kId = 156986;

    CUIElemeProperty();
    ~CUIElemeProperty() override;

    bool Create(CUIBerth* berth, os::UINT id);
    void CreatePanes();
    void LayoutPanes();

    // The hub's operations.
    void SetElement(CElemeBaseAttrModel* element);
    void SetPage(CPageView* view);
    void ShowSelectionFont(CPageView* view);
    void RefreshObject();

    void SaveLayout() override;

    CUICommonProperty& Common() { return common_; }
    CUIObjectProperty& Object() { return object_; }
    CUIFontProperty& Font() { return font_; }
    CUIScrollBars& ScrollBars() { return *scrollBars_; }

protected:
    void OnSize(int width, int height) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    CUICommonProperty common_;
    CUIObjectProperty object_;
    CUIFontProperty font_;
    std::vector<CUIDockPane*> panes_;
    std::unique_ptr<CUIScrollBars> scrollBars_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
