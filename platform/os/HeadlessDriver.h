#pragma once
// The in-memory display: no desktop window, a virtual clock that moves only
// when the test harness advances it, and the composed screen kept for
// inspection.
#include "platform/os/SurfacePtr.h"
#include "platform/os/VideoDriver.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace os {

class HeadlessDriver : public VideoDriver {
public:
    explicit HeadlessDriver(SIZE screen);

    SIZE ScreenSize() const override { return screen_; }
    std::uint64_t NowMs() const override { return now_.load(); }
    bool HasVirtualClock() const override { return true; }
    void AdvanceTo(std::uint64_t now) override { now_.store(now); }
    void Wait(std::optional<std::uint64_t> timeoutMs) override;
    void Wake() override;
    void PollInput(const InputSink&) override {}
    std::optional<std::uint64_t> RefreshIntervalMs() const override { return refreshInterval_; }
    void Present(SIZE, const std::vector<ScreenPiece>&, const cairo_region_t* changed) override;
    void ShowCursor(HCURSOR cursor) override { shownCursor_ = cursor; }
    void SetTextInputRect(const RECT& rect) override { textInputRect_ = rect; }
    std::optional<std::wstring> ClipboardText() const override { return std::nullopt; }
    void SetClipboardText(const std::wstring&) override {}
    void SetTitle(const std::wstring& title) override { title_ = title; }
    void SetIcon(cairo_surface_t* icon) override { hasIcon_ = icon != nullptr; }
    bool HasIcon() const { return hasIcon_; }
    const std::wstring& Title() const { return title_; }

    // A display that refreshes every so many milliseconds (none by default).
    void SetRefreshInterval(std::optional<std::uint64_t> ms) { refreshInterval_ = ms; }
    // The screen changing size, as a desktop window being resized.
    void SetScreenSize(SIZE screen) { screen_ = screen; }
    HCURSOR ShownCursor() const { return shownCursor_; }
    const RECT& TextInputRect() const { return textInputRect_; }
    int Presents() const { return presents_; }
    // From now on each present is put, over its changed area only, on a
    // picture of what a display shows; the picture starts with the next
    // present, taken whole.
    void KeepShownScreen() { keepShown_ = true; }
    cairo_surface_t* ShownScreen() const { return shown_.get(); }
    // Called with the changed area of each present (screen coordinates).
    void SetPresentWatch(std::function<void(const cairo_region_t* changed)> watch) { presentWatch_ = std::move(watch); }

private:
    void Show(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed);

    SIZE screen_;
    std::atomic<std::uint64_t> now_{1000};
    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false;
    HCURSOR shownCursor_ = nullptr;
    RECT textInputRect_;
    int presents_ = 0;
    std::function<void(const cairo_region_t*)> presentWatch_;
    bool keepShown_ = false;
    SurfacePtr shown_;
    bool hasIcon_ = false;
    std::wstring title_;
    std::optional<std::uint64_t> refreshInterval_;
};

}
