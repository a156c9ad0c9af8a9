#pragma once
// The dock pane "对象" in the middle of the element property host: what the
// selected element is beyond its box: its default border, the type of a
// form input, its attribute list, a link's target, its data value, whether
// it is a master page's content container, and an image's picture. Each
// control is enabled only for the elements it applies to.
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageLable.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/docking/CUIDockPane.h"

#include <string>

class CElemeBaseAttrModel;
class CPageView;
struct CPageData;

class CUIObjectProperty : public CUIDockPane {
public:
    static constexpr os::UINT kPaneId = 15615;
    static constexpr os::UINT kBorderId = 12353;
    static constexpr os::UINT kInputTypeId = 12354;
    static constexpr os::UINT kAttributesId = 12354;
    static constexpr os::UINT kHrefId = 12356;
    static constexpr os::UINT kDataValueId = 12355;
    static constexpr os::UINT kContainerId = 12356;
    static constexpr os::UINT kPictureId = 12357;

    CUIObjectProperty();
    ~CUIObjectProperty() override;

    void SetElement(CElemeBaseAttrModel* element);
    void Refresh();

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    int GetDefaultHeight() override;
    void ExpandOtherPanes() override {}
    void LayoutContent() override;
    void OnShowChanged(bool show) override;

    CUISelectButtom& BorderButtons() { return border_; }
    CUIEdit& InputTypeEdit() { return inputType_; }
    CUIEdit& AttributesEdit() { return attributes_; }
    CUIEdit& HrefEdit() { return href_; }
    CUIEdit& DataValueEdit() { return dataValue_; }
    CUISelectButtom& ContainerButtons() { return container_; }
    CUIImageLable& Picture() { return picture_; }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void EnableControls(bool enable);
    void ShowControls(bool show);
    void RefreshPicture();
    void SetContainerButtons(bool on);
    void ShowContainerFalse() { SetContainerButtons(false); }
    std::wstring& DataText();

    void OnButtonsClicked(const CUISelectButtom* buttons);
    void OnEditChanged(os::WPARAM what, const CUIEdit* edit);
    void OnEditCommitted(const CUIEdit* edit);
    void OnEditButton(const CUIEdit* edit);
    void SetContainer();
    void CommitTypedDataValue();
    void EditDataValueInDialog();
    void CommitDataValue(const std::wstring& text);
    void ChangeInputType();
    void OpenPictureDialog();
    void RepaintSelection();

    CUISelectButtom border_;
    CUIEdit attributes_;
    CUIEdit href_;
    CUIEdit dataValue_;
    CUISelectButtom container_;
    CUIImageLable picture_;
    CUIEdit inputType_;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageData* pageData_ = nullptr;
    CPageView* view_ = nullptr;
};
