/*
 * Declares a settings page with two colour and opacity pairs and one line style, all kept in the
 * colour part of the configuration.
 */
#pragma once
// The page "移动样式": the outline drawn around elements being moved, its
// line style, border colour and opacity, fill colour and opacity.
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CComboBox.h"
#include "platform/os/controls/CSliderCtrl.h"

class CTabSettingMoveStyle : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1455;
    static constexpr int kIdStyle = 1234;
    static constexpr int kIdBorderColor = 1235;
    static constexpr int kIdFillColor = 1236;
    static constexpr int kIdBorderAlpha = 1237;
    // The numbers do not follow the pairs: the fill text comes before the fill slider and the
    // border text comes last, so refer to controls by name.
    static constexpr int kIdFillPercent = 1238;
    static constexpr int kIdFillAlpha = 1239;
    static constexpr int kIdBorderPercent = 1240;

    CTabSettingMoveStyle();

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;
    void DoDataExchange(os::CDialogTemplate& dx) override;
    void OnHScroll(os::HWND slider) override;

private:
    // Static because it depends only on the two controls passed in, which lets the border and the
    // fill share it.
    static CConfigColors::Argb Shown(const os::CColorButton& button, const os::CSliderCtrl& slider);

    os::CComboBox style_;
    os::CColorButton borderColor_;
    os::CSliderCtrl borderAlpha_;
    os::CColorButton fillColor_;
    os::CSliderCtrl fillAlpha_;
};
