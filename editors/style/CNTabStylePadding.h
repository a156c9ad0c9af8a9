#pragma once
// The padding tab, and the base of the margin and position tabs: four
// lengths on a box diagram. Each side shows a strip scaled by its value
// over the largest one and a label; a click on a label opens the length
// pop-up for that side, "设置全部相同" one for all four.
#include "editors/style/CNTabStyleBase.h"
#include "model/CBoxSides.h"

#include <memory>
#include <string>

class CNTabStylePadding : public CNTabStyleBase {
public:
    static constexpr int kPaddingInset = 40;
    static constexpr int kBoxRaise = 10;
    static constexpr int kStripThickness = 20;

    CNTabStylePadding();
    ~CNTabStylePadding() override;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    void CTabBuild() override;
    void CTabUpdateSideItem(CStyleSideItem& item) override;
    void CTabSetAllSame() override;
    void Draw(gfx::Graphics* g) override;

    // The target's sides through the handle.
    virtual const CBoxSides* CTabGetSides();
    // Creates the four items with their strips around the box.
    virtual void CTabCreateSideItems();
    // The item's strip scaled by its value over the largest side, kept
    // against the box edge it grows from; empty for a side below zero.
    virtual os::RECT CTabScaleSideStrip(const CStyleSideItem& item) const;
    // Whether the user may change the sides.
    virtual bool CTabSidesEditable() { return true; }
    virtual const wchar_t* LabelPrefix() const { return L"Padding"; }

    // Code 0 sets all four sides; an unset value is stored cleared.
    void SetSide(const CUnitValue& value, int code);
    void UpdateMaxSide();

    const CBoxSides* GetEdited() const { return edited_.get(); }
    float LargestSide() const { return largestSideValue_; }

protected:
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;

    // The strip against the box's inner edge, or its outer edge when outward.
    os::RECT ScaleStrip(const CStyleSideItem& item, bool outward) const;
    // The length of a side code in the copy (null without a copy).
    CUnitValue* SideOf(int code) const;
    // Runs the length pop-up at the screen rectangle; true with a changed value.
    static bool RunPanel(const os::RECT& anchor, const CUnitValue& start, CUnitValue& result);

    int inset_ = kPaddingInset;

private:
    std::unique_ptr<CBoxSides> edited_;
    const CBoxSides* loaded_ = nullptr;
    std::unique_ptr<gfx::Pen> outlinePen_;
    std::unique_ptr<gfx::SolidBrush> stripBrush_;
};
