/*
 * Drives and watches an X screen from outside the program under test. Reading goes through one
 * Xlib connection, using functions looked up in a library opened at run time. Input goes through
 * xdotool, one process per step and each waited for, so the steps of a gesture stay in order. If
 * the library, a symbol needed for reading or the connection is missing, the display stays null;
 * the calls that use it do not check, so Ok() must hold before them.
 */
#include "support/XDesktop.h"

#include "platform/os/ProcessSpawn.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <thread>

namespace tavrotest {

namespace {

constexpr auto kSettleStep = std::chrono::milliseconds(250);
// A loaded machine may pause the program for a while between two inputs'
// answers: the screen counts as settled once unchanged for a second.
constexpr int kSettledSteps = 4;
constexpr auto kPollStep = std::chrono::milliseconds(50);
// Between the press and the release of a click, and between the steps of
// a drag, so the program sees each as the user makes it.
constexpr const char* kClickDelayMs = "60";

// The sizes are compared first, so the loop never asks b for a pixel outside it. It stops at the
// first difference; only equal pictures cost a full scan.
bool SamePicture(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// An Xlib error handler is one per process and gets no object of ours, so the handler it replaced
// is kept here, shared by every XDesktop.
XErrorHandler previousHandler = nullptr;

// The windows looked at belong to another program, which may close one
// between two requests about it: that is no failure of the looking, and
// Xlib's own handler would end the test program.
int IgnoreGoneWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}

XDesktop::XDesktop(std::string display) : name_(std::move(display))
{
    library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library_)
        return;
    Load(openDisplay_, "XOpenDisplay");
    Load(closeDisplay_, "XCloseDisplay");
    Load(getImage_, "XGetImage");
    Load(queryTree_, "XQueryTree");
    Load(fetchName_, "XFetchName");
    Load(free_, "XFree");
    Load(sync_, "XSync");
    Load(internAtom_, "XInternAtom");
    Load(getProperty_, "XGetWindowProperty");
    Load(queryPointer_, "XQueryPointer");
    Load(setErrorHandler_, "XSetErrorHandler");
    Load(createGc_, "XCreateGC");
    Load(setForeground_, "XSetForeground");
    Load(fillRectangle_, "XFillRectangle");
    Load(freeGc_, "XFreeGC");
    if (setErrorHandler_) {
        // XSetErrorHandler returns the handler it replaces. For a second XDesktop that is
        // IgnoreGoneWindows itself; storing it would make the handler call itself without end on
        // any error but BadWindow.
        const auto before = reinterpret_cast<XErrorHandler>(setErrorHandler_(reinterpret_cast<void*>(&IgnoreGoneWindows)));
        if (before != &IgnoreGoneWindows)
            previousHandler = before;
    }
    // The drawing calls and the error handler setter are not asked for here, so Ok() says nothing
    // about them.
    if (openDisplay_ && closeDisplay_ && getImage_ && queryTree_ && fetchName_ && free_ && sync_ && internAtom_
        && getProperty_ && queryPointer_)
        display_ = openDisplay_(name_.c_str());
}

XDesktop::~XDesktop()
{
    // The connection is closed before the library is unloaded, as closeDisplay_ points into it.
    if (display_)
        closeDisplay_(display_);
    if (library_)
        dlclose(library_);
}

template <class F>
void XDesktop::Load(F& function, const char* name)
{
    // dlsym gives null for a name it does not find, which the constructor tests for. The cast
    // takes its type from the member passed in, so a wrong signature in the header goes unnoticed
    // by the compiler.
    function = reinterpret_cast<F>(dlsym(library_, name));
}

bool XDesktop::XdotoolInstalled()
{
    return access("/usr/bin/xdotool", X_OK) == 0;
}

gfx::Bitmap XDesktop::Capture()
{
    auto* display = static_cast<Display*>(display_);
    sync_(display, False);
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    auto* image = static_cast<XImage*>(getImage_(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap));
    gfx::Bitmap picture(width, height);
    // Without an image the caller still gets a picture of the screen's size, with nothing of the
    // screen in it.
    if (!image)
        return picture;
    for (int y = 0; y < height; ++y) {
        // Rows lie bytes_per_line apart, which may include padding. Each pixel is read as a 32-bit
        // word, so the screen must have that layout. The top byte is replaced to make the pixel
        // opaque: 0x00336699 becomes 0xFF336699.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line);
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, 0xFF000000u | (row[x] & 0xFFFFFFu));
    }
    // Xlib's XDestroyImage is a macro for this call through the image's own table, so it needs no
    // symbol from the library. It frees the pixels too.
    image->f.destroy_image(image);
    return picture;
}

void XDesktop::Fill(unsigned long window, int x, int y, int width, int height, std::uint32_t rgb)
{
    void* gc = createGc_(display_, window, 0, nullptr);
    setForeground_(display_, gc, rgb & 0xFFFFFFu);
    fillRectangle_(display_, window, gc, x, y, unsigned(width), unsigned(height));
    freeGc_(display_, gc);
    // Waits until the server has handled the drawing, so a capture made next cannot come before
    // it.
    sync_(display_, False);
}

gfx::Bitmap XDesktop::CaptureSettled(std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    gfx::Bitmap last = Capture();
    int same = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kSettleStep);
        gfx::Bitmap now = Capture();
        // One difference starts the count again, so even a still screen takes four equal
        // comparisons, 4 x 250 ms. The limit is looked at only between steps; a limit of zero
        // gives the first picture.
        same = SamePicture(now, last) ? same + 1 : 0;
        last = std::move(now);
        if (same == kSettledSteps)
            return last;
    }
    return last;
}

gfx::Bitmap XDesktop::CaptureChange(const gfx::Bitmap& before, std::chrono::milliseconds limit)
{
    // The result of the wait is not used: if nothing changes within the limit, the picture
    // returned equals the one given. That one must be taken before the input is sent, or a quick
    // answer is already in it.
    WaitUntil([&] { return !SamePicture(Capture(), before); }, limit);
    return CaptureSettled();
}

std::vector<unsigned long> XDesktop::WindowsTitled(const std::string& title)
{
    auto* display = static_cast<Display*>(display_);
    std::vector<unsigned long> found;
    std::vector<Window> pending{DefaultRootWindow(display)};
    // Walks the whole window tree with a stack of its own. XQueryTree lists children from bottom
    // to top and the last is taken first, so of two siblings the upper one is found first.
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        char* name = nullptr;
        if (fetchName_(display, window, &name) && name) {
            if (title == name)
                found.push_back(window);
            free_(name);
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window closed since its parent was asked fails here and is skipped with its children.
        if (!queryTree_(display, window, &root, &parent, &children, &count))
            continue;
        pending.insert(pending.end(), children, children + count);
        if (children)
            free_(children);
    }
    return found;
}

std::vector<unsigned long> XDesktop::Property32(unsigned long window, const std::string& name)
{
    auto* display = static_cast<Display*>(display_);
    std::vector<unsigned long> items;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom atom = internAtom_(display, name.c_str(), False);
    // The length counts 32-bit units and is large enough to take the property in one read. A
    // property the window lacks comes back with format 0, so the list stays empty.
    if (getProperty_(display, window, atom, 0, LONG_MAX / 4, False, AnyPropertyType, &type, &format, &count, &left,
                     &data) == Success
        && data) {
        if (format == 32)
            items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
        free_(data);
    }
    return items;
}

bool XDesktop::WaitUntil(const std::function<bool()>& test, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    // The test runs before the clock is looked at, so it runs at least once even with a zero
    // limit, and once more after the last sleep.
    while (!test()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

bool XDesktop::Xdo(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    os::SpawnOptions options;
    options.environment = {"DISPLAY=" + name_};
    auto process = os::SpawnProcess(argv, options);
    if (!process)
        return false;
    int status = 0;
    // Waiting here keeps the inputs in order and reaps the process. Only a normal exit with code 0
    // counts as success.
    waitpid(process->pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool XDesktop::PointerAt(int x, int y)
{
    auto* display = static_cast<Display*>(display_);
    Window root = 0;
    Window child = 0;
    int rootX = -1;
    int rootY = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    return queryPointer_(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask)
           && rootX == x && rootY == y;
}

void XDesktop::MoveTo(int x, int y)
{
    // xdotool's --sync waits for the pointer to move, which it never does
    // when it is there already; a hand resting on the spot still stirs it a
    // pixel, and the program sees that motion as it would a person's.
    if (PointerAt(x, y))
        Xdo({"mousemove", "--sync", std::to_string(x + 1), std::to_string(y)});
    Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void XDesktop::Click(int x, int y, int button)
{
    MoveTo(x, y);
    Xdo({"mousedown", std::to_string(button)});
    // The same 60 ms as kClickDelayMs, since xdotool's sleep takes seconds.
    Xdo({"sleep", "0.06"});
    Xdo({"mouseup", std::to_string(button)});
}

void XDesktop::DoubleClick(int x, int y)
{
    MoveTo(x, y);
    Xdo({"click", "--repeat", "2", "--delay", kClickDelayMs, "1"});
}

void XDesktop::Drag(int fromX, int fromY, int toX, int toY)
{
    MoveTo(fromX, fromY);
    Xdo({"mousedown", "1"});
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        Xdo({"sleep", "0.03"});
        // Multiplying before dividing makes the last step land exactly on the target: a distance
        // of 10 gives offsets 1, 3, 5, 6, 8, 10. In a very short drag a step may not move the
        // pointer, and MoveTo then stirs it.
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    }
    Xdo({"mouseup", "1"});
}

void XDesktop::Key(const std::string& keys)
{
    Xdo({"key", "--delay", kClickDelayMs, keys});
}

void XDesktop::Type(const std::string& utf8)
{
    // A character the keyboard map lacks is typed through a key xdotool
    // binds to it and unbinds after the delay; a program busy for longer
    // reads the key unbound and the character is lost. Such characters go
    // one at a time with a delay a loaded machine still meets.
    std::string ascii;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ascii.push_back(utf8[i++]);
            continue;
        }
        // Plain characters gathered so far go first, to keep the order: "ab文c" is sent as "ab",
        // "文", "c".
        if (!ascii.empty())
            Xdo({"type", "--delay", "80", std::exchange(ascii, {})});
        // The lead byte alone gives the length, so the text must be valid UTF-8: 文 starts with
        // 0xE6 and takes 3 bytes.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        Xdo({"type", "--delay", "1000", utf8.substr(i, length)});
        i += length;
    }
    if (!ascii.empty())
        Xdo({"type", "--delay", "80", ascii});
}

}
