// The build-all worker, linked without the canvas, the shell or the
// toolkit, writes the fixture site byte for byte as the build-all dialog
// does (tests/shell/BuildAllTest.cpp holds the dialog to the same goldens).
#include "generate/CBuildAllWorker.h"
#include "generate/CSiteServices.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "support/BuildAllSite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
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
        worker.Run();
        // One template, one master and three pages.
        EXPECT_EQ(total, 5);
        EXPECT_EQ(written.size(), 5u);
        EXPECT_TRUE(worker.GetFailedPages().empty());
        EXPECT_FALSE(SiteServices().IsBuildRunning());
        EXPECT_TRUE(site.MatchesGoldens());
    }
}

namespace build_all_worker_test {

namespace fs = std::filesystem;

// The folders below html/ that hold a file after the run.
std::set<fs::path> OutputFolders(const tavrotest::BuildAllSite& site)
{
    std::set<fs::path> folders;
    for (const auto& entry : fs::recursive_directory_iterator(site.Folder() / "html"))
        if (entry.is_regular_file())
            folders.insert(entry.path().parent_path());
    return folders;
}

TEST(BuildAllWorker, FlushesEachOutputFolderOnceAtTheEnd)
{
    tavrotest::BuildAllSite site(0);
    CBuildAllWorker worker;
    // A first run makes the program's own data files; the second writes
    // every file of the site again.
    worker.Run();
    for (const auto& entry : fs::recursive_directory_iterator(site.Folder() / "html"))
        if (entry.is_regular_file())
            fs::remove(entry.path());
    std::vector<os::FileOp> ops;
    os::FileFaultHook previous = os::SetFileFaultHook([&ops](os::FileOp op) {
        ops.push_back(op);
        return false;
    });
    worker.Run();
    os::SetFileFaultHook(std::move(previous));
    EXPECT_TRUE(worker.GetFailedPages().empty());
    EXPECT_TRUE(site.MatchesGoldens());
    // Every file is flushed and renamed into place before its folder is;
    // each output folder is flushed once, after the last rename. During the
    // run only the template cache's own save flushes its folder.
    const auto afterLastRename = std::find(ops.rbegin(), ops.rend(), os::FileOp::Rename).base();
    ASSERT_NE(afterLastRename, ops.begin());
    EXPECT_EQ(std::count(afterLastRename, ops.end(), os::FileOp::SyncFolder), std::ssize(OutputFolders(site)));
    EXPECT_EQ(std::count(ops.begin(), afterLastRename, os::FileOp::SyncFolder), 1);
    EXPECT_GT(std::count(ops.begin(), ops.end(), os::FileOp::Flush), std::ssize(OutputFolders(site)));
}

TEST(BuildAllWorker, AFolderThatCannotBeFlushedIsReported)
{
    tavrotest::BuildAllSite site(0);
    std::vector<std::wstring> failed;
    {
        os::FileFaultHook previous =
            os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::SyncFolder; });
        CBuildAllWorker worker;
        worker.Run();
        os::SetFileFaultHook(std::move(previous));
        failed = worker.GetFailedPages();
    }
    // Each folder once, in path order; the files are in place all the same.
    std::vector<std::wstring> expected;
    for (const char* folder : {"html", "html/news", "html/styles"})
        expected.push_back(L"未能写入磁盘的文件夹：" + os::FromUtf8((site.Folder() / folder).string()));
    EXPECT_EQ(failed, expected);
    EXPECT_TRUE(site.MatchesGoldens());
}

}
