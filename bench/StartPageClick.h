#pragma once
// Opening the first project of the start page's recent list as a person
// does: once the start page has slid in, a click on its first entry.
#include "shell/CDialogLogin.h"

#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <optional>

namespace startpage {

// Where the start page shows, from the top left of the start-up dialog
// (centred on the work area, which is the whole screen here): the grey line
// under the "最近" title, there only once the page has slid in, and the
// first entry of the recent list.
constexpr int kRecentLineX = 12;
constexpr int kRecentLineY = 209;
constexpr unsigned long kRecentLineColour = 0xA0A4A7;
constexpr int kFirstEntryX = 60;
constexpr int kFirstEntryY = 250;

// When the first entry was clicked; none when the start page never showed.
inline std::optional<WatchedScreen::Clock::time_point> ClickFirstRecentProject(const WatchedScreen& screen,
                                                                                const ProgramRun& run)
{
    const int left = (screen.Width() - CDialogLogin::kWidth) / 2;
    const int top = (screen.Height() - CDialogLogin::kHeight) / 2;
    if (!run.Started() || !screen.WaitForPixel(left + kRecentLineX, top + kRecentLineY, kRecentLineColour, true))
        return std::nullopt;
    const WatchedScreen::Clock::time_point clicked = WatchedScreen::Clock::now();
    screen.Click(left + kFirstEntryX, top + kFirstEntryY);
    return clicked;
}

}
