// Reads arbitrary bytes as the profile and loads the window layout from it:
// whatever the sections hold, every floating rectangle must end on the work
// area, every size within it and at most 27 colours be read.
#include "platform/os/ProfileStore.h"
#include "tests/fuzz/driver/FuzzInputFile.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <cstdint>
#include <cstdlib>

using fuzzinput::Input;
using fuzzinput::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    os::ProfileStore profile(Input().Narrow());
    if (!profile.Load())
        return 0;
    constexpr os::SIZE kWorkArea{1600, 860};
    CUILayoutSettings layout;
    layout.LoadAll(profile, kWorkArea);
    if (layout.recentColours.size() > std::size_t(CUILayoutSettings::kMaxColours))
        std::abort();
    for (const auto& [name, pane] : layout.PaneRecords()) {
        const os::RECT& r = pane->rect;
        if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || r.right > kWorkArea.cx || r.bottom > kWorkArea.cy || pane->W > kWorkArea.cx
            || pane->H > kWorkArea.cy)
            std::abort();
    }
    for (const auto& [type, berth] : layout.BerthRecords())
        if (berth->CX > kWorkArea.cx || berth->CY > kWorkArea.cy || berth->CX1 < CUILayoutSettings::kMinBerthSize)
            std::abort();
    return 0;
}
