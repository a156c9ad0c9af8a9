#pragma once
// The pages "绘制边框" (drawn borders) and "辅助线" (guide lines): line style,
// colour and opacity.
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CSliderCtrl.h"

class CTabSettingAuxiliary : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1454;
    static constexpr int kIdColor = 1230;
    static constexpr int kIdAlpha = 1231;
    static constexpr int kIdStyle = 1232;
    static constexpr int kIdPercent = 1233;
    enum Mode { kGuideLines = 0, kDrawnBorder = 1 };

    CTabSettingAuxiliary();
    void SetMode(int mode) { mode_ = mode; }

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;
    void DoDataExchange(os::CDialogTemplate& dx) override;
    void OnHScroll(os::HWND slider) override;

private:
    // Alpha, red, green, blue and style of the mode's setting.
    struct Values {
        int a, r, g, b, style;
        bool operator==(const Values&) const = default;
    };
    Values Stored() const;

    os::CComboBox style_;
    os::CSliderCtrl slider_;
    os::CColorButton color_;
    int mode_ = kDrawnBorder;
};
