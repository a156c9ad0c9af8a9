/*
 * Enables the automatic and other-colours entries of a button, then selects the automatic one.
 */
#include "editors/InitColorButton.h"

void InitColorButton(os::CColorButton& button, os::COLORREF defaultColor)
{
    button.EnableAutomaticButton(L"默认值", defaultColor, true);
    button.EnableOtherButton(L"其它颜色", true);
    button.SetColor(os::CColorButton::kAutomatic);
}
