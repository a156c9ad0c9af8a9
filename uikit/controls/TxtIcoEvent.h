#pragma once
// What a CUITxtIcoButtom tells its parent about an item (the address of its
// own record, valid during the call).
#include "platform/os/WinTypes.h"

#include <cstdint>

class CUITxtIcoButtom;

struct TxtIcoEvent {
    enum Kind : std::int32_t { kEntered = 0, kClicked = 1, kLeft = 2 };

    std::int32_t id = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t event = kEntered;
    // The item entered last.
    os::RECT rect;
    CUITxtIcoButtom* sender = nullptr;
};
