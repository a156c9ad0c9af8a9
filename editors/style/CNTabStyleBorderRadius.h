#pragma once
// The border-radius tab: the four corner lengths, with a check toggle that
// makes the other three follow the top-left corner.
#include "editors/style/CNTabStyleBase.h"
#include "model/CRadiusStyle.h"
#include "uikit/controls/CUWndElemeValue.h"

#include <array>
#include <memory>

class CNTabStyleBorderRadius : public CNTabStyleBase {
public:
    static constexpr os::UINT kToggleId = 1571;
    static constexpr os::UINT kFirstCornerId = 1571;
    static constexpr int kCornerCount = 4;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    void CTabBuild() override;
    // Greys the three following corners while the toggle is checked.
    void CTabSetAllSame() override;

    void ReadControls();
    // The corner lengths only: the all-corners flag is not compared.
    static bool IsSameRadius(const CRadiusStyle* a, const CRadiusStyle* b);

    CUIImageTextButton& Toggle() { return *setAllButton_; }
    // Top-left, top-right, bottom-right, bottom-left.
    CUWndElemeValue& CornerBox(int index) { return corners_[std::size_t(index)]; }
    const CRadiusStyle* GetEdited() const { return edited_.get(); }

private:
    std::array<CUWndElemeValue, kCornerCount> corners_;
    std::unique_ptr<CRadiusStyle> edited_;
    const CRadiusStyle* loaded_ = nullptr;
};
