#pragma once
// What the query builders share: the dialog sized from its template in
// dialog units below its caption bar and centred on the work area, and a
// signed number read from an edit as the framework reads one (empty or not
// a number reads 0).
#include <span>
#include <string>

#include "platform/os/controls/CDialogTemplate.h"

namespace os {
class CCaptionBar;
class CDialogEx;
}

struct QueryDialogFrame {
    const wchar_t* title;
    int width;   // dialog units
    int height;  // dialog units, without the caption bar
    bool withHelp;
};

void PlaceQueryDialog(os::CDialogEx& dialog, const QueryDialogFrame& frame, os::CCaptionBar& caption,
                      os::CDialogTemplate& controls, std::span<const os::CDialogTemplate::Item> items);
int ReadSignedNumber(const std::wstring& text);
