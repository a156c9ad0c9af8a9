/*
 * Sizes and centres a query dialog, then creates its caption bar and its controls, and reads
 * numbers for the query builders.
 */
#include "editors/dynamic/QueryDialogFrame.h"

#include "model/helpers/NumberHelpers.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/WindowApi.h"
#include "platform/os/controls/CCaptionBar.h"
#include "platform/os/controls/DialogUnits.h"

void PlaceQueryDialog(os::CDialogEx& dialog, const QueryDialogFrame& frame, os::CCaptionBar& caption,
                      os::CDialogTemplate& controls, std::span<const os::CDialogTemplate::Item> items)
{
    dialog.SetWindowText(frame.title);
    const os::DialogUnits units;
    const os::RECT size = units.ToPixels(0, 0, frame.width, frame.height);
    // The template's height covers only the content, so the caption bar is added before centring.
    const int height = size.bottom + os::CCaptionBar::kHeight;
    const os::RECT work = os::GetWorkArea();
    // On a work area from 0 to 1920, a dialog 400 wide starts at (1920 - 400) / 2 = 760; adding
    // work.left and work.top keeps it clear of a taskbar at the left or top.
    dialog.SetWindowPos(nullptr, work.left + (work.right - work.left - size.right) / 2,
                        work.top + (work.bottom - work.top - height) / 2, size.right, height,
                        os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    caption.Create(dialog, frame.withHelp);
    controls.Create(dialog, items, units, os::CCaptionBar::kHeight);
}

int ReadSignedNumber(const std::wstring& text)
{
    int ok = 0;
    const int value = ParseIntChecked(text, &ok);
    return ok ? value : 0;
}
