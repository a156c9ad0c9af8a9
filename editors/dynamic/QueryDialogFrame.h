#pragma once
// What the query builders share: the dialog sized from its template in
// dialog units and centred on the work area, and a signed number read from
// an edit as the framework reads one (empty or not a number reads 0).
#include <span>
#include <string>

#include "platform/os/controls/CDialogTemplate.h"

namespace os {
class CDialogEx;
}

void PlaceQueryDialog(os::CDialogEx& dialog, const std::wstring& caption, int width, int height,
                      os::CDialogTemplate& controls, std::span<const os::CDialogTemplate::Item> items);
int ReadSignedNumber(const std::wstring& text);
