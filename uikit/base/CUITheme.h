#pragma once
// The fifteen default colours controls and dialogs copy when they are
// built, and the shared sprite sheet and user-head images.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"

class CUITheme {
public:
    static constexpr os::UINT kIconSheetId = 168;
    static constexpr os::UINT kUserHeadBorderId = 142;
    static constexpr os::UINT kUserHeadIconId = 144;

    os::COLORREF editBorder = os::RGB(122, 122, 122);
    os::COLORREF editBorderFocused = os::RGB(0, 120, 215);
    os::COLORREF buttonHoverBack = os::RGB(51, 153, 255);
    os::COLORREF buttonHoverText = os::RGB(255, 255, 255);
    os::COLORREF buttonHoverBorder = os::RGB(15, 31, 255);
    os::COLORREF buttonCheckedBack = os::RGB(57, 57, 57);
    os::COLORREF buttonCheckedText = os::RGB(255, 255, 255);
    os::COLORREF buttonCheckedBorder = os::RGB(59, 59, 59);
    os::COLORREF textAreaBorder = os::RGB(57, 57, 57);
    os::COLORREF unusedDark = os::RGB(59, 59, 59);
    os::COLORREF separatorLine = os::RGB(160, 160, 160);
    os::COLORREF unusedWhite = os::RGB(255, 255, 255);
    os::COLORREF editBorderSecond = os::RGB(144, 144, 144);
    os::COLORREF editBorderSecondFocused = os::RGB(57, 57, 57);
    os::COLORREF elementBorder = os::RGB(169, 169, 169);

    // The shared 20 x 20 icon sheet, or null when it cannot be loaded.
    const gfx::Bitmap* GetIconSheet() const;
    // Throws when either image is missing.
    void GetUserHeadImages(const gfx::Bitmap** border, const gfx::Bitmap** icon) const;
};
