#pragma once
// The dock pane "属性" at the top of the element property host: the selected
// element's size and place with their CSS units, its id, class, name and
// tag, its positioning, float or centring, opacity and background colour.
// Every commit records its undo step first, then changes the element and
// repaints; refused text is put back in its edit.
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUISplit.h"

#include <string>

class CActionHistory;
class CElemeBaseAttrModel;
class CPageView;
struct CPageData;

class CUICommonProperty : public CUIDockPane {
public:
    static constexpr os::UINT kPaneId = 15614;
    static constexpr os::UINT kWidthId = 12345;
    static constexpr os::UINT kHeightId = 12346;
    static constexpr os::UINT kLeftId = 12347;
    static constexpr os::UINT kTopId = 12348;
    static constexpr os::UINT kHtmlIdId = 12349;
    static constexpr os::UINT kClassId = 12350;
    static constexpr os::UINT kNameId = 12351;
    static constexpr os::UINT kTypeId = 12352;
    static constexpr os::UINT kPositioningId = 12353;
    static constexpr os::UINT kFloatId = 12354;
    static constexpr os::UINT kOpacityId = 12357;
    static constexpr os::UINT kColourId = 12352;
    static constexpr int kFloatStrip = 139;
    // Float buttons' values: the arrangement the button stands for.
    static constexpr int kFloatLeft = 1;
    static constexpr int kFloatCentre = 16;
    static constexpr int kFloatRight = 4;

    CUICommonProperty();
    ~CUICommonProperty() override;

    void SetElement(CElemeBaseAttrModel* element);
    CElemeBaseAttrModel* GetElement() const { return element_; }

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    int GetDefaultHeight() override;
    void ExpandOtherPanes() override {}
    void LayoutContent() override;
    void OnShowChanged(bool show) override;

    CUIEdit& WidthEdit() { return width_; }
    CUIEdit& HeightEdit() { return height_; }
    CUIEdit& LeftEdit() { return left_; }
    CUIEdit& TopEdit() { return top_; }
    CUIEdit& HtmlIdEdit() { return htmlId_; }
    CUIEdit& ClassEdit() { return class_; }
    CUIEdit& NameEdit() { return name_; }
    CUIEdit& TypeEdit() { return type_; }
    CUISelectButtom& PositioningButtons() { return positioning_; }
    CUISelectButtom& FloatButtons() { return float_; }
    CUISplit& OpacitySlider() { return opacity_; }
    CUIColorButtom& ColourButton() { return colour_; }
    int EditWidth() const { return editWidth_; }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void PlaceControls();
    void StyleEdit(CUIEdit& edit, const wchar_t* label, int gap);
    void StyleButtons(CUISelectButtom& buttons, const wchar_t* label);
    void EnableControls(bool enable);
    void ClearValues();
    void ShowControls(bool show);
    bool CanCommit() const { return element_ && view_; }

    void OnEditChanged(os::WPARAM what, const CUIEdit* edit);
    void OnEditCommitted(const CUIEdit* edit);
    void OnButtonsClicked(const CUISelectButtom* buttons);

    // Size and place (keys of CElementResizer::EditKey).
    void ApplyGeometry(CUIEdit& edit, int key);
    std::wstring GetGeometryText(int key) const;
    void RefreshLeftEdit();
    void SetOpacity();
    void CommitBackground();
    void RepaintSelection();
    CActionHistory& GetHistoryMarked();

    // Identity, tag, positioning and float.
    void CommitHtmlId(CUIEdit& edit);
    void CommitClass(CUIEdit& edit);
    void CommitLayerName(CUIEdit& edit);
    void ChangeTag(CUIEdit& edit);
    bool ConfirmParentTag(const std::wstring& newTag, bool flag);
    bool ConfirmChildren(int newKind, const std::wstring& newTag);
    void SetPositioning();
    void SetFloat();
    void CentreElement();
    void ShowFloatState();
    void NotifyRenamed();

    CUIEdit width_;
    CUIEdit height_;
    CUIEdit left_;
    CUIEdit top_;
    CUIEdit htmlId_;
    CUIEdit class_;
    CUIEdit name_;
    CUISelectButtom positioning_;
    CUIEdit type_;
    CUISelectButtom float_;
    CUISplit opacity_;
    CUIColorButtom colour_;
    int columnThreshold_ = 230;
    int editWidth_ = 100;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageView* view_ = nullptr;
    CPageData* pageData_ = nullptr;
};
