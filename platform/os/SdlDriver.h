#pragma once
// The desktop display: one resizable SDL window is the whole screen. SDL
// input becomes raw input; a present copies only what changed into the
// window's own pixels and puts those rectangles on the display (on X11 a
// shared-memory image put where the server offers it, a plain one where it
// does not). A display without such pixels (Wayland) shows the screen as one
// texture through a renderer. Text input and the clipboard go through SDL.
#include "platform/os/VideoDriver.h"
#include "platform/os/Window.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace os {

class SdlDriver : public VideoDriver {
public:
    // Null when SDL cannot open a window (no display). Where the window has
    // no pixels of its own, its renderer is made on a thread of its own
    // while the caller goes on: it takes most of the start-up (the GL driver
    // loads), and the first frame can be laid out and painted meanwhile.
    // Until it stands, input waits in the display's queue, a new title is
    // kept for it, and every other call waits for it. A window nothing can
    // draw ends the program.
    static std::unique_ptr<SdlDriver> Open(SIZE size);
    // The window fills the usable area of the display it opens on (the
    // screen less the desktop's panels), maximised. Only the desktop drivers
    // (X11, Wayland) of the displays the session names are tried: null when
    // none opens.
    static std::unique_ptr<SdlDriver> OpenMaximised();
    ~SdlDriver() override;

    SIZE ScreenSize() const override;
    std::uint64_t NowMs() const override;
    bool HasVirtualClock() const override { return false; }
    void Wait(std::optional<std::uint64_t> timeoutMs) override;
    void Wake() override;
    void PollInput(const InputSink& sink) override;
    std::optional<std::uint64_t> RefreshIntervalMs() const override { return refreshIntervalMs_; }
    void Present(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed) override;
    void ShowCursor(HCURSOR cursor) override;
    void SetTextInputRect(const RECT& screenRect) override;
    std::optional<std::wstring> ClipboardText() const override;
    void SetClipboardText(const std::wstring& text) override;
    void SetTitle(const std::wstring& title) override;
    void SetIcon(cairo_surface_t* icon) override;

    // What the desktop window shows now, read back from its pixels.
    SurfacePtr ReadBack() const;
    // True when presents put the changed rectangles of the window's own
    // pixels, false when they draw the whole window through a renderer.
    bool PresentsByRectangle() const { return windowPixels_; }

private:
    // True for the SDL video drivers that show windows on a desktop.
    static bool IsDesktopDriver(const char* name);
    static bool InitVideo();
    static std::unique_ptr<SdlDriver> Create(int x, int y, SIZE size, unsigned flags);
    SdlDriver() = default;
    SDL_Cursor* CursorFor(HCURSOR cursor);
    // On the renderer's own thread.
    void MakeRenderer();
    bool RendererPending() const;
    // Once the renderer stands, this thread draws with it.
    void AwaitRenderer() const;
    // The rectangles of each piece to copy: all of it, or what changed.
    static std::vector<cairo_rectangle_int_t> CopiedRectangles(const ScreenPiece& piece, const cairo_region_t* changed);
    void PresentToWindowPixels(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed);
    void PresentThroughRenderer(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed);
    void ShowTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    mutable std::thread rendererMaker_;
    std::atomic<bool> rendererMade_{false};
    std::string rendererError_;
    // The window's size as it opened, while the renderer may still remake
    // the window.
    SIZE openSize_;
    std::uint64_t refreshIntervalMs_ = 0;
    mutable bool rendererTaken_ = false;
    // Presents go to the window's own pixels; no renderer is made.
    bool windowPixels_ = false;
    // The size of the window pixels last shown in full: new pixels (a
    // resize) are filled whole once.
    SIZE shownSize_;
    SDL_Texture* texture_ = nullptr;
    SIZE textureSize_;
    std::uint32_t wakeEvent_ = 0;
    std::map<HCURSOR, SDL_Cursor*> cursors_;
    std::wstring title_ = L"TAVROSoft";
};

}
