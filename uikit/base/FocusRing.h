#pragma once
// The mark a button-like control draws while it has the keyboard focus: a
// thin accent frame just inside its box, so a user walking a dialog with Tab
// sees where Space and Enter will act.
#include "platform/gfx/Graphics.h"
#include "platform/os/WinTypes.h"

namespace focusring {

constexpr int kInset = 1;

// box: the control's drawn box in its client coordinates.
void Draw(gfx::Graphics& g, const os::RECT& box);

}
