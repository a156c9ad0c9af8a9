/*
 * Declares a settings page that edits one flag, one style index and one Argb colour of the
 * configuration, using four controls and a percent text.
 */
#pragma once
// The page "默认边框": whether elements show their default border, its line
// style, colour and opacity.
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CSliderCtrl.h"

class CTabSettingDefaultBorder : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1453;
    static constexpr int kIdColor = 1224;
    static constexpr int kIdAlpha = 1225;
    static constexpr int kIdStyle = 1227;
    static constexpr int kIdShown = 1228;
    static constexpr int kIdPercent = 1229;

    CTabSettingDefaultBorder();

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;
    void DoDataExchange(os::CDialogTemplate& dx) override;
    void OnHScroll(os::HWND slider) override;

private:
    // Its selected index is the stored style number.
    os::CComboBox style_;
    // Its position is the alpha byte, not a percentage; the percentage is only shown beside it.
    os::CSliderCtrl slider_;
    os::CColorButton color_;
};
