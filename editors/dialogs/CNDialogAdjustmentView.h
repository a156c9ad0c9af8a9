#pragma once
// "调整视图大小": the page's design width and height, and through the 3 x 3
// anchor picker which side of the content stays: content and guides move
// by the anchor's share of the change. One undo step.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <optional>
#include <utility>

class CAdjustPosView;
class CPageView;
class CUIText;
class CUWndElemeValue;

class CNDialogAdjustmentView : public CUIDialogShadow {
public:
    static constexpr os::UINT kSizeCaptionId = 1520;
    static constexpr os::UINT kWidthId = 1521;
    static constexpr os::UINT kHeightId = 1522;
    static constexpr os::UINT kAnchorCaptionId = 1523;
    static constexpr int kBodyWidth = 340;
    static constexpr int kBodyHeight = 370;
    static constexpr int kMinimumSize = 100;

    CNDialogAdjustmentView();
    ~CNDialogAdjustmentView() override;

    // The content shift for a size change of (dx, dy) under an anchor cell
    // (0 to 8, row by row); halves truncate toward zero.
    static std::pair<int, int> AnchorShift(int cell, int dx, int dy);
    std::pair<int, int> GetAnchorShift(int dx, int dy) const;

    CUWndElemeValue* GetWidthBox() const { return width_.get(); }
    CUWndElemeValue* GetHeightBox() const { return height_.get(); }
    CAdjustPosView* GetAnchor() const { return anchor_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The box's whole pixel count of at least the minimum, else nothing.
    static std::optional<int> ReadSize(CUWndElemeValue& box);

    CPageView* view_ = nullptr;
    std::unique_ptr<CUIText> sizeCaption_;
    std::unique_ptr<CUWndElemeValue> width_;
    std::unique_ptr<CUWndElemeValue> height_;
    std::unique_ptr<CUIText> anchorCaption_;
    std::unique_ptr<CAdjustPosView> anchor_;
};
