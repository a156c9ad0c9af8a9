#pragma once
// What the window system needs from a display: a screen size, a clock, a way
// to sleep until something happens, raw input and somewhere to show the
// screen's pieces. The headless driver keeps everything in memory with a
// virtual clock; the SDL driver shows the screen in one desktop window.
#include "platform/os/InputEvent.h"
#include "platform/os/ScreenPiece.h"
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace os {

class VideoDriver {
public:
    using InputSink = std::function<void(InputEvent)>;

    virtual ~VideoDriver() = default;

    virtual SIZE ScreenSize() const = 0;
    virtual std::uint64_t NowMs() const = 0;
    // True when time moves only when told to (tests).
    virtual bool HasVirtualClock() const = 0;
    // Moves a virtual clock forward; a real clock ignores it.
    virtual void AdvanceTo(std::uint64_t) {}
    // Sleeps until Wake, new input or the timeout (real milliseconds).
    virtual void Wait(std::optional<std::uint64_t> timeoutMs) = 0;
    // Any thread: ends a Wait.
    virtual void Wake() = 0;
    // Hands pending desktop input to the sink.
    virtual void PollInput(const InputSink& sink) = 0;
    // The display's refresh period: the loop takes mouse moves at most once
    // per period, so a drag draws one frame per refresh however fast the
    // mouse reports. Null: every move is taken as it comes.
    virtual std::optional<std::uint64_t> RefreshIntervalMs() const { return std::nullopt; }
    // Shows the screen of that size, put together from the pieces; only
    // changed (screen coordinates, within the screen) differs from what was
    // shown last.
    virtual void Present(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed) = 0;
    virtual void ShowCursor(HCURSOR cursor) = 0;
    virtual void SetTextInputRect(const RECT& screenRect) = 0;
    // Desktop clipboard text; nullopt when the driver has none.
    virtual std::optional<std::wstring> ClipboardText() const = 0;
    virtual void SetClipboardText(const std::wstring& text) = 0;
    // The desktop window's title; called often, with the same text mostly.
    virtual void SetTitle(const std::wstring&) {}
    // The desktop window's icon, shown for it while it is minimised.
    virtual void SetIcon(cairo_surface_t*) {}
};

}
