#pragma once
// The margin tab: the padding diagram with the strips outside the box and
// the top and bottom labels inside it. The sides are editable only on a
// positioned target; the layout engine records the change.
#include "editors/style/CNTabStylePadding.h"

class CNTabStyleMargin : public CNTabStylePadding {
public:
    static constexpr int kMarginInset = 60;

    void CTabBuild() override;
    void CTabCommit() override;
    void CTabAdjustLabelRect(int side, os::RECT& rect) override;
    const CBoxSides* CTabGetSides() override;
    void CTabCreateSideItems() override;
    os::RECT CTabScaleSideStrip(const CStyleSideItem& item) const override;
    bool CTabSidesEditable() override;
    const wchar_t* LabelPrefix() const override { return L"Margin"; }
};
