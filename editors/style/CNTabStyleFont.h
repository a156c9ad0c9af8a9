#pragma once
// The font tab: family, size, colour, alignment, bold, italic, underline,
// line-through and line height. A value equal to the parent's is stored as
// inherited, so a target keeps only what differs from its parent.
#include "editors/style/CNTabStyleBase.h"
#include "model/CFontStyle.h"

#include <memory>

class CUIColorButtom;
class CUIEdit;
class CUIFontText;
class CUISelectButtom;

class CNTabStyleFont : public CNTabStyleBase {
public:
    static constexpr os::UINT kFamilyId = 14367;
    static constexpr os::UINT kColorId = 14368;
    static constexpr os::UINT kAlignId = 14369;
    static constexpr os::UINT kStylesId = 14370;
    static constexpr os::UINT kLineHeightId = 14371;
    static constexpr os::UINT kSizeId = 14372;
    static constexpr int kAlignStrip = 139;
    static constexpr int kStylesStrip = 145;
    // The style selector's items, in order.
    enum StyleItem : int { kBold = 0, kItalic = 1, kUnderline = 2, kLineThrough = 3 };
    // The alignment selector's items, in order.
    enum AlignItem : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    CNTabStyleFont();
    ~CNTabStyleFont() override;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    std::wstring CTabRefusal() override;
    void CTabBuild() override;

    const CFontStyle* GetEditedFont() const { return edited_.get(); }
    void ShowFont();
    void ReadControls();

    CUIFontText& FamilyControl() const { return *family_; }
    CUIEdit& SizeBox() const { return *size_; }
    CUIColorButtom& ColorControl() const { return *color_; }
    CUISelectButtom& AlignSelector() const { return *align_; }
    CUISelectButtom& StyleSelector() const { return *styles_; }
    CUIEdit& LineHeightBox() const { return *lineHeight_; }

private:
    static bool IsDefaultSizeText(const std::wstring& text);
    static bool IsLineHeightUnit(const CUnitValue& value);
    os::RECT NextRow(int height, int width = 0);
    void ReadFamily(const CFontStyle& parent);
    void ReadSize(const CFontStyle& parent);
    void ReadColor();
    void ReadAlignment(const CFontStyle& parent);
    void ReadStyles(const CFontStyle& parent);
    void ReadLineHeight(const CFontStyle& parent);

    std::unique_ptr<CFontStyle> edited_;
    const CFontStyle* loaded_ = nullptr;
    std::unique_ptr<CUIFontText> family_;
    std::unique_ptr<CUIEdit> size_;
    std::unique_ptr<CUIColorButtom> color_;
    std::unique_ptr<CUISelectButtom> align_;
    std::unique_ptr<CUISelectButtom> styles_;
    std::unique_ptr<CUIEdit> lineHeight_;
    int nextRowY_ = 0;
};
