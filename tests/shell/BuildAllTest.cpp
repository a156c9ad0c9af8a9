// Build-all over a small project: progress in order, generated files that
// mirror BIN, damaged pages reported once, and the dialog closing itself.
#include "canvas/CPageView.h"
#include "generate/CBuildPage.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CTemplateRecord.h"
#include "support/BuildAllSite.h"
#include "support/RowedPage.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fs = std::filesystem;

namespace build_all_test {

#if defined(__SANITIZE_ADDRESS__)
#define TAVRO_HEAP_FROM_ASAN 1
#endif

// Bytes the program holds on the heap now.
std::size_t HeapInUse()
{
#ifdef TAVRO_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// What one more loaded page holds on the heap, loaded as a build-all run
// loads it: the second of two pages held at once, so that what the first
// load sets up once for all pages is not counted.
std::size_t HeapOfOneMorePage(const std::wstring& path)
{
    const auto load = [&] {
        auto loaded = std::make_unique<CBuildPage>();
        CPageData* page = &loaded->GetPageData();
        page->pageType = PageType::Normal;
        page->filePath = path;
        CPageLoader(loaded.get()).LoadPage(&page);
        return loaded;
    };
    const std::unique_ptr<CBuildPage> first = load();
    const std::size_t before = HeapInUse();
    const std::unique_ptr<CBuildPage> second = load();
    const std::size_t after = HeapInUse();
    return after > before ? after - before : 0;
}

// Holds the worker before a page until the test lets it go.
class Gate {
public:
    void Wait()
    {
        std::unique_lock lock(mutex_);
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    bool Waiting()
    {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool open_ = false;
};

class BuildAllTest : public testing::Test {
protected:
    BuildAllTest()
    {
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(dir_.Path().string());
        project_ = project.get();
        TheApp().SetCurrentProject(std::move(project));
        fs::create_directories(dir_.Path() / "BIN");
    }
    ~BuildAllTest() override { TheApp().SetCurrentProject(nullptr); }

    void CreatePage(const std::wstring& relative, int type)
    {
        CPageData page;
        page.name = relative.substr(relative.rfind(L'\\') + 1);
        page.pageType = type;
        page.width = 800;
        page.filePath = project_->folder + L"\\BIN\\" + relative;
        fs::create_directories(fs::path(os::ToUtf8(page.filePath)).parent_path());
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
    }
    void AddTemplate(const std::wstring& name)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = name;
        record->pageData = std::make_shared<CPageData>();
        record->pageData->pageType = PageType::Template;
        record->pageData->name = name + L".tqel";
        record->pageData->guid = L"0123456789ABCDEF0123456789ABCDEF";
        record->pageData->filePath = project_->folder + L"\\BIN\\" + name + L".tqel";
        auto* root = new CElemeBaseAttrModel();
        root->rowId = L"r";
        root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
        record->rows[L"r"].rowId = L"r";
        record->rows[L"r"].members[root->elementId] = {};
        record->rows[L"r"].lastElement = root->elementId;
        record->elements.push_back(root);
        project_->SetTemplate(name + L".tqel", std::move(record));
    }
    // The writer lays elements out by their rows.
    static void InRow(CPageView& view, CElemeBaseAttrModel& element, const std::wstring& rowId)
    {
        element.rowId = rowId;
        CRowIdEntry row;
        row.rowId = rowId;
        row.members[element.elementId] = {};
        row.lastElement = element.elementId;
        view.GetDocument().GetRows().InsertRow(rowId, row);
    }
    bool Exists(const std::string& relative) const { return fs::exists(dir_.Path() / relative); }

    tavrotest::TempDir dir_;
    CProjectModel* project_ = nullptr;
    os::TestHarness harness_;
};

TEST_F(BuildAllTest, RegeneratesTemplatesMastersAndPagesAndClosesItself)
{
    AddTemplate(L"card");
    CreatePage(L"m.mqel", PageType::Master);
    CreatePage(L"a.qel", PageType::Normal);
    CreatePage(L"news\\A.QEL", PageType::Normal);
    std::ofstream(dir_.Path() / "BIN" / "bad.qel") << "not a page";
    std::ofstream(dir_.Path() / "BIN" / "stray.tqel") << "not regenerated";

    tavrotest::ScriptedPrompts prompts;
    CNDilaogBuildAllFile dialog;
    std::vector<std::wstring> statusBeforePage;
    dialog.SetBeforePage([&](const std::wstring&) { statusBeforePage.push_back(dialog.GetStatusText()); });
    dialog.RunModal(false);

    ASSERT_EQ(statusBeforePage.size(), 4u);  // one master and three pages
    EXPECT_EQ(statusBeforePage[0].rfind(L"生成文件成功:", 0), 0u);
    EXPECT_NE(statusBeforePage[0].find(L"card_tmp.html"), std::wstring::npos);
    EXPECT_EQ(dialog.GetStatusText().rfind(L"生成文件成功:", 0), 0u);
    for (const char* file : {"html/card_tmp.html", "html/m_master.html", "html/a.html", "html/news/A.html"})
        EXPECT_TRUE(Exists(file)) << file;
    EXPECT_FALSE(Exists("html/stray_tmp.html"));
    std::ifstream sheet(dir_.Path() / "html" / "styles" / "template.css");
    const std::string css((std::istreambuf_iterator<char>(sheet)), std::istreambuf_iterator<char>());
    ASSERT_NE(css.find("background-color"), std::string::npos) << css;
    EXPECT_EQ(css.find("background-color"), css.rfind("background-color")) << css;
    ASSERT_EQ(dialog.GetFailedPages().size(), 1u);
    EXPECT_NE(dialog.GetFailedPages()[0].find(L"bad.qel"), std::wstring::npos);
    // The run's report comes once, after the last page.
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_EQ(prompts.Texts().back().rfind(L"以下页面未能生成：", 0), 0u);
    EXPECT_NE(prompts.Texts().back().find(L"bad.qel"), std::wstring::npos);
    EXPECT_FALSE(TheApp().IsBuildRunning());
}

TEST_F(BuildAllTest, AnEmptyProjectCountsNothingAndCloses)
{
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);
    EXPECT_EQ(dialog.GetStatusText(), L"总文件数为:0");
    EXPECT_TRUE(dialog.GetFailedPages().empty());
}

TEST_F(BuildAllTest, TheDialogShowsItsProgressWhileThePagesAreWritten)
{
    CreatePage(L"a.qel", PageType::Normal);
    CreatePage(L"b.qel", PageType::Normal);
    CNDilaogBuildAllFile dialog;
    Gate gate;
    int pagesSeen = 0;
    dialog.SetBeforePage([&](const std::wstring&) {
        if (++pagesSeen == 2)
            gate.Wait();
    });
    harness_.WhenIdle(
        [&] {
            const os::RECT frame = dialog.GetWindowRect();
            // The caption as a picture; the busy bar's phase follows the
            // clock and the status line names a path that differs from run
            // to run, so those are checked by value.
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "build-all-dialog", {8, 40},
                                                       os::RECT{frame.left, frame.top, frame.right, frame.top + 30}));
            // Near its end the bar shows one of its two colours, whichever
            // sweep the clock has reached.
            const std::uint32_t barEnd = harness_.ScreenPixel(frame.left + 540, frame.top + 45) & 0xFFFFFFu;
            EXPECT_TRUE(barEnd == 0xFF0000u || barEnd == 0x047A88u) << std::hex << barEnd;
            EXPECT_EQ(dialog.GetStatusText().rfind(L"生成文件成功:", 0), 0u);
            gate.Open();
        },
        [&] { return gate.Waiting(); });
    dialog.RunModal(false);
    EXPECT_EQ(pagesSeen, 2);
}

// While pages are written the dialog's busy bar and status line are all
// that change: each frame takes the dialog's area alone, and frames come at
// most 30 a second of the clock however fast pages are written.
TEST_F(BuildAllTest, WhileItRunsTheScreenChangesOnlyWithinTheDialogAtMostThirtyTimesASecond)
{
    constexpr int kPages = 12;
    constexpr int kFirstWatchedPage = 4;
    constexpr std::uint64_t kMaxFramesPerSecond = 30;
    for (int i = 0; i < kPages; ++i)
        CreatePage(L"p" + std::to_wstring(i) + L".qel", PageType::Normal);
    CNDilaogBuildAllFile dialog;
    std::atomic<bool> watching = false;
    std::atomic<std::uint64_t> watchStart = 0;
    int pagesSeen = 0;
    dialog.SetBeforePage([&](const std::wstring&) {
        if (++pagesSeen == kFirstWatchedPage) {
            watchStart = harness_.Driver().NowMs();
            watching = true;
        }
        // The loop idles meanwhile, and the clock runs on to its timers.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    int frames = 0;
    std::vector<os::RECT> outside;
    harness_.Driver().SetPresentWatch([&](const cairo_region_t* changed) {
        if (!watching || !dialog.m_hWnd)
            return;
        ++frames;
        const os::RECT frame = dialog.GetWindowRect();
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(changed, &extents);
        if (extents.x < frame.left || extents.y < frame.top || extents.x + extents.width > frame.right
            || extents.y + extents.height > frame.bottom)
            outside.push_back({extents.x, extents.y, extents.x + extents.width, extents.y + extents.height});
    });
    dialog.RunModal(false);
    harness_.Driver().SetPresentWatch(nullptr);
    const std::uint64_t elapsed = harness_.Driver().NowMs() - watchStart;
    ASSERT_GT(frames, 0);
    EXPECT_LE(std::uint64_t(frames), 1 + elapsed * kMaxFramesPerSecond / 1000) << elapsed << " ms";
    EXPECT_TRUE(outside.empty()) << outside.front().left << "," << outside.front().top << " "
                                 << outside.front().right << "," << outside.front().bottom;
}

TEST_F(BuildAllTest, ServerProjectsWriteTheirCodeFoldersBeforeAnyPage)
{
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        project_->kind = kind;
        fs::remove_all(dir_.Path() / "html");
        fs::create_directories(dir_.Path() / "html");
        CreatePage(L"a.qel", PageType::Normal);
        CNDilaogBuildAllFile dialog;
        bool codeFolderFirst = false;
        // ASP.NET keeps its classes in App_Code, PHP in AppCode.
        const char* codeFolder = kind == 2 ? "html/AppCode" : "html/App_Code";
        dialog.SetBeforePage([&](const std::wstring&) { codeFolderFirst = Exists(codeFolder); });
        dialog.RunModal(false);
        EXPECT_EQ(codeFolderFirst, kind != 0);
    }
}

// Each page's view, document and elements go with it: the heap after page
// 200 stays within a few percent of the heap after page 50.
TEST_F(BuildAllTest, PagesAreFreedAsTheRunGoesOn)
{
    {
        // A page of some weight: what a run keeps per page must stay well
        // below what the page itself holds.
        tavrotest::RowedPage boxes;
        boxes.Page().name = L"p.qel";
        boxes.Page().width = 800;
        boxes.Page().filePath = project_->folder + L"\\BIN\\p.qel";
        for (int i = 0; i < 40; ++i)
            boxes.Add(ElemeKind::Div, 10, 10 + 30 * i, 200, 20);
        ASSERT_TRUE(boxes.Save());
    }
    for (int i = 0; i < 200; ++i)
        fs::copy_file(dir_.Path() / "BIN" / "p.qel", dir_.Path() / "BIN" / ("p" + std::to_string(i) + ".qel"));
    fs::remove(dir_.Path() / "BIN" / "p.qel");
    const std::size_t pageCost = HeapOfOneMorePage(project_->folder + L"\\BIN\\p0.qel");
    ASSERT_GT(pageCost, 0u);
    CNDilaogBuildAllFile dialog;
    int page = 0;
    std::size_t atFifty = 0;
    std::size_t atTwoHundred = 0;
    dialog.SetBeforePage([&](const std::wstring&) {
        ++page;
        if (page == 51)
            atFifty = HeapInUse();
        if (page == 200)
            atTwoHundred = HeapInUse();
    });
    dialog.RunModal(false);
    ASSERT_GT(atFifty, 0u);
    // The run keeps a little per page (the outputs waiting to be renamed
    // into place), far less than the page itself: a run that held its pages
    // would grow by a whole page for each of these 149.
    const double grown = static_cast<double>(atTwoHundred) - static_cast<double>(atFifty);

    EXPECT_LT(grown, 149.0 * static_cast<double>(pageCost) / 4) << atFifty << " -> " << atTwoHundred
                                                                << ", a page holds " << pageCost;
}

TEST_F(BuildAllTest, APageInAMasterPageWritesItsContentWhereTheMastersContainerIs)
{
    const std::wstring bin = project_->folder + L"\\BIN\\";
    {
        CPageView master;
        CPageData& page = master.GetPageData();
        page.name = L"m.mqel";
        page.pageType = PageType::Master;
        page.width = 800;
        page.filePath = bin + L"m.mqel";
        auto* slot = new CElemeBaseAttrModel();
        slot->masterContainer = 1;
        slot->htmlId = L"main";
        master.GetElements().push_back(slot);
        InRow(master, *slot, L"row1");
        ASSERT_TRUE(CPageLoader(&master).SavePage());
    }
    {
        CPageView content;
        CPageData& page = content.GetPageData();
        page.name = L"a.qel";
        page.width = 800;
        page.masterPagePath = L"\\m.mqel";
        page.filePath = bin + L"a.qel";
        auto* holder = new CElemeBaseAttrModel();
        holder->text4 = L"main";
        auto* text = new CElemeBaseAttrModel();
        text->text = L"words-in-the-container";
        text->AttachAsChild(holder);
        content.GetDocument().GetMasterContent().push_back(holder);
        InRow(content, *text, L"row2");
        ASSERT_TRUE(CPageLoader(&content).SavePage());
    }
    project_->ClearMasterPages();

    tavrotest::ScriptedPrompts prompts;
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);

    EXPECT_TRUE(dialog.GetFailedPages().empty());
    std::ifstream html(dir_.Path() / "html" / "a.html");
    const std::string text((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("words-in-the-container"), std::string::npos) << text;
}

// The dialog writes the build-all fixture's site exactly as the window-less
// worker does on its own (the goldens both are held against).
TEST(BuildAllSite, TheDialogWritesTheFixtureSite)
{
    os::TestHarness harness;
    tavrotest::ScriptedPrompts prompts;
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        tavrotest::BuildAllSite site(kind);
        CNDilaogBuildAllFile dialog;
        dialog.RunModal(false);
        EXPECT_TRUE(dialog.GetFailedPages().empty());
        EXPECT_TRUE(site.MatchesGoldens());
    }
}

TEST_F(BuildAllTest, EveryPageFileKeepsASheetOfItsOwnOrIsReported)
{
    CreatePage(L"a.mqel", PageType::Master);
    CreatePage(L"a.qel", PageType::Normal);
    CreatePage(L"news\\list.qel", PageType::Normal);
    CreatePage(L"news_list.qel", PageType::Normal);

    tavrotest::ScriptedPrompts prompts;
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);

    // A master and a normal page of one name write two sheets.
    for (const char* sheet : {"html/styles/a.master.css", "html/styles/a.css", "html/styles/news_list.css"})
        EXPECT_TRUE(Exists(sheet)) << sheet;
    // news\list.qel comes first and keeps news_list.css; news_list.qel is
    // not written over it but named with the page that has the sheet.
    EXPECT_TRUE(Exists("html/news/list.html"));
    EXPECT_FALSE(Exists("html/news_list.html"));
    ASSERT_EQ(dialog.GetFailedPages().size(), 1u);
    const std::wstring& failed = dialog.GetFailedPages()[0];
    EXPECT_EQ(failed.rfind(project_->folder + L"\\BIN\\news_list.qel", 0), 0u) << os::ToUtf8(failed);
    EXPECT_NE(failed.find(L"BIN\\news\\list.qel"), std::wstring::npos) << os::ToUtf8(failed);
    EXPECT_NE(failed.find(L"news_list.css"), std::wstring::npos) << os::ToUtf8(failed);
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_NE(prompts.Texts().back().find(L"BIN\\news\\list.qel"), std::wstring::npos);
}

TEST_F(BuildAllTest, AnElementTheWriterCannotExpressIsNamedAndTheRestOfItsPageWritten)
{
    const std::wstring path = project_->folder + L"\\BIN\\odd.qel";
    {
        CPageView view;
        CPageData& page = view.GetPageData();
        page.name = L"odd.qel";
        page.width = 800;
        page.filePath = path;
        auto* kept = new CElemeBaseAttrModel();
        kept->text = L"kept-text";
        auto* unknown = new CElemeBaseAttrModel();
        unknown->kind = 77;
        unknown->layerName = L"Mystery";
        unknown->text = L"lost-text";
        for (auto [e, row] : {std::pair{kept, L"r1"}, std::pair{unknown, L"r2"}}) {
            view.GetElements().push_back(e);
            InRow(view, *e, row);
        }
        ASSERT_TRUE(CPageLoader(&view).SavePage());
    }
    tavrotest::ScriptedPrompts prompts;
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);

    std::ifstream html(dir_.Path() / "html" / "odd.html");
    const std::string text((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("kept-text"), std::string::npos) << text;
    EXPECT_EQ(text.find("lost-text"), std::string::npos) << text;
    ASSERT_EQ(dialog.GetFailedPages().size(), 1u);
    EXPECT_EQ(dialog.GetFailedPages()[0], path + L" 中无法生成的元素：Mystery");
}

}
