// A user's bad day, in the real designer driven through X input: page files
// whose picture names something no picture reader can take (a folder, a
// missing file, a device, a symlink loop, a file not even root may read)
// each open with the picture shown as missing, no message, and the designer
// answering the next click; and a project whose opening throws in a loader
// that is not the picture reader's (the IIS Express program looked for
// behind a symlink loop) is told in one sentence, and the designer goes
// back to its start page. The canvases are compared with their goldens (a channel may
// differ by 16, up to 400 pixels: the caret and the selection frame).
#include "support/DesignerOnX.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/ElemeKind.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/RowedPage.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace hostile_pages_test {

using namespace std::chrono_literals;
using tavrotest::UiMap;
using tavrotest::UiNode;

const tavrotest::PictureTolerance kCanvasTolerance{16, 400};

// A page of the table: its file under BIN, its picture's file name (in the
// site's pictures folder, "images/" as pages name it), and what that file is.
struct Row {
    const char* page;
    const char* picture;
    std::function<void(const fs::path& file)> make;
    bool missing;
};

void WriteRedPicture(const fs::path& file)
{
    gfx::Bitmap picture(120, 90);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, 0xFFD02020);
    ASSERT_TRUE(gfx::ImageFile::Save(picture, file, "image/png"));
}

class HostilePages : public tavrotest::DesignerOnX {
protected:
    // The project "site" in folder, with one page per row holding one
    // picture element at (200, 60), 120 x 90, clear of the tool box, that
    // names the row's file.
    void WriteProject(const fs::path& folder, const std::vector<Row>& rows)
    {
        tavrotest::WriteHtmlProject(folder, L"site");
        // The page writer saves through the current project; the test
        // program's own data folder keeps what that touches.
        tavrotest::ScopedEnv data("TAVRO_DATA_DIR", scratch_.Path().string());
        TheApp().CreateDataFolders();
        auto project = std::make_unique<CProjectModel>();
        project->name = L"site";
        project->folder = os::FromUtf8(folder.string());
        TheApp().SetCurrentProject(std::move(project));
        for (const Row& row : rows) {
            tavrotest::RowedPage page;
            page.Page().filePath = os::FromUtf8((folder / "BIN" / row.page).string());
            page.Page().name = os::FromUtf8(fs::path(row.page).stem().string());
            page.Page().width = 600;
            page.Page().height = 400;
            CElemeBaseAttrModel* picture = page.Add(ElemeKind::Image, 200, 60, 120, 90);
            picture->imageAttr = std::make_unique<CImageAttr>();
            picture->imageAttr->imageId = L"picture-" + page.Page().name;
            picture->imageAttr->path = L"images/" + os::FromUtf8(row.picture);
            EXPECT_TRUE(page.Save()) << row.page;
            if (row.make)
                row.make(folder / "HTML" / "Images" / row.picture);
        }
        TheApp().SetCurrentProject(nullptr);
    }

    // The settings the designer starts with, written to its data folder.
    void WriteSettings(const std::function<void(CConfigStore&)>& change)
    {
        tavrotest::ScopedEnv data("TAVRO_DATA_DIR", data_.Path().string());
        TheApp().CreateDataFolders();
        CConfigStore settings;
        change(settings);
        ASSERT_TRUE(settings.Save());
    }

    // 打开项目 on the start page, the project file chosen in the chooser,
    // which starts in the home folder.
    testing::AssertionResult OpenFromHome(const std::string& folderName, const std::string& projectFile)
    {
        if (testing::AssertionResult clicked = ClickText("打开项目"); !clicked)
            return clicked;
        if (!WaitForWindow("打开"))
            return testing::AssertionFailure() << "no chooser:\n" << MapText();
        const std::optional<UiNode> folder =
            WaitForNode([&](const UiNode& n) { return n.item && n.text == folderName + "/"; });
        if (!folder)
            return testing::AssertionFailure() << "no " << folderName << " in the chooser:\n" << MapText();
        DoubleClick(*folder);
        const std::optional<UiNode> file =
            WaitForNode([&](const UiNode& n) { return n.item && n.text == projectFile; });
        if (!file)
            return testing::AssertionFailure() << "no " << projectFile << " in the chooser:\n" << MapText();
        Click(*file);
        return ClickItemIn("打开", "确定");
    }

    // A message box of the program showing a text that starts so.
    std::optional<UiNode> WaitForMessage(const std::string& start, std::chrono::milliseconds limit = kStepLimit)
    {
        return WaitForNode([&](const UiNode& n) { return n.text.rfind(start, 0) == 0; }, limit);
    }

    static bool ShowsAFailure(const UiMap& map)
    {
        return !map.FindAll([](const UiNode& n) {
                       return n.text.rfind("无法", 0) == 0 || n.text.rfind("操作未能完成", 0) == 0;
                   })
                    .empty();
    }

    testing::AssertionResult CanvasShownAs(const std::string& golden)
    {
        const std::optional<UiNode> canvas = WaitForNode([](const UiNode& n) {
            return !n.item && (n.className == "CGDIWorkView" || n.className == "CD2DWorkView");
        });
        if (!canvas)
            return testing::AssertionFailure() << "no canvas:\n" << MapText();
        const gfx::Bitmap screen = Desk().CaptureSettled();
        gfx::Bitmap part(canvas->Width(), canvas->Height());
        for (int y = 0; y < canvas->Height(); ++y)
            for (int x = 0; x < canvas->Width(); ++x)
                part.SetPixel(x, y, screen.GetPixel(canvas->left + x, canvas->top + y));
        return tavrotest::PictureMatchesGolden("journey", golden, kCanvasTolerance, part);
    }

    bool StillRunning() { return !Designer().WaitForExit(0ms); }

    tavrotest::TempDir scratch_;
};

TEST_F(HostilePages, EachPageOpensWithItsUnreadablePictureShownMissing)
{
    const fs::path folder = home_ / "site";
    const std::vector<Row> rows = {
        {"shown.qel", "red.png", WriteRedPicture, false},
        {"folder.qel", "folder.png", [](const fs::path& file) { fs::create_directories(file); }, true},
        {"missing.qel", "missing.png", {}, true},
        {"device.qel", "device.png", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }, true},
        {"loop.qel", "loop.png", [](const fs::path& file) { fs::create_symlink(file, file); }, true},
        // Write-only for everyone, root included: the kernel's cache switch.
        {"unreadable.qel", "unreadable.png",
         [](const fs::path& file) { fs::create_symlink("/proc/sys/vm/drop_caches", file); }, true},
    };
    WriteProject(folder, rows);
    Start();
    ASSERT_TRUE(OpenFromHome("site", "site.snx"));
    ASSERT_TRUE(WaitForWindow("site[" + folder.string() + "] - " + tavrotest::DesignerProcess::kTitle, kStartLimit))
        << MapText();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        const std::optional<UiNode> file = WaitForNode([&](const UiNode& n) { return n.item && n.text == row.page; });
        ASSERT_TRUE(file) << MapText();
        DoubleClick(*file);
        // Its tab shows, selected: the page opened.
        const std::string title = fs::path(row.page).stem().string();
        EXPECT_TRUE(WaitForMap([&](const UiMap& map) {
            const std::optional<UiNode> tabs = map.FindClass("CUITabTitles");
            const std::optional<UiNode> tab = tabs ? map.ItemText(*tabs, title) : std::nullopt;
            return tab && tab->selected;
        })) << MapText();
        EXPECT_TRUE(CanvasShownAs(row.missing ? "hostile-picture-missing" : "hostile-picture-shown"));
        EXPECT_FALSE(ShowsAFailure(Map())) << MapText();
        ASSERT_TRUE(StillRunning());
    }
    // Still answering: the first page's tab brings it back.
    const std::optional<UiNode> tabs = Map().FindClass("CUITabTitles");
    ASSERT_TRUE(tabs) << MapText();
    const std::optional<UiNode> first = Map().ItemText(*tabs, "shown");
    ASSERT_TRUE(first) << MapText();
    Click(*first);
    EXPECT_TRUE(CanvasShownAs("hostile-picture-shown"));
}

// The opening worker meets a throw after the project became current: the
// user reads which project failed and why, and the designer stays, back on
// its start page with no project half open.
TEST_F(HostilePages, AProjectWhoseOpeningThrowsIsToldAndTheStartPageComesBack)
{
    const fs::path folder = home_ / "site";
    WriteProject(folder, {{"a.qel", "a.png", {}, true}});
    const fs::path loop = scratch_ / "loop";
    fs::create_symlink(loop, loop);
    WriteSettings([&](CConfigStore& settings) {
        settings.iisExpress.enabled = 1;
        settings.iisExpress.htmlHandling = 1;
        settings.iisExpress.folder = os::FromUtf8(loop.string());
    });
    Start();
    ASSERT_TRUE(OpenFromHome("site", "site.snx"));
    const std::optional<UiNode> message = WaitForMessage("无法打开项目“site.snx”：", kStartLimit);
    ASSERT_TRUE(message) << MapText();
    EXPECT_NE(message->text.find("Too many levels of symbolic links"), std::string::npos) << message->text;
    EXPECT_TRUE(StillRunning());
    Screenshot("project-open-failed");
    Key("Return");
    // No project: the start page is back, and it answers.
    EXPECT_TRUE(WaitForMap([](const UiMap& map) { return map.FindClass("CDialogLogin").has_value(); })) << MapText();
    ASSERT_TRUE(ClickText("打开项目"));
    EXPECT_TRUE(WaitForWindow("打开")) << MapText();
    EXPECT_TRUE(StillRunning());
}

}
