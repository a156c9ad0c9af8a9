// The designer as a new user starts it: on a private X server, one desktop
// window titled with the product and version, waiting at the start page;
// closing the start page ends the program with status 0 and, in a sanitized
// build, without leaks. The X client libraries are opened at run time, so
// the test programs link no X library. The window carries the application's
// icon.
#include "support/XvfbDisplay.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/Resources.h"
#include "platform/os/TestHarness.h"
#include "support/SdlWithoutGl.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The leak suppressions every test program carries (support/lsan); the
// designer started here is handed the same list.
extern "C" const char* __lsan_default_suppressions();

namespace desktop_program_test {

constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(50);

std::filesystem::path WriteLeakSuppressions(const tavrotest::TempDir& folder)
{
    const std::filesystem::path suppressions = folder / "leak-suppressions";
    std::ofstream(suppressions) << __lsan_default_suppressions();
    return suppressions;
}

class XClient {
public:
    explicit XClient(const std::string& display)
    {
        library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        testLibrary_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library_ || !testLibrary_)
            return;
        load(library_, openDisplay_, "XOpenDisplay");
        load(library_, queryTree_, "XQueryTree");
        load(library_, fetchName_, "XFetchName");
        load(library_, free_, "XFree");
        load(library_, closeDisplay_, "XCloseDisplay");
        load(library_, keysymToKeycode_, "XKeysymToKeycode");
        load(library_, flush_, "XFlush");
        load(library_, internAtom_, "XInternAtom");
        load(library_, getProperty_, "XGetWindowProperty");
        load(library_, getImage_, "XGetImage");
        load(testLibrary_, fakeMotion_, "XTestFakeMotionEvent");
        load(testLibrary_, fakeKey_, "XTestFakeKeyEvent");
        if (openDisplay_ && keysymToKeycode_ && flush_ && fakeMotion_ && fakeKey_)
            display_ = openDisplay_(display.c_str());
    }
    ~XClient()
    {
        if (display_)
            closeDisplay_(display_);
        if (testLibrary_)
            dlclose(testLibrary_);
        if (library_)
            dlclose(library_);
    }
    bool Ok() const { return display_ != nullptr; }

    // A key pressed and released as the user types it, with the pointer
    // over the screen's centre so that the window under it has the keys.
    void PressKey(KeySym key, int centreX, int centreY)
    {
        fakeMotion_(display_, -1, centreX, centreY, CurrentTime);
        const KeyCode code = keysymToKeycode_(display_, key);
        fakeKey_(display_, code, True, CurrentTime);
        fakeKey_(display_, code, False, CurrentTime);
        flush_(display_);
    }

    // The windows below the root whose name is exactly the title.
    std::vector<Window> FindByName(const std::string& title)
    {
        std::vector<Window> found;
        Walk(DefaultRootWindow(display_), title, found);
        return found;
    }

    // A property of 32-bit items (held in longs, as Xlib returns them).
    std::vector<unsigned long> Property(Window window, const char* name)
    {
        std::vector<unsigned long> items;
        if (!internAtom_ || !getProperty_)
            return items;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const Atom atom = internAtom_(display_, name, False);
        if (getProperty_(display_, window, atom, 0, LONG_MAX / 4, False, AnyPropertyType, &type, &format, &count,
                         &left, &data) == Success && data) {
            if (format == 32)
                items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
            free_(data);
        }
        return items;
    }

    // The colour the screen shows at a point (RGB), or nothing when it
    // cannot be read.
    std::optional<unsigned long> ScreenPixel(int x, int y)
    {
        if (!getImage_)
            return std::nullopt;
        XImage* image = getImage_(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

private:
    template <class F>
    static void load(void* library, F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(library, name));
    }
    void Walk(Window window, const std::string& title, std::vector<Window>& found)
    {
        char* name = nullptr;
        if (fetchName_(display_, window, &name) && name) {
            if (title == name)
                found.push_back(window);
            free_(name);
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!queryTree_(display_, window, &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i)
            Walk(children[i], title, found);
        if (children)
            free_(children);
    }

    void* library_ = nullptr;
    void* testLibrary_ = nullptr;
    Display* display_ = nullptr;
    Display* (*openDisplay_)(const char*) = nullptr;
    Status (*queryTree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*fetchName_)(Display*, Window, char**) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*closeDisplay_)(Display*) = nullptr;
    KeyCode (*keysymToKeycode_)(Display*, KeySym) = nullptr;
    int (*flush_)(Display*) = nullptr;
    Atom (*internAtom_)(Display*, const char*, Bool) = nullptr;
    int (*getProperty_)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                        unsigned char**) = nullptr;
    XImage* (*getImage_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*fakeMotion_)(Display*, int, int, int, unsigned long) = nullptr;
    int (*fakeKey_)(Display*, unsigned, Bool, unsigned long) = nullptr;
};

// Waits for the program to end, keeping what it writes; the exit status, or
// nothing when it is still running at the limit.
std::optional<int> WaitWhileReading(pid_t pid, int outputFd, std::string& output)
{
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < until) {
        pollfd readable{outputFd, POLLIN, 0};
        if (poll(&readable, 1, int(kPollStep.count())) > 0) {
            char buffer[4096];
            const ssize_t got = read(outputFd, buffer, sizeof buffer);
            if (got > 0)
                output.append(buffer, std::size_t(got));
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
    }
    return std::nullopt;
}

// The test program sits in tests/ of the build tree, the designer at its top.
std::filesystem::path DesignerProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrosoft";
}

// The designer started on a private X server of its own; without Xvfb the
// test fails under CI and is skipped elsewhere.
class DesktopProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (!tavrotest::XvfbDisplay::Installed()) {
            if (std::getenv("CI"))
                FAIL() << "Xvfb is not installed";
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(std::filesystem::exists(program_)) << program_;
        display_.emplace();
        ASSERT_TRUE(display_->Started());
    }

    // What every run here is started with; a test adds its own.
    std::vector<std::string> Environment() const
    {
        return {"DISPLAY=" + display_->Name(), "TAVRO_VIDEO=sdl", "TAVRO_DATA_DIR=" + data_.Path().string(),
                "TAVRO_PROGRAM_DIR=" + program_.parent_path().string()};
    }

    const std::filesystem::path program_ = DesignerProgram();
    std::optional<tavrotest::XvfbDisplay> display_;
    tavrotest::TempDir data_;
};

TEST_F(DesktopProgram, OneWindowTitledWithTheVersionWaitsAtTheStartPageAndEndsCleanly)
{
    // Leak checking stays as the test run has it.
    os::SpawnOptions options;
    options.environment = Environment();
    options.environment.push_back("LSAN_OPTIONS=suppressions=" + WriteLeakSuppressions(data_).string());
    for (const std::string& entry : tavrotest::SdlWithoutGl::Environment())
        options.environment.push_back(entry);
    options.captureStdout = true;
    options.mergeStderr = true;
    auto process = os::SpawnProcess({program_.string()}, options);
    ASSERT_TRUE(process);

    XClient x(display_->Name());
    ASSERT_TRUE(x.Ok());
    std::vector<Window> windows;
    auto until = std::chrono::steady_clock::now() + kStartLimit;
    while ((windows = x.FindByName("TAVROSoft 2.012")).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kPollStep);
    ASSERT_EQ(windows.size(), 1u);
    // It carries the application's icon (width, height, then ARGB pixels) for
    // the title bar and the task list, set once the first frame is shown.
    std::vector<unsigned long> icon;
    while ((icon = x.Property(windows[0], "_NET_WM_ICON")).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kPollStep);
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
    int status = 0;
    EXPECT_EQ(waitpid(process->pid, &status, WNOHANG), 0);
    x.PressKey(XK_Escape, 512, 384);
    std::string output;
    const std::optional<int> ended = WaitWhileReading(process->pid, process->stdoutFd, output);
    close(process->stdoutFd);
    if (!ended) {
        kill(process->pid, SIGKILL);
        waitpid(process->pid, &status, 0);
        FAIL() << "the designer did not end after its start page closed\n" << output;
    }
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << output;
}

// What a desktop sends at log-out and shutdown ends the designer at its
// start page at once, without a question.
TEST_F(DesktopProgram, EndsPromptlyOnSigtermAtTheStartPage)
{
    os::SpawnOptions options;
    options.environment = Environment();
    // The leak check at exit takes seconds of its own; the test above makes it.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (const std::string& entry : tavrotest::SdlWithoutGl::Environment())
        options.environment.push_back(entry);
    options.captureStdout = true;
    options.mergeStderr = true;
    auto process = os::SpawnProcess({program_.string()}, options);
    ASSERT_TRUE(process);
    XClient x(display_->Name());
    ASSERT_TRUE(x.Ok());
    auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (x.FindByName("TAVROSoft 2.012").empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kPollStep);
    ASSERT_EQ(x.FindByName("TAVROSoft 2.012").size(), 1u);

    const auto sent = std::chrono::steady_clock::now();
    kill(process->pid, SIGTERM);
    std::string output;
    const std::optional<int> ended = WaitWhileReading(process->pid, process->stdoutFd, output);
    close(process->stdoutFd);
    if (!ended) {
        kill(process->pid, SIGKILL);
        waitpid(process->pid, nullptr, 0);
        FAIL() << "the designer did not end on SIGTERM\n" << output;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2)) << output;
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << output;
}

// Drawn through OpenGL, as on most desktops: the renderer is made on a
// thread of its own while the first frame is laid out, and the thread that
// draws must then be able to draw with it.
TEST_F(DesktopProgram, DrawnThroughOpenGlTheStartPageShows)
{
    os::SpawnOptions options;
    options.environment = Environment();
    // Mesa's driver is unloaded at the end with blocks it kept, which no
    // narrow suppression names (see SdlWithoutGl); this run is ended by kill.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.silenceStderr = true;
    auto process = os::SpawnProcess({program_.string()}, options);
    ASSERT_TRUE(process);
    XClient x(display_->Name());
    ASSERT_TRUE(x.Ok());
    // The start-up box is centred on the 1024 x 768 screen over the main
    // window's grey.
    constexpr unsigned long kBoxWhite = 0xFFFFFF;
    constexpr unsigned long kWindowGrey = 0xF0F0F0;
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < until) {
        shown = x.ScreenPixel(512, 384) == kBoxWhite && x.ScreenPixel(20, 400) == kWindowGrey;
        if (!shown)
            std::this_thread::sleep_for(kPollStep);
    }
    EXPECT_TRUE(shown) << "the screen shows " << std::hex << x.ScreenPixel(512, 384).value_or(0) << " and "
                       << x.ScreenPixel(20, 400).value_or(0);
    // The title the first frame gave it, while the renderer was still made.
    EXPECT_EQ(x.FindByName("TAVROSoft 2.012").size(), 1u);
    kill(process->pid, SIGKILL);
    waitpid(process->pid, nullptr, 0);
}

TEST(DesktopProgramWithoutDisplay, TheDesignerSaysSoAndEnds)
{
    const std::filesystem::path program = DesignerProgram();
    tavrotest::TempDir data;
    // Fonts are read while the display opens, so fontconfig's own leaks
    // are there to suppress as in every run.
    os::SpawnOptions options;
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "TAVRO_VIDEO=sdl", "TAVRO_DATA_DIR=" + data.Path().string(),
                           "LSAN_OPTIONS=suppressions=" + WriteLeakSuppressions(data).string()};
    options.silenceStderr = true;
    auto process = os::SpawnProcess({program.string()}, options);
    ASSERT_TRUE(process);
    EXPECT_EQ(os::WaitForProcess(process->pid), 1);
    // The start-up never ran: no data folders were made.
    EXPECT_FALSE(std::filesystem::exists(data / "data"));
}

}
