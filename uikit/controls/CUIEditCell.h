#pragma once
// One character of an edit box: what it shows ("*" in password mode), the
// character itself in password mode, its measured width and its x from the
// text start.
#include <string>

struct CUIEditCell {
    std::wstring display;
    std::wstring real;
    int width = 0;
    int x = 0;
};
