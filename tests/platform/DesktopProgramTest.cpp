// The designer as a new user starts it: on a private X server, one desktop
// window titled with the product and version, whose close box ends the
// program with status 0. The X client library is opened at run time, so the
// test programs link no X library.
#include "support/XvfbDisplay.h"
#include "platform/os/ProcessSpawn.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(50);

class XClient {
public:
    explicit XClient(const std::string& display)
    {
        library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return;
        load(openDisplay_, "XOpenDisplay");
        load(queryTree_, "XQueryTree");
        load(fetchName_, "XFetchName");
        load(free_, "XFree");
        load(closeDisplay_, "XCloseDisplay");
        if (openDisplay_)
            display_ = openDisplay_(display.c_str());
    }
    ~XClient()
    {
        if (display_)
            closeDisplay_(display_);
        if (library_)
            dlclose(library_);
    }
    bool Ok() const { return display_ != nullptr; }

    // The windows below the root whose name is exactly the title.
    std::vector<Window> FindByName(const std::string& title)
    {
        std::vector<Window> found;
        Walk(DefaultRootWindow(display_), title, found);
        return found;
    }

private:
    template <class F>
    void load(F& function, const char* name)
    {
        function = reinterpret_cast<F>(dlsym(library_, name));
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
    Display* display_ = nullptr;
    Display* (*openDisplay_)(const char*) = nullptr;
    Status (*queryTree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    Status (*fetchName_)(Display*, Window, char**) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*closeDisplay_)(Display*) = nullptr;
};

}

TEST(DesktopProgram, OneWindowTitledWithTheVersionWaitsAtTheStartPage)
{
    if (!tavrotest::XvfbDisplay::Installed()) {
        if (std::getenv("CI"))
            FAIL() << "Xvfb is not installed";
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // The test program sits in tests/ of the build tree, the designer at its top.
    std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrosoft";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    tavrotest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());
    tavrotest::TempDir data;

    // The desktop session library that SDL opens keeps its connection's
    // blocks past exit; leaks of the program's own code are the business of
    // the in-process tests.
    os::SpawnOptions options;
    options.environment = {"DISPLAY=" + display.Name(), "TAVRO_VIDEO=sdl", "TAVRO_DATA_DIR=" + data.Path().string(),
                           "TAVRO_PROGRAM_DIR=" + program.parent_path().string(), "ASAN_OPTIONS=detect_leaks=0"};
    auto process = os::SpawnProcess({program.string()}, options);
    ASSERT_TRUE(process);

    XClient x(display.Name());
    ASSERT_TRUE(x.Ok());
    std::vector<Window> windows;
    auto until = std::chrono::steady_clock::now() + kStartLimit;
    while ((windows = x.FindByName("TAVROSoft 2.012")).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kPollStep);
    ASSERT_EQ(windows.size(), 1u);

    // The start page waits for the user; the program is ended by its id.
    int status = 0;
    EXPECT_EQ(waitpid(process->pid, &status, WNOHANG), 0);
    kill(process->pid, SIGKILL);
    waitpid(process->pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(DesktopProgram, WithoutADisplayTheDesignerSaysSoAndEnds)
{
    std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrosoft";
    tavrotest::TempDir data;
    os::SpawnOptions options;
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "TAVRO_VIDEO=sdl", "TAVRO_DATA_DIR=" + data.Path().string()};
    options.silenceStderr = true;
    auto process = os::SpawnProcess({program.string()}, options);
    ASSERT_TRUE(process);
    EXPECT_EQ(os::WaitForProcess(process->pid), 1);
    // The start-up never ran: no data folders were made.
    EXPECT_FALSE(std::filesystem::exists(data / "data"));
}
