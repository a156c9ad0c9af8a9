#pragma once
// A private X server with its root painted one colour that no program
// paints, and a connection that reads its pixels and clicks on it as a
// mouse does: the desktop benchmarks start programs on it and watch what
// they show. Included after the program's headers: Xlib's macros clash
// with names in them.
#include "support/XvfbDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

class WatchedScreen {
public:
    using Clock = std::chrono::steady_clock;

    // The root's colour while no program shows a window.
    static constexpr unsigned long kRootColour = 0x123456;
    static constexpr std::chrono::seconds kFrameTimeout{60};
    static constexpr unsigned kLeftButton = 1;

    WatchedScreen(int width, int height) : display_(width, height)
    {
        if (!display_.Started())
            return;
        connection_ = XOpenDisplay(display_.Name().c_str());
        if (!connection_)
            return;
        const Window root = DefaultRootWindow(connection_);
        XSetWindowBackground(connection_, root, kRootColour);
        XClearWindow(connection_, root);
        XSync(connection_, False);
        width_ = DisplayWidth(connection_, DefaultScreen(connection_));
        height_ = DisplayHeight(connection_, DefaultScreen(connection_));
    }
    ~WatchedScreen()
    {
        if (connection_)
            XCloseDisplay(connection_);
    }
    WatchedScreen(const WatchedScreen&) = delete;
    WatchedScreen& operator=(const WatchedScreen&) = delete;

    bool Ready() const { return connection_ != nullptr; }
    const std::string& Name() const { return display_.Name(); }

    int Width() const { return width_; }
    int Height() const { return height_; }

    unsigned long Pixel(int x, int y) const
    {
        XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return kRootColour;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Until the pixel is of the colour (or, with shows false, of another).
    std::optional<Clock::time_point> WaitForPixel(int x, int y, unsigned long colour, bool shows) const
    {
        const Clock::time_point limit = Clock::now() + kFrameTimeout;
        while (Clock::now() < limit) {
            if ((Pixel(x, y) == colour) == shows)
                return Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }
    // Until the middle of the screen shows something else than the root.
    std::optional<Clock::time_point> WaitForFrame() const
    {
        return WaitForPixel(width_ / 2, height_ / 2, kRootColour, false);
    }
    // Until no window covers the middle of the screen any more.
    void WaitForRoot() const { WaitForPixel(width_ / 2, height_ / 2, kRootColour, true); }

    // A left click as the X server gets it from a mouse.
    void Click(int x, int y) const
    {
        XTestFakeMotionEvent(connection_, DefaultScreen(connection_), x, y, CurrentTime);
        XTestFakeButtonEvent(connection_, kLeftButton, True, CurrentTime);
        XTestFakeButtonEvent(connection_, kLeftButton, False, CurrentTime);
        XFlush(connection_);
    }
    // Two clicks as quick as a person's double-click.
    void DoubleClick(int x, int y) const
    {
        Click(x, y);
        std::this_thread::sleep_for(kDoubleClickGap);
        Click(x, y);
    }

    // The mouse, a button or a key as the X server gets them from a device.
    void MoveTo(int x, int y) const
    {
        XTestFakeMotionEvent(connection_, DefaultScreen(connection_), x, y, CurrentTime);
        XFlush(connection_);
    }
    void Button(unsigned button, bool down) const
    {
        XTestFakeButtonEvent(connection_, button, down ? True : False, CurrentTime);
        XFlush(connection_);
    }
    void Key(KeySym key) const
    {
        const KeyCode code = XKeysymToKeycode(connection_, key);
        XTestFakeKeyEvent(connection_, code, True, CurrentTime);
        XTestFakeKeyEvent(connection_, code, False, CurrentTime);
        XFlush(connection_);
    }
    // The biggest window shown on the root: a program's desktop window.
    Window LargestWindow() const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window largest = 0;
        long largestArea = 0;
        if (!XQueryTree(connection_, DefaultRootWindow(connection_), &rootReturn, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable
                && long(attributes.width) * attributes.height > largestArea) {
                largest = children[i];
                largestArea = long(attributes.width) * attributes.height;
            }
        }
        XFree(children);
        return largest;
    }

private:
    static constexpr std::chrono::milliseconds kDoubleClickGap{60};

    tavrotest::XvfbDisplay display_;
    Display* connection_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
