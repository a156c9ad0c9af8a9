/*
 * Installs a headless window system and plays a user against it. Input helpers build events, queue
 * them through Inject and then pump, so pending messages are handled before the helper returns.
 * Steps queued with WhenIdle run from the idle hook, which is how a test acts while a modal loop
 * keeps its own code waiting. The destructor unhooks the steps, destroys the remaining top-level
 * windows and removes the window system.
 */
#include "platform/os/TestHarness.h"

#include "platform/os/LoopStuck.h"

namespace os {
namespace {

constexpr std::uint64_t kStuckLoopMs = 10000;

// Splits at each slash and keeps empty parts: "A/B" gives A and B, "A/" gives A and an empty text.
// A caption that contains a slash cannot be named this way.
std::vector<std::wstring> SplitPath(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t ch : path) {
        if (ch == L'/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    parts.push_back(part);
    return parts;
}

// Letters of either case share the capital's code, as virtual keys do, so 'q' gives 'Q' and the
// case travels in the event's character. Anything beyond basic letters, digits and space goes as
// VK_PACKET.
wchar_t VirtualKeyFor(wchar_t ch)
{
    if (ch >= L'a' && ch <= L'z')
        return wchar_t(ch - L'a' + L'A');
    if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L' ')
        return ch;
    return wchar_t(VK_PACKET);
}

InputEvent MouseEvent(InputKind kind, POINT screen, MouseButton button = MouseButton::Left)
{
    InputEvent e;
    e.kind = kind;
    e.pt = screen;
    e.button = button;
    return e;
}

InputEvent KeyEvent(InputKind kind, int vk, wchar_t character = 0)
{
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.character = character;
    return e;
}

}

TestHarness::TestHarness(SIZE screen)
{
    WindowSystem::Install(std::make_unique<HeadlessDriver>(screen));
    WindowSystem& ws = System();
    ws.testHooks_.idle = [this] {
        // Only the front step is tested, so one that is not ready holds back those behind it.
        if (steps_.empty() || (steps_.front().ready && !steps_.front().ready()))
            return false;
        // Taken off the queue before it runs: a step may enter a nested loop that idles again, and
        // would otherwise be started a second time.
        std::function<void()> step = std::move(steps_.front().run);
        steps_.pop_front();
        step();
        return true;
    };
    ws.testHooks_.stuckTimeoutMs = kStuckLoopMs;
    ws.testHooks_.onStuck = [] { throw LoopStuck("a message loop waited with nothing left to do"); };
}

TestHarness::~TestHarness()
{
    WindowSystem& ws = System();
    // The hooks go first, as the idle hook captures this and destroying windows still sends them
    // messages.
    ws.testHooks_ = {};
    // Walks a copy, so windows leaving the live list do not disturb the loop.
    for (HWND top : std::vector<HWND>(ws.TopLevels()))
        DestroyWindow(top);
    WindowSystem::Install(nullptr);
}

HeadlessDriver& TestHarness::Driver() const
{
    return static_cast<HeadlessDriver&>(System().Driver());
}

HWND TestHarness::FindById(HWND parent, int id) const
{
    // Depth first: an earlier child's descendants win over a later sibling with the same id. The
    // parent itself is not tested.
    for (HWND child : GetChildWindows(parent)) {
        if (GetDlgCtrlID(child) == id)
            return child;
        if (HWND inner = FindById(child, id))
            return inner;
    }
    return nullptr;
}

HWND TestHarness::FindByCaption(const std::wstring& path) const
{
    std::vector<std::wstring> parts = SplitPath(path);
    std::vector<HWND> level = System().TopLevels();
    HWND found = nullptr;
    for (const std::wstring& part : parts) {
        found = nullptr;
        // The first match at a level is final. With two windows of the same text, a path that
        // exists only under the second is not found.
        for (HWND h : level) {
            if (GetWindowText(h) == part) {
                found = h;
                break;
            }
        }
        if (!found)
            return nullptr;
        level = GetChildWindows(found);
    }
    return found;
}

POINT TestHarness::ScreenPoint(HWND hwnd, std::optional<POINT> client) const
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    POINT pt = client.value_or(POINT{rect.right / 2, rect.bottom / 2});
    ClientToScreen(hwnd, &pt);
    return pt;
}

void TestHarness::Inject(InputEvent event)
{
    System().Inject(std::move(event));
}

void TestHarness::InjectKeyStroke(int vk, wchar_t character)
{
    Inject(KeyEvent(InputKind::KeyDown, vk, character));
    Inject(KeyEvent(InputKind::KeyUp, vk));
}

void TestHarness::MoveTo(POINT screen)
{
    Inject(MouseEvent(InputKind::MouseMove, screen));
    Pump();
}

void TestHarness::MoveTo(HWND hwnd, std::optional<POINT> client)
{
    MoveTo(ScreenPoint(hwnd, client));
}

void TestHarness::Press(POINT screen, MouseButton button)
{
    Inject(MouseEvent(InputKind::MouseDown, screen, button));
    Pump();
}

void TestHarness::Release(POINT screen, MouseButton button)
{
    Inject(MouseEvent(InputKind::MouseUp, screen, button));
    Pump();
}

void TestHarness::ClickAt(POINT screen, MouseButton button)
{
    Inject(MouseEvent(InputKind::MouseMove, screen));
    Inject(MouseEvent(InputKind::MouseDown, screen, button));
    Inject(MouseEvent(InputKind::MouseUp, screen, button));
    Pump();
}

void TestHarness::Click(HWND hwnd, std::optional<POINT> client, MouseButton button)
{
    ClickAt(ScreenPoint(hwnd, client), button);
}

void TestHarness::DoubleClick(HWND hwnd, std::optional<POINT> client)
{
    // The point is worked out anew for the second click, so it follows a window that the first
    // click moved.
    Click(hwnd, client);
    Click(hwnd, client);
}

void TestHarness::Drag(POINT from, POINT to, int steps)
{
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.pt = from;
    Inject(e);
    e.kind = InputKind::MouseDown;
    Inject(e);
    for (int i = 1; i <= steps; ++i) {
        e.kind = InputKind::MouseMove;
        // Multiplying before dividing makes the last move land exactly on the target: from 10 to
        // 20 in 4 steps gives 12, 15, 17, 20. With 0 steps the release comes at the start point.
        e.pt = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        Inject(e);
    }
    e.kind = InputKind::MouseUp;
    Inject(e);
    Pump();
}

void TestHarness::Wheel(HWND hwnd, int delta)
{
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.pt = ScreenPoint(hwnd);
    Inject(e);
    e.kind = InputKind::Wheel;
    e.wheelDelta = delta;
    Inject(e);
    Pump();
}

void TestHarness::KeyDown(int vk, wchar_t character)
{
    Inject(KeyEvent(InputKind::KeyDown, vk, character));
    Pump();
}

void TestHarness::KeyUp(int vk)
{
    Inject(KeyEvent(InputKind::KeyUp, vk));
    Pump();
}

void TestHarness::PressKey(int vk, wchar_t character)
{
    InjectKeyStroke(vk, character);
    Pump();
}

void TestHarness::PressChord(int modifier, int vk)
{
    Inject(KeyEvent(InputKind::KeyDown, modifier));
    InjectKeyStroke(vk, 0);
    Inject(KeyEvent(InputKind::KeyUp, modifier));
    Pump();
}

void TestHarness::Type(const std::wstring& text)
{
    for (wchar_t ch : text)
        InjectKeyStroke(VirtualKeyFor(ch), ch);
    Pump();
}

void TestHarness::TypeInto(HWND hwnd, const std::wstring& text)
{
    SetFocus(hwnd);
    Type(text);
}

void TestHarness::Pump()
{
    System().PumpPending();
}

void TestHarness::Advance(std::uint64_t ms)
{
    System().AdvanceClock(ms);
}

void TestHarness::WhenIdle(std::function<void()> step, std::function<bool()> ready)
{
    steps_.push_back({std::move(step), std::move(ready)});
}

void TestHarness::WhenShown(const std::wstring& captionPath, std::function<void(HWND)> step)
{
    // The window is looked up again when the step runs. The path is captured by value because both
    // functions outlive this call.
    WhenIdle([this, captionPath, step] { step(FindByCaption(captionPath)); },
             [this, captionPath] {
                 HWND hwnd = FindByCaption(captionPath);
                 return hwnd && IsWindowVisible(hwnd);
             });
}

std::uint32_t SurfacePixel(cairo_surface_t* surface, int x, int y)
{
    // Pending drawing must reach the memory before it is read directly. Points outside the surface
    // give 0, the same as a fully transparent pixel.
    cairo_surface_flush(surface);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
        return 0;
    // The stride is in bytes and may exceed width times 4, so the row is found in bytes and the
    // column in 32-bit units.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::uint32_t TestHarness::ScreenPixel(int x, int y) const
{
    return SurfacePixel(System().Screen(), x, y);
}

std::uint32_t TestHarness::WindowPixel(HWND hwnd, int x, int y) const
{
    SurfacePtr copy = System().CopyWindow(hwnd);
    return copy ? SurfacePixel(copy.get(), x, y) : 0;
}

bool TestHarness::SaveScreenPng(const std::filesystem::path& path) const
{
    SurfacePtr copy = System().CopyScreen();
    return cairo_surface_write_to_png(copy.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool TestHarness::SaveWindowPng(HWND hwnd, const std::filesystem::path& path) const
{
    SurfacePtr copy = System().CopyWindow(hwnd);
    return copy && cairo_surface_write_to_png(copy.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}
