#pragma once
// A private X desktop as a user meets it: the screen read back as a
// picture, the windows found by title, and every input sent as real X
// events through xdotool. The X client library is opened at run time, so
// the test programs link no X library.
#include "platform/gfx/Bitmap.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrotest {

class XDesktop {
public:
    // display: ":N" of a running X server.
    explicit XDesktop(std::string display);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Ok() const { return display_ != nullptr; }
    static bool XdotoolInstalled();

    // The whole screen, opaque.
    gfx::Bitmap Capture();
    // Waits until two pictures taken a step apart are the same and gives
    // the last; the last one taken when the time runs out.
    gfx::Bitmap CaptureSettled(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits until the screen differs from the picture, then until it
    // settles: the answer to an input, however long the program takes.
    gfx::Bitmap CaptureChange(const gfx::Bitmap& before, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Whether a window with exactly this title exists.
    bool HasWindowTitled(const std::string& title) { return !WindowsTitled(title).empty(); }
    // The windows with exactly this title.
    std::vector<unsigned long> WindowsTitled(const std::string& title);
    // A property of 32-bit items of a window (held in longs, as Xlib
    // returns them); empty when it has none.
    std::vector<unsigned long> Property32(unsigned long window, const std::string& name);
    // Polls until the test holds or the time runs out; false then.
    static bool WaitUntil(const std::function<bool()>& test, std::chrono::milliseconds limit);

    // Paints a rectangle of a window (window coordinates) from outside, as
    // another program may: what the window's own next frames leave of it
    // shows what they put on the screen.
    void Fill(unsigned long window, int x, int y, int width, int height, std::uint32_t rgb);

    // Input, as X events.
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    void Drag(int fromX, int fromY, int toX, int toY);
    void Key(const std::string& keys);
    void Type(const std::string& utf8);
    void MoveTo(int x, int y);

private:
    // Whether the pointer is at this screen point now.
    bool PointerAt(int x, int y);
    bool Xdo(const std::vector<std::string>& args);
    template <class F>
    void Load(F& function, const char* name);

    std::string name_;
    void* library_ = nullptr;
    void* display_ = nullptr;
    // The few Xlib calls used, looked up at run time.
    void* (*openDisplay_)(const char*) = nullptr;
    int (*closeDisplay_)(void*) = nullptr;
    void* (*getImage_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*queryTree_)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
    int (*fetchName_)(void*, unsigned long, char**) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    int (*queryPointer_)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*, unsigned*) = nullptr;
    unsigned long (*internAtom_)(void*, const char*, int) = nullptr;
    // XSetErrorHandler, on handlers of the form int(Display*, XErrorEvent*).
    void* (*setErrorHandler_)(void*) = nullptr;
    void* (*createGc_)(void*, unsigned long, unsigned long, void*) = nullptr;
    int (*setForeground_)(void*, void*, unsigned long) = nullptr;
    int (*fillRectangle_)(void*, unsigned long, void*, int, int, unsigned, unsigned) = nullptr;
    int (*freeGc_)(void*, void*) = nullptr;
    int (*getProperty_)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                        unsigned long*, unsigned long*, unsigned char**) = nullptr;
};

}
