// A new user's whole journey through the real window: the designer is
// started on a private X server with the SDL driver and driven only by X
// input events (xdotool), as a person would: new project, a page through
// the file pane, two boxes drawn and text typed, save, generate, and the
// site judged by headless Chromium; then quit and start again. Every
// step's screen is compared with its golden picture in tests/golden/journey
// (a channel may differ by 16 and up to 600 pixels may differ: the text
// caret blinks). Lines that show a temporary folder are blanked first.
#include "support/ProcessorTimes.h"
#include "support/SiteFixture.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProcessSpawn.h"
#include "store/CProjectSerializer.h"
#include "support/MainWindowRun.h"
#include "support/MariaDbServer.h"
#include "support/ScreenPicture.h"
#include "support/SdlWithoutGl.h"
#include "support/TempDir.h"
#include "support/XDesktop.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

extern "C" const char* __lsan_default_suppressions();

namespace journey_test {

using namespace std::chrono_literals;

const tavrotest::PictureTolerance kTolerance{16, 600};
constexpr auto kStartLimit = 60s;
constexpr auto kStepLimit = 30s;
const std::string kTitle = "TAVROSoft 2.012";

// Where things are on the 1024 x 768 screen: the toolkit's own layout,
// centred dialogs and the main window filling the screen.
struct Point {
    int x;
    int y;
};
struct Area {
    int left;
    int top;
    int right;
    int bottom;
};
// The start-up dialog's actions and its first recent project.
constexpr Point kNewProjectAction{372, 235};
constexpr Point kOpenProjectAction{462, 235};
constexpr Point kFirstRecentProject{420, 390};
constexpr Area kRecentFolderLine{360, 408, 710, 430};
// The new-project dialog.
constexpr Point kProjectName{535, 434};
constexpr Point kProjectTitle{535, 479};
constexpr Point kProjectPath{470, 524};
constexpr Point kNewProjectOk{718, 638};
constexpr Point kPhpKind{326, 292};
constexpr Area kProjectPathField{253, 509, 687, 539};
// The database connection dialog that a server kind raises.
constexpr Point kDatabaseServer{517, 252};
constexpr Area kDatabaseServerLine{333, 239, 701, 267};
constexpr Point kDatabaseUser{556, 316};
constexpr Point kDatabasePassword{556, 356};
constexpr Point kNewDatabaseName{526, 461};
constexpr Point kCreateDatabase{661, 461};
constexpr Point kConnectionOk{598, 568};
// The project file chooser: its folder line, its rows and OK.
constexpr Area kChooserFolderLine{255, 198, 690, 224};
constexpr Point kChooserFirstRow{305, 250};
constexpr int kChooserRowStep = 28;
constexpr Point kChooserOk{658, 582};
// The file pane in the left berth: its root, its first page, and the root's
// menu "添加(A)" → "新建文件(F)".
constexpr Point kFileRoot{58, 137};
constexpr Point kFirstFile{107, 165};
constexpr Point kAddMenuItem{130, 157};
constexpr Point kNewFileItem{350, 162};
constexpr Point kAddPageOk{738, 624};
// The tool box's "2" (a box) and "6" (a text field) tools.
constexpr Point kDivTool{275, 280};
constexpr Point kTextFieldTool{275, 440};
// The tool box's "3" (a picture) tool.
constexpr Point kImageTool{275, 320};
// The page's top-left corner on the screen at zoom 100, and the canvas
// part right of the tool box, above the scroll bar.
constexpr Point kPageOrigin{219, 139};
constexpr Area kCanvasArea{302, 140, 770, 555};
// The header's "新建", and the first row "新建文件" of the list it opens.
constexpr Point kHeaderNew{278, 55};
constexpr Point kHeaderSave{334, 55};
constexpr Point kNewFileInList{300, 96};
// The header's "生成" and the OK of a question box.
constexpr Point kBuildButton{390, 55};
constexpr Point kQuestionOk{574, 443};
// The second text line of the two-line question box that names another
// designer.
constexpr Area kHolderLine{215, 373, 865, 397};
// The loading dialog's edges around a question asked while a project loads.
constexpr Area kLoadingAboveQuestion{430, 286, 600, 300};
constexpr Area kLoadingBelowQuestion{430, 468, 600, 482};
// The top command strip's "文件(F)" and its last row "退出(X)".
constexpr Point kFileMenuTitle{30, 15};
constexpr Point kExitItem{66, 224};

// The property pane's width field.
constexpr Point kWidthField{858, 140};

// The two boxes, drawn with these drags; their page places follow.
constexpr Area kDivDrag{350, 200, 500, 296};
constexpr Area kTextFieldDrag{550, 200, 700, 230};

Area PagePlace(const Area& drag)
{
    return {drag.left - kPageOrigin.x, drag.top - kPageOrigin.y, drag.right - kPageOrigin.x,
            drag.bottom - kPageOrigin.y};
}

void Blank(gfx::Bitmap& picture, const Area& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            picture.SetPixel(x, y, 0xFFFFFFFFu);
}

gfx::Bitmap Cut(const gfx::Bitmap& picture, const Area& area)
{
    gfx::Bitmap part(area.right - area.left, area.bottom - area.top);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            part.SetPixel(x - area.left, y - area.top, picture.GetPixel(x, y));
    return part;
}

class Designer {
public:
    Designer(const std::string& display, const fs::path& data, const fs::path& home)
    {
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrosoft";
        const fs::path suppressions = data / "leak-suppressions";
        std::ofstream(suppressions) << __lsan_default_suppressions();
        os::SpawnOptions options;
        options.environment = {"DISPLAY=" + display,
                               "TAVRO_VIDEO=sdl",
                               "TAVRO_DATA_DIR=" + data.string(),
                               "TAVRO_PROGRAM_DIR=" + program.parent_path().string(),
                               "HOME=" + home.string(),
                               "LSAN_OPTIONS=suppressions=" + suppressions.string()};
        for (const std::string& entry : tavrotest::SdlWithoutGl::Environment())
            options.environment.push_back(entry);
        process_ = os::SpawnProcess({program.string()}, options);
    }
    ~Designer()
    {
        if (process_ && !ended_) {
            kill(process_->pid, SIGKILL);
            int status = 0;
            waitpid(process_->pid, &status, 0);
        }
    }
    bool Started() const { return bool(process_); }
    pid_t Pid() const { return process_->pid; }
    void Signal(int signal) { kill(process_->pid, signal); }
    // The exit status once it ended within the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (const std::optional<tavrotest::ProcessorTimes> times = tavrotest::EndedChildProcessorTimes(Pid()))
                times_ = *times;
            int status = 0;
            if (waitpid(process_->pid, &status, WNOHANG) == process_->pid) {
                ended_ = true;
                return status;
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    // Once it ended: its main thread's time running and kept from a processor.
    const tavrotest::ProcessorTimes& Times() const { return times_; }

private:
    std::optional<os::SpawnedProcess> process_;
    bool ended_ = false;
    tavrotest::ProcessorTimes times_;
};

// Finds the drawn boxes in the served page: "left,top,right,bottom" of the
// body's first div and first input.
const char kProbe[] = R"(<script type="text/javascript">
var out = [];
['body > div', 'body > input'].forEach(function (s) {
  var r = document.querySelector(s).getBoundingClientRect();
  out.push([r.left, r.top, r.right, r.bottom].join(','));
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

// Every drawn box of a page (a row's wrapper is none), in page order.
const char kDrawnBoxesProbe[] = R"(<script type="text/javascript">
var out = [];
document.querySelectorAll('body div:not(.__tmpc), body img, body input').forEach(function (e) {
  var r = e.getBoundingClientRect();
  out.push([r.left, r.top, r.right, r.bottom].join(','));
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

std::vector<std::vector<double>> ParseProbe(const std::string& dom)
{
    std::vector<std::vector<double>> rects;
    std::smatch pre;
    if (!std::regex_search(dom, pre, std::regex("<pre id=\"probe\">([^<]*)</pre>")))
        return rects;
    const std::string text = pre[1];
    const std::regex item("([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)");
    for (std::sregex_iterator m(text.begin(), text.end(), item), end; m != end; ++m)
        rects.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4])});
    return rects;
}

class Journey : public testing::Test {
protected:
    void SetUp() override
    {
        const bool ci = std::getenv("CI") && std::string(std::getenv("CI")) == "true";
        if (!tavrotest::XvfbDisplay::Installed() || !tavrotest::XDesktop::XdotoolInstalled()) {
            if (ci)
                FAIL() << "Xvfb or xdotool is not installed";
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        display_.emplace();
        ASSERT_TRUE(display_->Started());
        desktop_.emplace(display_->Name());
        ASSERT_TRUE(desktop_->Ok());
        fs::create_directories(sites_.Path());
    }

    tavrotest::XDesktop& Desk() { return *desktop_; }

    // Starts the designer and waits for its start page.
    std::unique_ptr<Designer> Start()
    {
        auto designer = std::make_unique<Designer>(display_->Name(), data_.Path(), home_.Path());
        EXPECT_TRUE(designer->Started());
        EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return Desk().HasWindowTitled(kTitle); }, kStartLimit));
        last_ = Desk().CaptureSettled();
        return designer;
    }

    // The screen once it has answered the last input; blanked areas aside,
    // it matches the step's golden. A loaded machine may stall the designer
    // between two paints of one answer (a window, then the question it
    // raises) longer than the screen takes to look settled, so a screen
    // that does not match yet is looked at again after its next change.
    testing::AssertionResult Shows(const std::string& step, std::initializer_list<Area> blanked = {})
    {
        const auto until = std::chrono::steady_clock::now() + kStepLimit;
        last_ = Desk().CaptureChange(last_);
        for (;;) {
            gfx::Bitmap compared = last_.Clone();
            for (const Area& area : blanked)
                Blank(compared, area);
            testing::AssertionResult result = tavrotest::PictureMatchesGolden("journey", step, kTolerance, compared);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (result || left <= 0ms)
                return result;
            last_ = Desk().CaptureChange(last_, left);
        }
    }
    // The same once the screen has settled, for inputs that may change
    // nothing visible.
    void Settle() { last_ = Desk().CaptureSettled(); }

    static bool WaitForFile(const fs::path& path)
    {
        return tavrotest::XDesktop::WaitUntil([&] { return fs::exists(path); }, kStepLimit);
    }
    // An output page once it is written whole.
    static bool WaitForPage(const fs::path& path)
    {
        return tavrotest::XDesktop::WaitUntil(
            [&] { return tavrotest::ReadFileBytes(path).find("</html>") != std::string::npos; }, kStepLimit);
    }
    bool WaitForTitle(const std::string& title)
    {
        return tavrotest::XDesktop::WaitUntil([&] { return Desk().HasWindowTitled(title); }, kStepLimit);
    }

    void Click(Point p, int button = 1) { Desk().Click(p.x, p.y, button); }
    void Drag(const Area& a) { Desk().Drag(a.left, a.top, a.right, a.bottom); }

    // The project through 打开项目: the chooser starts in the home folder,
    // which holds only the project's folder.
    // The project at folder, opened through the chooser; its page opened
    // from the file pane and a box drawn on it.
    void DrawABoxOnTheOpenedPage(const fs::path& folder)
    {
        OpenThroughChooser();
        ASSERT_TRUE(WaitForTitle("site[" + folder.string() + "] - " + kTitle));
        // The project is shown under the loading box during its pause; the
        // box, animated while it stands, takes every click until it closes.
        Settle();
        Desk().DoubleClick(kFirstFile.x, kFirstFile.y);
        EXPECT_TRUE(Shows("open-03-page"));
        Click(kDivTool);
        Drag(kDivDrag);
        // What comes next must not overtake the drag still queued as X input.
        EXPECT_TRUE(Shows("term-00-box-drawn"));
    }

    void OpenThroughChooser()
    {
        Click(kOpenProjectAction);
        EXPECT_TRUE(Shows("open-01-chooser", {kChooserFolderLine}));
        Desk().DoubleClick(kChooserFirstRow.x, kChooserFirstRow.y);
        Settle();
        // BIN/, Cache/, HTML/, then the project file.
        Click({kChooserFirstRow.x, kChooserFirstRow.y + 3 * kChooserRowStep});
        Settle();
        Click(kChooserOk);
    }

    // The root's menu "添加(A)" → "新建文件(F)" in the file pane.
    void OpenAddPageDialog()
    {
        Click(kFileRoot, 3);
        Settle();
        Desk().MoveTo(kAddMenuItem.x, kAddMenuItem.y);
        Settle();
        Desk().MoveTo(kNewFileItem.x - 50, kNewFileItem.y);
        Click(kNewFileItem);
    }

    void DrawBoxAndTextField()
    {
        Click(kDivTool);
        Drag(kDivDrag);
        Click(kTextFieldTool);
        Drag(kTextFieldDrag);
    }

    // The box and the text field in the browser within 1 px of where they
    // were drawn.
    static void ExpectWhereDrawn(const std::vector<std::vector<double>>& places)
    {
        ASSERT_EQ(places.size(), 2u) << "the probe found no boxes";
        const Area drawn[] = {PagePlace(kDivDrag), PagePlace(kTextFieldDrag)};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(places[i][0], drawn[i].left, 1.0) << i;
            EXPECT_NEAR(places[i][1], drawn[i].top, 1.0) << i;
            EXPECT_NEAR(places[i][2], drawn[i].right, 1.0) << i;
            EXPECT_NEAR(places[i][3], drawn[i].bottom, 1.0) << i;
        }
    }

    void Quit(Designer& designer)
    {
        Click(kFileMenuTitle);
        Settle();
        Click(kExitItem);
        Settle();
        // OK to "确定要退出系统！".
        Desk().Key("Return");
        const std::optional<int> status = designer.WaitForExit(kStepLimit);
        ASSERT_TRUE(status) << "the designer did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    }

    // Serves the output folder (PHP runs its pages) and gives the drawn
    // boxes' places on the page in headless Chromium: the div's, then the
    // input's.
    std::vector<std::vector<double>> PlacesInBrowser(const fs::path& html, const std::string& name = "index.html",
                                                     const char* probeScript = kProbe)
    {
        std::string page = tavrotest::ReadFileBytes(html / name);
        page.insert(page.rfind("</body>"), probeScript);
        const std::string probe = "probe" + fs::path(name).extension().string();
        tavrotest::WriteFileBytes(html / probe, page);
        sitetest::PhpServer server(html);
        EXPECT_TRUE(server.Ready());
        return ParseProbe(sitetest::RunChromium(scratch_.Path(), "--window-size=1024,768 --dump-dom",
                                                server.Url("/" + probe)));
    }

    std::optional<tavrotest::XvfbDisplay> display_;
    std::optional<tavrotest::XDesktop> desktop_;
    tavrotest::TempDir data_;
    tavrotest::TempDir home_;
    tavrotest::TempDir sites_;
    tavrotest::TempDir scratch_;
    gfx::Bitmap last_;
};

TEST_F(Journey, ANewProjectGetsAPageWithTwoBoxesThatTheBuiltSiteShowsWhereTheyWereDrawn)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    std::unique_ptr<Designer> designer = Start();
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "01-start-page", kTolerance, last_));

    // 新建项目: the kind HTML is chosen at first; name, title and folder.
    Click(kNewProjectAction);
    EXPECT_TRUE(Shows("02-new-project"));
    Click(kProjectName);
    Desk().Type("demo");
    Click(kProjectTitle);
    Desk().Type("Demo");
    Click(kProjectPath);
    Desk().Type(sites_.Path().string());
    Click(kNewProjectOk);
    const fs::path project = sites_ / "demo";
    ASSERT_TRUE(WaitForFile(project / "demo.snx"));
    ASSERT_TRUE(WaitForTitle("demo[" + project.string() + "] - " + kTitle));
    EXPECT_TRUE(Shows("03-main-window"));

    // A page through the file pane: the root's 添加 → 新建文件, then OK.
    OpenAddPageDialog();
    EXPECT_TRUE(Shows("04-add-page"));
    Click(kAddPageOk);
    ASSERT_TRUE(WaitForFile(project / "BIN" / "index.qel"));
    EXPECT_TRUE(Shows("05-page-open"));

    // A box and a text field, then text typed into the box.
    DrawBoxAndTextField();
    Desk().DoubleClick((kDivDrag.left + kDivDrag.right) / 2, (kDivDrag.top + kDivDrag.bottom) / 2);
    Desk().Type("Hello 你好");
    EXPECT_TRUE(Shows("06-drawn"));

    // Ctrl+S saves the page (its output page comes with it); a click on the
    // empty page ends the selection.
    Desk().Key("ctrl+s");
    ASSERT_TRUE(WaitForPage(project / "HTML" / "index.html"));
    Click({kCanvasArea.left + 300, kCanvasArea.bottom - 60});
    EXPECT_TRUE(Shows("07-saved"));
    const gfx::Bitmap savedCanvas = Cut(last_, kCanvasArea);
    EXPECT_NE(tavrotest::ReadFileBytes(project / "BIN" / "index.qel").find("Hello"), std::string::npos);

    // 生成 asks first; OK builds the whole site again.
    fs::remove(project / "HTML" / "index.html");
    Click(kBuildButton);
    EXPECT_TRUE(Shows("08-build-question"));
    Click(kQuestionOk);
    ASSERT_TRUE(WaitForPage(project / "HTML" / "index.html"));
    const std::string html = tavrotest::ReadFileBytes(project / "HTML" / "index.html");
    EXPECT_NE(html.find("你好"), std::string::npos) << html;
    EXPECT_TRUE(fs::exists(project / "HTML" / "styles" / "index.css"));

    // In a browser the boxes are where they were drawn, within 1 px.
    const std::vector<std::vector<double>> places = PlacesInBrowser(project / "HTML");
    ExpectWhereDrawn(places);
    Quit(*designer);

    // Started again: the project is in the recent list, and the page comes
    // back as it was saved.
    designer = Start();
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "09-recent-list", kTolerance, [&] {
        gfx::Bitmap compared = last_.Clone();
        Blank(compared, kRecentFolderLine);
        return compared;
    }()));
    Click(kFirstRecentProject);
    ASSERT_TRUE(WaitForTitle("demo[" + project.string() + "] - " + kTitle));
    EXPECT_TRUE(Shows("10-page-again"));
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "07-saved-canvas", {0, 0}, savedCanvas));
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "07-saved-canvas", {0, 0}, Cut(last_, kCanvasArea)));
    // Keys reach the reopened page without a click first: D takes the box tool.
    Desk().Key("d");
    EXPECT_TRUE(Shows("11-box-tool-by-key"));
    Quit(*designer);
}

TEST_F(Journey, AProjectMadeElsewhereOpensThroughTheChooserAndItsPageFromTheFilePane)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    std::unique_ptr<Designer> designer = Start();
    OpenThroughChooser();
    ASSERT_TRUE(WaitForTitle("site[" + folder.string() + "] - " + kTitle));
    EXPECT_TRUE(Shows("open-02-main-window"));
    Desk().DoubleClick(kFirstFile.x, kFirstFile.y);
    EXPECT_TRUE(Shows("open-03-page"));
    Quit(*designer);
}

// Ctrl held while a letter is pressed reaches a field as its control
// character: Ctrl+A selects the whole width, so the typed one replaces it.
TEST_F(Journey, AWidthTypedOverTheWholeFieldResizesTheDrawnBox)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    std::unique_ptr<Designer> designer = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    Click(kWidthField);
    Desk().Key("ctrl+a");
    Desk().Type("300");
    Desk().Key("Return");
    EXPECT_TRUE(Shows("edit-01-width-typed"));
    Desk().Key("ctrl+s");
    ASSERT_TRUE(WaitForPage(folder / "HTML" / "a.html"));
    EXPECT_NE(tavrotest::ReadFileBytes(folder / "HTML" / "styles" / "a.css").find("width:300px"), std::string::npos);
    Quit(*designer);
}

// A box and a picture side by side, then a box of text under them: the
// first row is written as a row of floats, and nothing collapses through
// the page's top, so every box sits exactly where it was drawn.
TEST_F(Journey, ABoxAndAPictureSideBySideWithTextUnderThemArePublishedExactlyWhereDrawn)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    std::unique_ptr<Designer> designer = Start();
    OpenThroughChooser();
    ASSERT_TRUE(WaitForTitle("site[" + folder.string() + "] - " + kTitle));
    Settle();
    Desk().DoubleClick(kFirstFile.x, kFirstFile.y);
    EXPECT_TRUE(Shows("open-03-page"));
    const Area box{330, 170, 470, 290};
    const Area picture{510, 170, 630, 260};
    const Area text{330, 340, 600, 420};
    const std::pair<Point, Area> drawn[] = {{kDivTool, box}, {kImageTool, picture}, {kDivTool, text}};
    for (const auto& [tool, drag] : drawn) {
        Click(tool);
        Drag(drag);
        Settle();
    }
    Desk().DoubleClick((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    Desk().Type("Text under the two boxes, long enough to wrap in its box");
    Settle();
    Desk().Key("ctrl+s");
    ASSERT_TRUE(WaitForPage(folder / "HTML" / "a.html"));
    const std::vector<std::vector<double>> places = PlacesInBrowser(folder / "HTML", "a.html", kDrawnBoxesProbe);
    ASSERT_EQ(places.size(), 3u) << tavrotest::ReadFileBytes(folder / "HTML" / "a.html");
    for (std::size_t i = 0; i < 3; ++i) {
        const Area expected = PagePlace(drawn[i].second);
        const std::vector<double> place = {double(expected.left), double(expected.top), double(expected.right),
                                           double(expected.bottom)};
        EXPECT_EQ(places[i], place) << i << "\n" << tavrotest::ReadFileBytes(folder / "HTML" / "styles" / "a.css");
    }
    Quit(*designer);
}

// The desktop ends the session while a page is modified: the designer ends
// on SIGTERM without asking, keeps the edit in a recovery copy, and the
// next start, reopening the page, offers it back.
TEST_F(Journey, ASessionEndedByTheDesktopKeepsTheEditForTheNextOpening)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    const fs::path recovery = folder / "BIN" / "a.qel.recovery";
    std::unique_ptr<Designer> designer = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    designer->Signal(SIGTERM);
    const std::optional<int> status = designer->WaitForExit(kStepLimit);
    ASSERT_TRUE(status) << "the designer did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    ASSERT_TRUE(fs::exists(recovery));

    // Started again, the project from the recent list brings its open page
    // back, and the page asks first.
    designer = Start();
    Click(kFirstRecentProject);
    // The question is asked while the project still loads: the loading
    // dialog's progress shows above and below it, as far as it has come.
    EXPECT_TRUE(Shows("term-01-recovery-question", {kLoadingAboveQuestion, kLoadingBelowQuestion}));
    // OK to "页面“a”有上次退出时未保存的修改，是否恢复？".
    Desk().Key("Return");
    ASSERT_TRUE(WaitForTitle("site[" + folder.string() + "] - " + kTitle));
    EXPECT_TRUE(Shows("term-02-recovered"));
    // The copy stays until a save writes the edit into the page file.
    EXPECT_TRUE(fs::exists(recovery));
    Click({kCanvasArea.left + 300, kCanvasArea.bottom - 60});
    Settle();
    Desk().Key("ctrl+s");
    EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return !fs::exists(recovery); }, kStepLimit));
}

// A crash loses at most the last few seconds: a few seconds after the last
// change the recovery copy holds it, so after a kill -9 the next start
// offers the box back, while the page file was never touched.
TEST_F(Journey, AKilledDesignerLosesNoEditOlderThanTheRecoveryInterval)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    const fs::path page = folder / "BIN" / "a.qel";
    const fs::path recovery = folder / "BIN" / "a.qel.recovery";
    const std::string pageBefore = tavrotest::ReadFileBytes(page);
    std::unique_ptr<Designer> designer = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    ASSERT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return fs::exists(recovery); }, kStepLimit))
        << "no recovery copy after the edit rested";
    designer->Signal(SIGKILL);
    ASSERT_TRUE(designer->WaitForExit(kStepLimit));
    EXPECT_EQ(tavrotest::ReadFileBytes(page), pageBefore) << "the page file was written";

    // The killed designer kept no list of open pages: the page is opened
    // again by hand, and opening it asks; OK takes the copy.
    designer = Start();
    Click(kFirstRecentProject);
    ASSERT_TRUE(WaitForTitle("site[" + folder.string() + "] - " + kTitle));
    Settle();
    Desk().DoubleClick(kFirstFile.x, kFirstFile.y);
    EXPECT_TRUE(Shows("kill-01-recovery-question"));
    Desk().Key("Return");
    EXPECT_TRUE(Shows("kill-02-recovered"));
    // Saved, the page holds the box drawn before the kill, which only the
    // copy can have brought.
    Click({kCanvasArea.left + 300, kCanvasArea.bottom - 60});
    Settle();
    Desk().Key("ctrl+s");
    ASSERT_TRUE(WaitForPage(folder / "HTML" / "a.html"));
    EXPECT_NE(tavrotest::ReadFileBytes(folder / "HTML" / "a.html").find("<div"), std::string::npos);
    EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return !fs::exists(recovery); }, kStepLimit));
}

// Ctrl+C in the terminal that started the designer ends it as the desktop's
// signal does, modified page or not: promptly, the edit kept in the
// recovery copy, no question left waiting on the screen.
TEST_F(Journey, CtrlCInTheTerminalEndsTheProgramKeepingTheEdit)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    const fs::path recovery = folder / "BIN" / "a.qel.recovery";
    std::unique_ptr<Designer> designer = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    const std::optional<tavrotest::ProcessorTimes> before = tavrotest::ProcessorTimesOf(designer->Pid());
    ASSERT_TRUE(before);
    const auto sent = std::chrono::steady_clock::now();
    designer->Signal(SIGINT);
    const std::optional<int> status = designer->WaitForExit(kStepLimit);
    ASSERT_TRUE(status) << "the designer did not end on SIGINT";
    // Promptly, apart from the time a loaded machine keeps it from a
    // processor; its own waiting includes flushing the recovery copy to a
    // disk other programs keep busy, so it gets seconds, not a second.
    const auto wall = std::chrono::steady_clock::now() - sent;
    EXPECT_LT(tavrotest::WaitedOfItsOwn(wall, *before, designer->Times()), 5s);
    EXPECT_LT(designer->Times().running - before->running, 2s);
    EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_TRUE(fs::exists(recovery));
}

// A second designer started on a project the first one has open asks
// before it opens it, is not offered the first one's unsaved edit, and
// leaves that edit's recovery copy and the project's lock to the first.
TEST_F(Journey, ASecondDesignerOnAnOpenProjectAsksAndLeavesTheFirstOnesEditAlone)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    const fs::path recovery = folder / "BIN" / "a.qel.recovery";
    const fs::path owner = folder / "BIN" / "a.qel.recovery.owner";
    const fs::path lock = folder / "TAVROSoft.lock";
    const std::string title = "site[" + folder.string() + "] - " + kTitle;
    std::unique_ptr<Designer> first = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    ASSERT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return fs::exists(owner) && fs::exists(recovery); }, kStepLimit));
    const std::string firstEdit = tavrotest::ReadFileBytes(recovery);
    const std::string firstOne = tavrotest::ReadFileBytes(owner);
    const std::string pageFile = tavrotest::ReadFileBytes(folder / "BIN" / "a.qel");
    EXPECT_NE(firstOne.find("pid=" + std::to_string(first->Pid()) + "\n"), std::string::npos) << firstOne;
    EXPECT_EQ(tavrotest::ReadFileBytes(lock), firstOne);

    std::unique_ptr<Designer> second = Start();
    Click(kFirstRecentProject);
    // "该项目已在另一个设计器中打开，…是否仍然打开？" over "（主机“…”，进程 …）":
    // the host and the process id change from run to run.
    EXPECT_TRUE(Shows("two-01-open-question", {kHolderLine}));
    Desk().Key("Return");
    ASSERT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return Desk().WindowsTitled(title).size() == 2; }, kStepLimit));
    Desk().DoubleClick(kFirstFile.x, kFirstFile.y);
    // The page opens as its file has it, without the recovery question.
    EXPECT_TRUE(Shows("two-02-page-as-saved"));
    EXPECT_EQ(tavrotest::ReadFileBytes(recovery), firstEdit);
    ASSERT_NO_FATAL_FAILURE(Quit(*second));
    EXPECT_EQ(tavrotest::ReadFileBytes(recovery), firstEdit);
    EXPECT_EQ(tavrotest::ReadFileBytes(owner), firstOne);
    EXPECT_EQ(tavrotest::ReadFileBytes(lock), firstOne);
    EXPECT_EQ(tavrotest::ReadFileBytes(folder / "BIN" / "a.qel"), pageFile);

    // The first designer saves its edit through the header's 保存, unasked
    // (the page file is as it read it), and the copy goes; ended, it lets
    // go of the project.
    Click(kHeaderSave);
    EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return !fs::exists(recovery); }, kStepLimit));
    EXPECT_TRUE(Shows("two-03-first-saved"));
    first->Signal(SIGTERM);
    const std::optional<int> status = first->WaitForExit(kStepLimit);
    ASSERT_TRUE(status) << "the designer did not end";
    EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_FALSE(fs::exists(lock));
}

// Another program writes the open page's file: Ctrl+S asks before it
// writes over it, and each answer does what it says to the file on disk.
TEST_F(Journey, CtrlSOnAPageChangedOnDiskAsksAndEachAnswerDoesWhatItSays)
{
    const fs::path folder = home_ / "site";
    tavrotest::WriteHtmlProject(folder, L"site", {L"a.qel"});
    const fs::path page = folder / "BIN" / "a.qel";
    const fs::path output = folder / "HTML" / "a.html";
    // The page as another program saves it: narrower, and empty.
    auto writeTheirs = [&](int width) {
        CPageData theirs;
        theirs.name = L"a";
        theirs.title = L"a";
        theirs.width = width;
        theirs.height = 300;
        theirs.filePath = os::FromUtf8(folder.string()) + L"\\BIN\\a.qel";
        EXPECT_TRUE(CProjectSerializer().CreatePageFile(theirs));
        return tavrotest::ReadFileBytes(page);
    };
    std::unique_ptr<Designer> designer = Start();
    ASSERT_NO_FATAL_FAILURE(DrawABoxOnTheOpenedPage(folder));
    const std::string theirs = writeTheirs(600);

    // 取消 to both questions: nothing is written.
    Desk().Key("ctrl+s");
    EXPECT_TRUE(Shows("disk-01-overwrite-question"));
    Desk().Key("Escape");
    EXPECT_TRUE(Shows("disk-02-reload-question"));
    Desk().Key("Escape");
    EXPECT_TRUE(Shows("term-00-box-drawn"));
    EXPECT_EQ(tavrotest::ReadFileBytes(page), theirs);
    EXPECT_FALSE(fs::exists(output));

    // 确定 to the first: the page is written over with the box.
    Desk().Key("ctrl+s");
    EXPECT_TRUE(Shows("disk-01-overwrite-question"));
    Desk().Key("Return");
    ASSERT_TRUE(WaitForPage(output));
    EXPECT_NE(tavrotest::ReadFileBytes(page), theirs);
    EXPECT_NE(tavrotest::ReadFileBytes(output).find("<div"), std::string::npos);

    // The saved box deleted, then the other program's save again: 取消,
    // then 确定 to the second loads its page, and the edit goes.
    Desk().Key("Delete");
    EXPECT_TRUE(Shows("disk-03-box-deleted"));
    const std::string theirsAgain = writeTheirs(700);
    Desk().Key("ctrl+s");
    EXPECT_TRUE(Shows("disk-04-overwrite-question-after-delete"));
    Desk().Key("Escape");
    EXPECT_TRUE(Shows("disk-05-reload-question-after-delete"));
    Desk().Key("Return");
    EXPECT_TRUE(Shows("disk-06-theirs-loaded"));
    EXPECT_EQ(tavrotest::ReadFileBytes(page), theirsAgain);
    // Nothing is left unsaved: the designer ends without a question.
    ASSERT_NO_FATAL_FAILURE(Quit(*designer));
    EXPECT_EQ(tavrotest::ReadFileBytes(page), theirsAgain);
}

TEST_F(Journey, APhpProjectConnectsToItsDataSource)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server) {
        if (std::getenv("CI") && std::string(std::getenv("CI")) == "true")
            FAIL() << tavrotest::MariaDbServer::kNotInstalled;
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    }
    const char kDatabase[] = "shopdata";
    std::unique_ptr<Designer> designer = Start();

    // 新建项目 of the PHP kind.
    Click(kNewProjectAction);
    Settle();
    Click(kPhpKind);
    Click(kProjectName);
    Desk().Type("shop");
    Click(kProjectTitle);
    Desk().Type("Shop");
    Click(kProjectPath);
    Desk().Type(sites_.Path().string());
    EXPECT_TRUE(Shows("php-01-new-project", {kProjectPathField}));

    // OK asks for the database first: the server, the login, and a
    // database made on the server through 新建(N), which chooses it.
    Click(kNewProjectOk);
    EXPECT_TRUE(Shows("php-02-connection"));
    Click(kDatabaseServer);
    Desk().Type(os::ToUtf8(server->Server()));
    Click(kDatabaseUser);
    Desk().Type(os::ToUtf8(server->User()));
    Click(kDatabasePassword);
    Desk().Type(os::ToUtf8(server->Password()));
    Click(kNewDatabaseName);
    Desk().Type(kDatabase);
    Click(kCreateDatabase);
    EXPECT_TRUE(Shows("php-03-database-made", {kDatabaseServerLine}));
    // OK to "创建数据库成功", then OK to the connection.
    Desk().Key("Return");
    Settle();
    Click(kConnectionOk);
    const fs::path project = sites_ / "shop";
    ASSERT_TRUE(WaitForFile(project / "shop.snx"));
    ASSERT_TRUE(WaitForTitle("shop[" + project.string() + "] - " + kTitle));
    EXPECT_TRUE(Shows("php-04-main-window"));
    // The project's tables are on the server, and the site knows the database.
    EXPECT_EQ(server->QueryValue(os::FromUtf8(kDatabase), "SHOW TABLES LIKE 'site_db_version'"), "site_db_version");
    EXPECT_NE(tavrotest::ReadFileBytes(project / "HTML" / "config" / "dbconfig.php").find(kDatabase),
              std::string::npos);

    // A page through the header's 新建, whose list opens on hover. A click
    // on the item itself closes the list and leaves nothing of it behind.
    Desk().MoveTo(kHeaderNew.x, kHeaderNew.y);
    EXPECT_TRUE(Shows("php-04-new-list"));
    Click(kHeaderNew);
    Desk().MoveTo(kCanvasArea.left + 100, kCanvasArea.top + 100);
    Settle();
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "php-04-main-window", kTolerance, last_));
    // Hovered again, the pointer goes down into the list the way a hand
    // moves, not in one jump (leaving the item upwards closes the list),
    // and 新建文件 opens the add-page dialog; then a box and a text field.
    Desk().MoveTo(kHeaderNew.x, kHeaderNew.y);
    Settle();
    for (int y = kHeaderNew.y + 8; y < kNewFileInList.y; y += 8)
        Desk().MoveTo(kHeaderNew.x, y);
    Click(kNewFileInList);
    EXPECT_TRUE(Shows("php-05-add-page"));
    Click(kAddPageOk);
    ASSERT_TRUE(WaitForFile(project / "BIN" / "index.qel"));
    EXPECT_TRUE(Shows("php-06-page-open"));
    DrawBoxAndTextField();
    EXPECT_TRUE(Shows("php-07-drawn"));

    // Saved, then the whole site built: every server file parses, and the
    // page, run by PHP against the database, shows the boxes where they
    // were drawn.
    Desk().Key("ctrl+s");
    ASSERT_TRUE(WaitForPage(project / "HTML" / "index.php"));
    Click(kBuildButton);
    EXPECT_TRUE(Shows("php-08-build-question"));
    fs::remove(project / "HTML" / "index.php");
    Click(kQuestionOk);
    ASSERT_TRUE(WaitForPage(project / "HTML" / "index.php"));
    for (const auto& entry : fs::recursive_directory_iterator(project / "HTML"))
        if (entry.path().extension() == ".php") {
            int status = 0;
            const std::string out = sitetest::RunTool("php -l '" + entry.path().string() + "' 2>&1", &status);
            EXPECT_EQ(status, 0) << out;
        }
    const std::vector<std::vector<double>> places = PlacesInBrowser(project / "HTML", "index.php");
    ExpectWhereDrawn(places);
    Quit(*designer);
}

}
