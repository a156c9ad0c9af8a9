#pragma once
// The dock pane at the bottom of the element property host: the font of the
// selected element ("元素字体") or, with nothing selected, of the page
// ("页面字体"). A value equal to what the element inherits anyway is stored
// as its inherit code, so a font record holds only what really differs.
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIFontText.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/docking/CUIDockPane.h"

class CElemeBaseAttrModel;
class CPageView;
struct CFontStyle;
struct CPageData;

class CUIFontProperty : public CUIDockPane {
public:
    static constexpr os::UINT kPaneId = 15616;
    static constexpr os::UINT kFaceId = 14367;
    static constexpr os::UINT kColourId = 14368;
    static constexpr os::UINT kAlignId = 14369;
    static constexpr os::UINT kStylesId = 14370;
    static constexpr os::UINT kLineHeightId = 14371;
    static constexpr os::UINT kSizeId = 14372;
    // Rows of the shared icon sheet.
    static constexpr int kStylesRow = 280;
    static constexpr int kAlignRow = 300;
    enum StyleButton : int { kBold = 0, kItalic = 1, kUnderline = 2, kLineThrough = 3 };

    CUIFontProperty();
    ~CUIFontProperty() override;

    void SetElement(CElemeBaseAttrModel* element);
    void SetPage(CPageView* view);
    bool IsPageMode() const { return pageMode_; }

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    int GetDefaultHeight() override;
    void ExpandOtherPanes() override {}
    void LayoutContent() override;
    void OnShowChanged(bool show) override;

    CUIFontText& FaceBox() { return face_; }
    CUIEdit& SizeEdit() { return size_; }
    CUIColorButtom& ColourButton() { return colour_; }
    CUISelectButtom& AlignButtons() { return align_; }
    CUISelectButtom& StyleButtons() { return styles_; }
    CUIEdit& LineHeightEdit() { return lineHeight_; }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void SetCaption(const wchar_t* caption);
    void EnableControls(bool enable);
    void ShowControls(bool show);
    void ShowFont(const CFontStyle& font);
    bool CanCommit() const;
    CFontStyle& GetTargetFont();
    const CFontStyle* GetInheritedFont() const;
    void RecordUndo();
    void Refresh(bool relayoutText);

    void CommitFace();
    void CommitColour();
    void CommitAlignment();
    void CommitStyle();
    void CommitSize();
    void CommitLineHeight();
    void OnEditChanged(os::WPARAM what, const CUIEdit* edit);

    CUIFontText face_;
    CUIEdit size_;
    CUIColorButtom colour_;
    CUISelectButtom align_;
    CUISelectButtom styles_;
    CUIEdit lineHeight_;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageView* view_ = nullptr;
    CPageData* pageData_ = nullptr;
    bool pageMode_ = false;
};
