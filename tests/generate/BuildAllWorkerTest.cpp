// The build-all worker, linked without the canvas, the shell or the
// toolkit, writes the fixture site byte for byte as the build-all dialog
// does (tests/shell/BuildAllTest.cpp holds the dialog to the same goldens).
#include "generate/CBuildAllWorker.h"
#include "generate/CSiteServices.h"
#include "support/BuildAllSite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(BuildAllWorker, WritesTheFixtureSiteAsTheDialogDoes)
{
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        tavrotest::BuildAllSite site(kind);
        int total = -1;
        std::vector<std::wstring> written;
        CBuildAllWorker worker({[&](int count) { total = count; },
                                [&](const std::wstring& path) { written.push_back(path); }, nullptr});
        worker.SetPagePause(std::chrono::milliseconds(0));
        worker.Run();
        // One template, one master and three pages.
        EXPECT_EQ(total, 5);
        EXPECT_EQ(written.size(), 5u);
        EXPECT_TRUE(worker.GetFailedPages().empty());
        EXPECT_FALSE(SiteServices().IsBuildRunning());
        EXPECT_TRUE(site.MatchesGoldens());
    }
}
