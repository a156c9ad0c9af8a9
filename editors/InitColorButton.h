#pragma once
// Prepares a colour button of the settings pages: an automatic entry
// "默认值" that stands for the setting's default colour, an other-colours
// entry "其它颜色" with the colour chooser, and the automatic colour chosen.
#include "platform/os/controls/CColorButton.h"

void InitColorButton(os::CColorButton& button, os::COLORREF defaultColor);
