// The build-all worker, linked without the canvas, the shell or the
// toolkit, writes the fixture site byte for byte as the build-all dialog
// does (tests/shell/BuildAllTest.cpp holds the dialog to the same goldens).
#include "generate/CBuildAllWorker.h"
#include "generate/CSiteServices.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "support/BuildAllSite.h"
#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

// Records the file operations asked of the hook, from any thread, and fails
// the chosen one while alive.
class FileOpLog {
public:
    explicit FileOpLog(std::optional<os::FileOp> failing = std::nullopt)
    {
        previous_ = os::SetFileFaultHook([this, failing](os::FileOp op) {
            std::lock_guard lock(lock_);
            ops_.push_back(op);
            return op == failing;
        });
    }
    ~FileOpLog() { os::SetFileFaultHook(std::move(previous_)); }
    std::vector<os::FileOp> Ops()
    {
        std::lock_guard lock(lock_);
        return ops_;
    }

private:
    os::FileFaultHook previous_;
    std::mutex lock_;
    std::vector<os::FileOp> ops_;
};

TEST(BuildAllWorker, OutputsTakeTheirPlaceOnlyAfterTheLastPageAllFlushedFirst)
{
    using os::FileOp;
    tavrotest::BuildAllSite site(0);
    CBuildAllWorker worker;
    // A first run makes the program's own data files; the second writes
    // every file of the site again.
    worker.Run();
    for (const auto& entry : fs::recursive_directory_iterator(site.Folder() / "html"))
        if (entry.is_regular_file())
            fs::remove(entry.path());
    std::vector<FileOp> ops;
    {
        FileOpLog log;
        worker.Run();
        ops = log.Ops();
    }
    EXPECT_TRUE(worker.GetFailedPages().empty());
    EXPECT_TRUE(site.MatchesGoldens());
    ops.erase(std::remove(ops.begin(), ops.end(), FileOp::Read), ops.end());
    // While the pages are written only the template cache's own save
    // replaces a file. After the last page every output is flushed, then
    // each is renamed, then each output folder is flushed once.
    const auto afterLastWrite = std::find(ops.rbegin(), ops.rend(), FileOp::Write).base();
    EXPECT_EQ(std::count(ops.begin(), afterLastWrite, FileOp::Rename), 1);
    const std::vector<FileOp> finish(afterLastWrite, ops.end());
    const std::ptrdiff_t files = std::count(finish.begin(), finish.end(), FileOp::Flush);
    EXPECT_GE(files, 5);
    std::vector<FileOp> expected(size_t(files), FileOp::Flush);
    expected.insert(expected.end(), size_t(files), FileOp::Rename);
    expected.insert(expected.end(), OutputFolders(site).size(), FileOp::SyncFolder);
    EXPECT_EQ(finish, expected);
}

// Every file below html/ with bytes of its own that no build writes.
std::map<fs::path, std::string> OverwriteOutputs(const tavrotest::BuildAllSite& site)
{
    std::map<fs::path, std::string> previous;
    for (const auto& entry : fs::recursive_directory_iterator(site.Folder() / "html"))
        if (entry.is_regular_file())
            previous[entry.path()] = "previous " + entry.path().filename().string();
    for (const auto& [file, bytes] : previous)
        tavrotest::WriteFileBytes(file, bytes);
    return previous;
}

std::set<fs::path> EntriesBelow(const fs::path& folder)
{
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(entry.path());
    return entries;
}

// A build whose files cannot be flushed or renamed reports each of them and
// leaves every previous output as it was, with nothing beside it.
TEST(BuildAllWorker, AFailedBuildLeavesEveryPreviousOutputWhole)
{
    for (os::FileOp failing : {os::FileOp::Write, os::FileOp::Flush, os::FileOp::Rename}) {
        SCOPED_TRACE(int(failing));
        tavrotest::BuildAllSite site(0);
        CBuildAllWorker worker;
        worker.Run();
        const std::map<fs::path, std::string> previous = OverwriteOutputs(site);
        const std::set<fs::path> entries = EntriesBelow(site.Folder() / "html");
        {
            FileOpLog log(failing);
            worker.Run();
        }
        for (const auto& [file, bytes] : previous) {
            EXPECT_EQ(tavrotest::ReadFileBytes(file), bytes) << file;
            const std::wstring reported = L"未能写入的文件：" + os::FromUtf8(file.string());
            EXPECT_NE(std::find(worker.GetFailedPages().begin(), worker.GetFailedPages().end(), reported),
                      worker.GetFailedPages().end())
                << file;
        }
        EXPECT_EQ(EntriesBelow(site.Folder() / "html"), entries);
    }
}

// A program killed in the middle of a build leaves every previous output as
// it was, with nothing beside it; the next build writes the site.
TEST(BuildAllWorker, AnInterruptedBuildLeavesEveryPreviousOutputWhole)
{
    tavrotest::BuildAllSite site(0);
    CBuildAllWorker first;
    first.Run();
    const std::map<fs::path, std::string> previous = OverwriteOutputs(site);
    const std::set<fs::path> entries = EntriesBelow(site.Folder() / "html");
    ASSERT_TRUE(tavrotest::KillWhenReady([](const std::function<void()>& ready) {
        // Held before its last page, every other page written.
        int pages = 0;
        CBuildAllWorker worker({nullptr, nullptr, [&](const std::wstring&) {
                                    if (++pages < 4)
                                        return;
                                    ready();
                                }});
        worker.Run();
    }));
    for (const auto& [file, bytes] : previous)
        EXPECT_EQ(tavrotest::ReadFileBytes(file), bytes) << file;
    EXPECT_EQ(EntriesBelow(site.Folder() / "html"), entries);
    CBuildAllWorker next;
    next.Run();
    EXPECT_TRUE(next.GetFailedPages().empty());
    EXPECT_TRUE(site.MatchesGoldens());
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
    // The template cache's own save reports its folder's failure; each
    // output folder is named once, in path order; the files are in place
    // all the same.
    std::vector<std::wstring> expected{L"未能写入的文件："
                                       + os::FromUtf8((site.Folder() / "cache" / "templates" / "data.t").string())};
    for (const char* folder : {"html", "html/news", "html/styles"})
        expected.push_back(L"未能写入磁盘的文件夹：" + os::FromUtf8((site.Folder() / folder).string()));
    EXPECT_EQ(failed, expected);
    EXPECT_TRUE(site.MatchesGoldens());
}

}

namespace build_all_worker_case_test {

namespace fs = std::filesystem;

// An output that the folder holds under another letter case, from before
// the build or put there by another program while the build runs, takes
// the new bytes under its own name; no second file of the other spelling.
TEST(BuildAllWorker, AnOutputUnderAnotherLetterCaseIsReplaced)
{
    const fs::path outputs[] = {"html/plain.html", "html/styles/plain.css"};
    const char* others[] = {"html/PLAIN.HTML", "html/styles/Plain.Css"};
    for (bool duringBuild : {false, true}) {
        SCOPED_TRACE(duringBuild);
        tavrotest::BuildAllSite site(0);
        CBuildAllWorker first;
        first.Run();
        std::vector<std::string> expected;
        for (const fs::path& output : outputs)
            expected.push_back(tavrotest::ReadFileBytes(site.Folder() / output));
        // Every output is new, so that each folder's entries are looked up.
        for (const auto& entry : fs::recursive_directory_iterator(site.Folder() / "html"))
            if (entry.is_regular_file())
                fs::remove(entry.path());
        // The page links its sheet as the disk spells it.
        const std::string link = "/styles/plain.css";
        expected[0].replace(expected[0].find(link), link.size(), "/styles/Plain.Css");
        const auto putOthers = [&] {
            for (const char* other : others)
                tavrotest::WriteFileBytes(site.Folder() / other, "previous");
        };
        if (!duringBuild)
            putOthers();
        // Every output folder has been written into before the first page.
        bool put = false;
        CBuildAllWorker worker({nullptr, nullptr, [&](const std::wstring&) {
                                    if (duringBuild && !std::exchange(put, true))
                                        putOthers();
                                }});
        worker.Run();
        EXPECT_TRUE(worker.GetFailedPages().empty());
        for (size_t i = 0; i < std::size(outputs); ++i) {
            EXPECT_EQ(tavrotest::ReadFileBytes(site.Folder() / others[i]), expected[i]) << others[i];
            EXPECT_FALSE(fs::exists(site.Folder() / outputs[i])) << outputs[i];
        }
    }
}

}
