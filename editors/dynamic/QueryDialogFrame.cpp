#include "editors/dynamic/QueryDialogFrame.h"

#include "model/helpers/NumberHelpers.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/WindowApi.h"
#include "platform/os/controls/DialogUnits.h"

void PlaceQueryDialog(os::CDialogEx& dialog, const std::wstring& caption, int width, int height,
                      os::CDialogTemplate& controls, std::span<const os::CDialogTemplate::Item> items)
{
    dialog.SetWindowText(caption);
    const os::DialogUnits units;
    const os::RECT size = units.ToPixels(0, 0, width, height);
    const os::RECT work = os::GetWorkArea();
    dialog.SetWindowPos(nullptr, work.left + (work.right - work.left - size.right) / 2,
                        work.top + (work.bottom - work.top - size.bottom) / 2, size.right, size.bottom,
                        os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    controls.Create(dialog, items, units);
}

int ReadSignedNumber(const std::wstring& text)
{
    int ok = 0;
    const int value = ParseIntChecked(text, &ok);
    return ok ? value : 0;
}
