// The designer as a new user starts it: on a private X server, one desktop
// window titled with the product and version, waiting at the start page;
// closing the start page ends the program with status 0 and, in a sanitized
// build, without leaks. The X client libraries are opened at run time, so
// the test programs link no X library. The window carries the application's
// icon.
#include "support/DesignerOnX.h"
#include "platform/os/Resources.h"
#include "platform/os/TestHarness.h"
#include "support/SilentXServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/wait.h>

namespace desktop_program_test {

using tavrotest::DesignerProcess;

constexpr auto kStartLimit = std::chrono::seconds(60);

// The designer started on a private X server of its own, as it starts
// without the screen map.
class DesktopProgram : public tavrotest::DesignerOnX {
protected:
    DesignerProcess& StartPlain(const std::function<void(DesignerProcess::Settings&)>& adjust)
    {
        return Start([&](DesignerProcess::Settings& settings) {
            settings.uiMap.clear();
            adjust(settings);
        });
    }
};

TEST_F(DesktopProgram, OneWindowTitledWithTheVersionWaitsAtTheStartPageAndEndsCleanly)
{
    // Leak checking stays as the test run has it.
    DesignerProcess& designer = StartPlain([](DesignerProcess::Settings& settings) { settings.captureOutput = true; });
    ASSERT_TRUE(designer.Started());
    const std::vector<unsigned long> windows = Desk().WindowsTitled(DesignerProcess::kTitle);
    ASSERT_EQ(windows.size(), 1u);
    // It carries the application's icon (width, height, then ARGB pixels) for
    // the title bar and the task list, set once the first frame is shown.
    std::vector<unsigned long> icon;
    tavrotest::XDesktop::WaitUntil([&] { return !(icon = Desk().Property32(windows[0], "_NET_WM_ICON")).empty(); },
                                   kStartLimit);
    os::SurfacePtr embedded = os::LoadIconImage(os::kAppIconId);
    ASSERT_TRUE(embedded);
    const int size = cairo_image_surface_get_width(embedded.get());
    ASSERT_EQ(icon.size(), 2u + std::size_t(size) * std::size_t(size));
    EXPECT_EQ(icon[0], unsigned(size));
    EXPECT_EQ(icon[1], unsigned(size));
    int different = 0;
    for (int y = 0; y < size; ++y) {
        for (int x0 = 0; x0 < size; ++x0) {
            const std::uint32_t stored = os::SurfacePixel(embedded.get(), x0, y);
            const std::uint32_t shown = std::uint32_t(icon[2 + std::size_t(y) * std::size_t(size) + std::size_t(x0)]);
            // Straight alpha on the window; the same colour where the icon is opaque.
            if ((stored >> 24) == 255 ? shown != stored : (shown >> 24) != (stored >> 24))
                ++different;
        }
    }
    EXPECT_EQ(different, 0);

    // The start page waits for the user; Escape closes it, and with it the
    // program.
    EXPECT_FALSE(designer.WaitForExit(std::chrono::milliseconds(0)));
    Desk().MoveTo(512, 384);
    Desk().Key("Escape");
    const std::optional<int> ended = designer.WaitForExit(kStartLimit);
    ASSERT_TRUE(ended) << "the designer did not end after its start page closed\n" << designer.Output();
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << designer.Output();
}

// What a desktop sends at log-out and shutdown, and Ctrl+C in the terminal
// that started it, end the designer at its start page at once, without a
// question.
TEST_F(DesktopProgram, EndsPromptlyOnAnEndingSignalAtTheStartPage)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        DesignerProcess& designer = StartPlain([](DesignerProcess::Settings& settings) {
            // The leak check at exit takes seconds of its own; the test above makes it.
            settings.checkLeaks = false;
            settings.captureOutput = true;
        });
        ASSERT_EQ(Desk().WindowsTitled(DesignerProcess::kTitle).size(), 1u);

        const std::optional<tavrotest::ProcessorTimes> before = tavrotest::ProcessorTimesOf(designer.Pid());
        ASSERT_TRUE(before);
        const auto sent = std::chrono::steady_clock::now();
        designer.Signal(signal);
        const std::optional<int> ended = designer.WaitForExit(kStartLimit);
        ASSERT_TRUE(ended) << "the designer did not end\n" << designer.Output();
        // At once: no wait of its own (a question, a time-out) and little
        // work; the time a loaded machine keeps it from a processor is not
        // the program's.
        const auto wall = std::chrono::steady_clock::now() - sent;
        EXPECT_LT(tavrotest::WaitedOfItsOwn(wall, *before, designer.Times()), std::chrono::seconds(1)) << designer.Output();
        EXPECT_LT(designer.Times().running - before->running, std::chrono::seconds(2)) << designer.Output();
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << designer.Output();
    }
}

// Drawn through OpenGL, as on most desktops: the renderer is made on a
// thread of its own while the first frame is laid out, and the thread that
// draws must then be able to draw with it.
TEST_F(DesktopProgram, DrawnThroughOpenGlTheStartPageShows)
{
    StartPlain([](DesignerProcess::Settings& settings) {
        settings.softwareRenderer = false;
        // Mesa's driver is unloaded at the end with blocks it kept, which no
        // narrow suppression names (see SdlWithoutGl); this run is ended by kill.
        settings.checkLeaks = false;
        settings.silenceStderr = true;
    });
    // The start-up box is centred on the 1024 x 768 screen over the main
    // window's grey.
    constexpr std::uint32_t kBoxWhite = 0xFFFFFFFF;
    constexpr std::uint32_t kWindowGrey = 0xFFF0F0F0;
    gfx::Bitmap screen;
    const bool shown = tavrotest::XDesktop::WaitUntil(
        [&] {
            screen = Desk().Capture();
            return screen.GetPixel(512, 384) == kBoxWhite && screen.GetPixel(20, 400) == kWindowGrey;
        },
        kStartLimit);
    EXPECT_TRUE(shown) << "the screen shows " << std::hex << screen.GetPixel(512, 384) << " and "
                       << screen.GetPixel(20, 400);
    // The title the first frame gave it, while the renderer was still made.
    EXPECT_EQ(Desk().WindowsTitled(DesignerProcess::kTitle).size(), 1u);
}

// No display named, or one named that is not there (what a crash at
// log-out meets): one line, status 1, promptly, instead of a window that
// shows nowhere.
TEST(DesktopProgramWithoutDisplay, TheDesignerSaysSoInOneLineAndEnds)
{
    for (const char* display : {"", ":199"}) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        tavrotest::TempDir data;
        // Fonts are read while the display opens, so fontconfig's own leaks
        // are there to suppress as in every run.
        DesignerProcess::Settings settings;
        settings.data = data.Path();
        settings.display = display;
        settings.captureOutput = true;
        const auto started = std::chrono::steady_clock::now();
        DesignerProcess designer(settings);
        ASSERT_TRUE(designer.Started());
        const std::optional<int> ended = designer.WaitForExit(kStartLimit);
        ASSERT_TRUE(ended);
        // Its own waits (for a display, a time-out, a retry) and its own
        // work, apart from the time other programs kept it from a
        // processor, which a loaded machine adds to any program.
        const auto wall = std::chrono::steady_clock::now() - started;
        const tavrotest::ProcessorTimes& times = designer.Times();
        const auto waitedOfItsOwn = wall - times.running - times.waitingForProcessor;
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const std::string spent = std::to_string(seconds(wall)) + " s: " + std::to_string(seconds(times.running))
                                  + " s running, " + std::to_string(seconds(times.waitingForProcessor))
                                  + " s waiting for a processor";
        EXPECT_LT(waitedOfItsOwn, std::chrono::seconds(1)) << spent;
        EXPECT_LT(times.running, std::chrono::seconds(2)) << spent;
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 1) << *ended;
        const std::string& output = designer.Output();
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find("TAVROSoft needs a desktop display"), std::string::npos) << output;
        // The start-up never ran: no data folders were made.
        EXPECT_FALSE(std::filesystem::exists(data / "data"));
    }
}

// A display whose server takes the connection and never answers (a hung X
// server): the same one line and status 1 within seconds, where Xlib alone
// would wait for it for ever.
TEST(DesktopProgramWithoutDisplay, ADisplayThatNeverAnswersIsSaidSoInOneLine)
{
    tavrotest::SilentXServer silent;
    ASSERT_TRUE(silent.Listening()) << "no display port free on the loopback";
    tavrotest::TempDir data;
    DesignerProcess::Settings settings;
    settings.data = data.Path();
    settings.display = silent.Name();
    settings.environment = {"WAYLAND_DISPLAY="};
    settings.captureOutput = true;
    const auto started = std::chrono::steady_clock::now();
    DesignerProcess designer(settings);
    ASSERT_TRUE(designer.Started());
    const std::optional<int> ended = designer.WaitForExit(kStartLimit);
    ASSERT_TRUE(ended) << "still waiting for the display";
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 1) << *ended;
    const std::string& output = designer.Output();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("TAVROSoft needs a desktop display"), std::string::npos) << output;
}

}
