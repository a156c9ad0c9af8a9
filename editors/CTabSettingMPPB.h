/*
 * Declares one page class used for four overlays, where a kind number selects the part of the
 * configuration that an instance edits.
 */
#pragma once
// The overlay pages "Margin", "Padding", "Position" and "Box": whether the
// overlay is shown, its colour and its opacity.
#include "editors/CTabSettingBase.h"
#include "platform/os/controls/CColorButton.h"
#include "platform/os/controls/CSliderCtrl.h"

class CTabSettingMPPB : public CTabSettingBase {
public:
    static constexpr os::UINT kResource = 1452;
    static constexpr int kIdShown = 1223;
    static constexpr int kIdColor = 1224;
    static constexpr int kIdAlpha = 1225;
    static constexpr int kIdPercent = 1226;
    enum Kind { kMargin = 0, kPadding = 1, kPosition = 2, kBox = 3 };

    CTabSettingMPPB();
    // Takes the number as given and refreshes no control, so call it before the dialog is
    // initialised.
    void SetKind(int kind) { kind_ = kind; }

    bool OnInitDialog() override;
    int ApplyToConfig() override;
    void LoadFromConfig() override;

protected:
    std::span<const os::CDialogTemplate::Item> Template() const override;
    void DoDataExchange(os::CDialogTemplate& dx) override;
    void OnHScroll(os::HWND slider) override;

private:
    // Points at fields owned by a CConfigColors, so writing through it changes that object
    // directly.
    struct Group {
        std::int32_t* shown;
        CConfigColors::Argb* color;
    };
    Group GroupOf(CConfigColors& colors) const;

    // An instance whose kind is not set edits the margin overlay.
    int kind_ = kMargin;
    os::CSliderCtrl slider_;
    os::CColorButton color_;
};
