#pragma once
// The framework's colour button: a swatch of the chosen colour and an
// arrow; a click opens the palette (automatic entry, standard colours,
// "other colours" with the colour chooser). The colour kAutomatic stands
// for the automatic entry, whose own colour is given with it. BN_CLICKED
// goes to the parent (in WM_COMMAND) when the user has chosen a colour.
#include "platform/os/controls/CButtonControl.h"
#include "platform/os/controls/CColorPalette.h"

#include <string>

namespace os {

class CColorButton : public CButtonControl {
public:
    static constexpr const wchar_t* kClassName = L"ColorButton";
    static constexpr COLORREF kAutomatic = COLORREF(-1);

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void EnableAutomaticButton(const std::wstring& text, COLORREF automaticColor, bool enable = true);
    void EnableOtherButton(const std::wstring& text, bool enable = true);
    // kAutomatic selects the automatic entry.
    void SetColor(COLORREF color);
    // kAutomatic while the automatic entry is selected.
    COLORREF GetColor() const { return color_; }
    // The colour the swatch shows.
    COLORREF GetShownColor() const { return color_ == kAutomatic ? automaticColor_ : color_; }
    CColorPalette& Palette() { return palette_; }

protected:
    void OnPaint() override;
    void OnClicked() override { OpenPalette(); }
    void OnDestroy() override;
    void OpenPalette();
    void OnChosen(CColorPalette::Choice choice, COLORREF color);

    CColorPalette palette_;
    COLORREF color_ = kAutomatic;
    COLORREF automaticColor_ = RGB(0, 0, 0);
    std::wstring automaticText_;
    std::wstring otherText_;
    bool automaticEnabled_ = false;
    bool otherEnabled_ = false;
};

}
