#include "platform/gfx/Bitmap.h"
#include "shell/CStartupPreload.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CWndShadow.h"

#include <gtest/gtest.h>

namespace startup_preload_test {

// The preload's thread and the first frame's ask for the same sheet at
// once: it is decoded a single time and both get the one cached image.
TEST(StartupPreload, TheSheetIsReadOnceWhicheverThreadAsksFirst)
{
    CUIResourceManager resources;
    const gfx::Bitmap* asked = nullptr;
    {
        const CStartupPreload preload(resources);
        asked = resources.GetPng(CUITheme::kIconSheetId);
    }
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(resources.GetPng(CUITheme::kIconSheetId), asked);
    EXPECT_EQ(resources.PngLoadCount(), 1);
    EXPECT_NE(CWndShadow::SharedPicture(), nullptr);
}

}
