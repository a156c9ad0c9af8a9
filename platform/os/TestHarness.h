#pragma once
// Drives real windows the way a user would, for the UI tests of every layer:
// installs a fresh headless window system with a virtual clock, finds
// controls by id or caption, clicks, drags and types, acts inside nested
// modal loops, and answers questions about focus, capture, cursor, caret,
// invalidation and the pixels on the screen.
#include "platform/os/HeadlessDriver.h"
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace os {

class TestHarness {
public:
    explicit TestHarness(SIZE screen = {1600, 900});
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    WindowSystem& System() const { return WindowSystem::Instance(); }
    HeadlessDriver& Driver() const;

    // Finding windows: a control id anywhere under parent, or a path of
    // window texts from a top-level window down ("设置/确定").
    HWND FindById(HWND parent, int id) const;
    HWND FindByCaption(const std::wstring& path) const;

    // Mouse. Points without a window are screen points; with a window they
    // are client points, the client centre when left out.
    void MoveTo(POINT screen);
    void MoveTo(HWND hwnd, std::optional<POINT> client = std::nullopt);
    void Press(POINT screen, MouseButton button = MouseButton::Left);
    void Release(POINT screen, MouseButton button = MouseButton::Left);
    void ClickAt(POINT screen, MouseButton button = MouseButton::Left);
    void Click(HWND hwnd, std::optional<POINT> client = std::nullopt, MouseButton button = MouseButton::Left);
    void DoubleClick(HWND hwnd, std::optional<POINT> client = std::nullopt);
    void Drag(POINT fromScreen, POINT toScreen, int steps = 4);
    void Wheel(HWND hwnd, int delta);

    // Keyboard: to the focus window, as the user types.
    void KeyDown(int vk, wchar_t character = 0);
    void KeyUp(int vk);
    void PressKey(int vk, wchar_t character = 0);
    // A key pressed and released with a modifier held round it, all four
    // arriving before the program reads the first, as a quick hand on a
    // busy machine delivers them.
    void PressChord(int modifier, int vk);
    void Type(const std::wstring& text);
    void TypeInto(HWND hwnd, const std::wstring& text);

    // Runs everything pending; moves the virtual clock.
    void Pump();
    void Advance(std::uint64_t ms);

    // Steps run one at a time, in order, whenever a loop (a modal dialog, a
    // move loop) waits with nothing to do. A step with a ready test waits
    // (and lets the clock move on to the next timer) until the test holds.
    void WhenIdle(std::function<void()> step, std::function<bool()> ready = {});
    // A step for when the window at that caption path is shown.
    void WhenShown(const std::wstring& captionPath, std::function<void(HWND)> step);
    std::size_t PendingSteps() const { return steps_.size(); }

    // Queries
    HWND Focus() const { return GetFocus(); }
    HWND Capture() const { return GetCapture(); }
    HWND Active() const { return GetActiveWindow(); }
    HCURSOR Cursor() const { return GetCursor(); }
    HWND CaretWindow() const { return System().CaretWindow(); }
    POINT CaretPos() const { return System().CaretPos(); }
    bool CaretVisible() const { return System().CaretVisible(); }
    std::optional<RECT> InvalidRect(HWND hwnd) const { return System().InvalidBounds(hwnd); }
    std::uint64_t InvalidateCalls(HWND hwnd) const { return System().InvalidateCount(hwnd); }
    POINT ScreenPoint(HWND hwnd, std::optional<POINT> client = std::nullopt) const;

    // Pixels as 0xAARRGGBB (premultiplied, as stored).
    std::uint32_t ScreenPixel(int x, int y) const;
    std::uint32_t WindowPixel(HWND hwnd, int x, int y) const;
    bool SaveScreenPng(const std::filesystem::path& path) const;
    bool SaveWindowPng(HWND hwnd, const std::filesystem::path& path) const;

private:
    void Inject(InputEvent event);
    // A key pressed and released, without pumping.
    void InjectKeyStroke(int vk, wchar_t character);

    struct Step {
        std::function<void()> run;
        std::function<bool()> ready;
    };
    std::deque<Step> steps_;
};

// A pixel of an ARGB32 surface as 0xAARRGGBB.
std::uint32_t SurfacePixel(cairo_surface_t* surface, int x, int y);

}
