#pragma once
// The border tab: the four sides of a style record's border on a box
// diagram. Each edge is drawn in its side's pen; a click on a side's label
// opens the border pop-up for that side, "设置全部相同" one for all four.
#include "editors/style/CNTabStyleBase.h"
#include "model/CBorderStyle.h"

#include <string>

struct CStyleTable;

class CNTabStyleBorder : public CNTabStyleBase {
public:
    static constexpr int kInset = 60;
    static constexpr int kBoxRaise = 10;
    static constexpr int kSidePanelHeight = 150;
    static constexpr int kAllPanelReach = 180;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    void CTabBuild() override;
    void CTabUpdateSideItem(CStyleSideItem& item) override;
    void CTabSetAllSame() override;
    void Draw(gfx::Graphics* g) override;

    // "None", or the width, the style's name when set, and the colour.
    static std::wstring FormatBorderSide(const CBorderSide& side);
    // Code 0 sets all four sides and the all-sides flag; a single side
    // clears the flag.
    void SetSide(const CBorderSide& side, int code);

    const CBorderStyle& GetEdited() const { return edited_; }
    bool IsAllUnset() const { return allUnset_ != 0; }

protected:
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;

private:
    void CreateSideItems();
    CBorderSide& SideOf(int code);
    // Runs the border pop-up at the screen rectangle; true with a changed side.
    static bool RunPanel(const os::RECT& anchor, const CBorderSide& start, CBorderSide& result);

    CBorderStyle edited_;
    const CStyleTable* loaded_ = nullptr;
    int allUnset_ = 0;
};
