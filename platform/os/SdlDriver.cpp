/*
 * Shows the program's screen in one SDL window and feeds that window's events back as input.
 * Create opens the window and settles how it is painted: through the window's own surface when SDL
 * offers one, otherwise through a renderer that a second thread makes. Calls that need the
 * finished window go through AwaitRenderer, which joins that thread once; the few that must not
 * block ask RendererPending first. Present then copies the changed parts of each piece along the
 * chosen path, and PollInput drains the SDL queue into the caller's sink. Resize events seen by
 * PollInput clear shownSize_, which makes the next present to the window surface a full one.
 */
#include "platform/os/SdlDriver.h"

#include "platform/gfx/PixelOps.h"
#include "platform/os/CodePage.h"
#include "platform/os/Cursor.h"
#include "platform/os/Resources.h"
#include "platform/os/WinConstants.h"
#include "platform/os/XDisplayProbe.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace os {
namespace {

// Holds for the ARGB32 piece surfaces; the window's own surface may have another pixel size and is
// addressed through its format.
constexpr int kBytesPerPixel = 4;
// Counted per piece, not per frame.
constexpr int kMaxUploadRects = 16;
// When the display does not say how often it refreshes.
constexpr int kUsualRefreshHz = 60;
constexpr int kMsPerSecond = 1000;
// How long an X server may take to answer a new client before its display
// counts as not there: a live one answers at once, even on a busy machine.
constexpr std::chrono::milliseconds kDisplayAnswerLimit{3000};

// Returns 0 for a key with no counterpart, and PollInput then drops the event. The range checks
// rely on SDL numbering letters, digits and F1 to F12 consecutively: SDLK_c is SDLK_a + 2 and
// gives 'C', SDLK_F5 gives VK_F1 + 4.
int VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    // Left and right modifiers share one code, as do the two Enter keys, so receivers cannot tell
    // them apart.
    switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// An id outside the list gets the arrow, so a caller always has a shape to ask SDL for.
SDL_SystemCursor SystemCursor(int idc)
{
    switch (idc) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// A variable that is set but empty counts as not set.
bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The desktop drivers for the displays the session names, in SDL's own
// order; a display not named is not tried (Wayland's client library would
// go looking for a default one and complain), nor an X display whose server
// does not answer (Xlib would wait for it for ever).
std::string NamedDesktopDrivers()
{
    // With both displays named and the X server answering, this gives "x11,wayland"; with only
    // Wayland it gives "wayland". An empty result makes OpenMaximised give up before it touches
    // SDL.
    std::string drivers;
    // The Named test comes first so that the probe gets a non-empty name, and no time is spent
    // probing when there is none.
    if (Named("DISPLAY") && !IsXDisplaySilent(std::getenv("DISPLAY"), kDisplayAnswerLimit))
        drivers = "x11";
    if (Named("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// Whole milliseconds, rounded down: a frame never waits past its refresh.
std::uint64_t RefreshIntervalOf(SDL_Window* window)
{
    // A rate of 0 is SDL's way of saying unknown, so it falls back like a failed query, which also
    // avoids dividing by zero. 60 Hz gives 16 ms, 144 Hz gives 6 ms.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return std::uint64_t(kMsPerSecond / (known ? mode.refresh_rate : kUsualRefreshHz));
}

// For wheel and drop inputs, whose position is not taken from the event itself.
POINT MousePosition()
{
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {x, y};
}

}

// Takes whichever video driver SDL picks, even one that shows nothing on a desktop; only
// OpenMaximised insists on a desktop driver.
std::unique_ptr<SdlDriver> SdlDriver::Open(SIZE size)
{
    if (!InitVideo())
        return nullptr;
    return Create(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size, 0);
}

std::unique_ptr<SdlDriver> SdlDriver::OpenMaximised()
{
    // Without a desktop SDL falls back to drivers that show nothing (offscreen,
    // the console's frame buffer): a window there would run on unseen.
    const std::string drivers = NamedDesktopDrivers();
    if (drivers.empty())
        return nullptr;
    // SDL reads the hint while it starts its video, so it has to be set before InitVideo.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (!InitVideo())
        return nullptr;
    // An SDL environment variable for the same hint takes precedence over SDL_SetHint, so the
    // driver that came up is checked and not assumed to be from the list.
    if (!IsDesktopDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return nullptr;
    }
    SDL_Rect area{0, 0, 0, 0};
    // When the area without panels is unknown or empty, the bounds of the whole display serve
    // instead.
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        SDL_GetDisplayBounds(0, &area);
    // The area's size is given along with the flag, so the window already starts out filling it.
    return Create(area.x, area.y, {area.w, area.h}, SDL_WINDOW_MAXIMIZED);
}

// On success SDL stays started until the destructor of the driver calls SDL_Quit; on failure it is
// shut down here, so callers only return null. The hint goes first because SDL installs its signal
// handlers during initialisation.
bool SdlDriver::InitVideo()
{
    // Ending signals (SIGINT included) are the program's own to handle, not
    // a click on the close box.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
        return false;
    }
    return true;
}

// SDL reports a null name when no video driver is running.
bool SdlDriver::IsDesktopDriver(const char* name)
{
    return name && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
}

std::unique_ptr<SdlDriver> SdlDriver::Create(int x, int y, SIZE size, unsigned flags)
{
    std::unique_ptr<SdlDriver> driver(new SdlDriver());
    driver->window_ = SDL_CreateWindow("TAVROSoft", x, y, size.cx, size.cy,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | flags);
    // Destroying the half-built driver runs its destructor, which skips the missing window and
    // shuts SDL down.
    if (!driver->window_)
        return nullptr;
    SDL_GetWindowSize(driver->window_, &driver->openSize_.cx, &driver->openSize_.cy);
    driver->refreshIntervalMs_ = RefreshIntervalOf(driver->window_);
    // Reserves an event type of the program's own, which Wake pushes and PollInput ignores.
    driver->wakeEvent_ = SDL_RegisterEvents(1);
    // The window's own pixels, put on the display by rectangle, cost what a
    // present changed; SDL would otherwise draw them as a texture through a
    // GL renderer, all of the window on every present (in software on a
    // machine without a GPU). A user's setting of the same hint wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first request for the window surface decides whether SDL backs it with a texture, so the
    // hint above must be set before it. Success here means no renderer may be made: SDL does not
    // allow both on one window.
    if (SDL_GetWindowSurface(driver->window_)) {
        driver->windowPixels_ = true;
        // Nothing is being made on this path, so RendererPending must answer false from the start.
        driver->rendererMade_.store(true, std::memory_order_release);
        return driver;
    }
    try {
        // The thread holds a raw pointer to the driver. It stays valid when the unique_ptr is
        // moved to the caller, and the destructor joins the thread before anything is freed.
        driver->rendererMaker_ = std::thread(&SdlDriver::MakeRenderer, driver.get());
    } catch (const std::system_error&) {
        // When no thread can be started the renderer is made right here; rendererMaker_ stays
        // unjoinable, and AwaitRenderer then has nothing to join.
        driver->MakeRenderer();
    }
    return driver;
}

// Tries SDL's preferred renderer, then the software one. A failure of both is not reported here
// but left for AwaitRenderer, on the thread that draws.
void SdlDriver::MakeRenderer()
{
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // SDL keeps its error text per thread, so it must be copied before this thread ends.
    if (!renderer_)
        rendererError_ = SDL_GetError();
    // A GL context is current on one thread at a time: let it go for the
    // thread that draws.
    if (SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(window_, nullptr);
    // Must stay the last step: the release store pairs with the acquire in RendererPending, so
    // whoever sees true also sees the finished renderer_ and rendererError_.
    rendererMade_.store(true, std::memory_order_release);
}

// Never blocks. ScreenSize, PollInput and SetTitle use it to return early where waiting would hold
// up the start.
bool SdlDriver::RendererPending() const
{
    return !rendererMade_.load(std::memory_order_acquire);
}

// The first call joins the maker thread and finishes the setup; later calls return at once. It is
// const, with mutable members behind it, so that const queries can wait too. rendererTaken_ is a
// plain bool, so calls must come from one thread.
void SdlDriver::AwaitRenderer() const
{
    if (rendererTaken_)
        return;
    if (rendererMaker_.joinable())
        rendererMaker_.join();
    rendererTaken_ = true;
    // A missing renderer is expected when the window has its own pixels; only having neither is
    // fatal. _Exit ends the process without running destructors or exit handlers.
    if (!renderer_ && !windowPixels_) {
        std::fprintf(stderr, "The desktop window cannot be drawn: %s\n", rendererError_.c_str());
        std::_Exit(EXIT_FAILURE);
    }
    SDL_StartTextInput();
    // A title given while the renderer was made is set now.
    SDL_SetWindowTitle(window_, ToUtf8(title_).c_str());
}

// Order matters: the maker thread still uses the window and must end first, then what depends on
// something goes before it, so texture, renderer, window, and SDL itself last.
SdlDriver::~SdlDriver()
{
    if (rendererMaker_.joinable())
        rendererMaker_.join();
    for (auto& [cursor, sdlCursor] : cursors_)
        SDL_FreeCursor(sdlCursor);
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_StopTextInput();
    // All of SDL, not only its video: what SDL started for the display is
    // freed only here.
    SDL_Quit();
}

// Until the renderer stands this is the size the window opened with, given without waiting, so the
// first frame can be laid out; afterwards it is the live size, which follows every resize.
SIZE SdlDriver::ScreenSize() const
{
    if (RendererPending())
        return openSize_;
    AwaitRenderer();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

std::uint64_t SdlDriver::NowMs() const
{
    return SDL_GetTicks64();
}

void SdlDriver::Wait(std::optional<std::uint64_t> timeoutMs)
{
    // Only a start-up with nothing to paint waits here before the renderer
    // stands; its timers may be that much late.
    AwaitRenderer();
    // The null event pointer makes SDL leave the event in the queue, where PollInput finds it. SDL
    // takes an int, so a longer timeout is cut to INT_MAX ms, about 24 days, and the wait may end
    // early.
    if (timeoutMs)
        SDL_WaitEventTimeout(nullptr, int(std::min<std::uint64_t>(*timeoutMs, INT_MAX)));
    else
        SDL_WaitEvent(nullptr);
}

// Does not wait for the renderer and touches only wakeEvent_, fixed in Create. SDL allows pushing
// events from any thread, so this can end a Wait from another one.
void SdlDriver::Wake()
{
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

void SdlDriver::PollInput(const InputSink& sink)
{
    // Events stay queued in SDL and are delivered by a later call.
    if (RendererPending())
        return;
    AwaitRenderer();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent input;
        // A case that breaks hands its input to the sink; one that continues drops the event or
        // has dealt with it here.
        switch (e.type) {
        case SDL_MOUSEMOTION:
            input.kind = InputKind::MouseMove;
            input.pt = {e.motion.x, e.motion.y};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than left and right, such as the middle one, are dropped.
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
                continue;
            input.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp;
            input.button = e.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
            input.pt = {e.button.x, e.button.y};
            break;
        case SDL_MOUSEWHEEL:
            input.kind = InputKind::Wheel;
            // SDL counts notches, receivers expect multiples of WHEEL_DELTA: two notches down, y =
            // -2, become -2 * WHEEL_DELTA.
            input.wheelDelta = e.wheel.y * WHEEL_DELTA;
            input.pt = MousePosition();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
            input.vk = VirtualKey(e.key.keysym.sym);
            // A dropped key can still produce characters, since those arrive separately as
            // SDL_TEXTINPUT.
            if (!input.vk)
                continue;
            break;
        case SDL_TEXTINPUT:
            input.kind = InputKind::Text;
            input.text = FromUtf8(e.text.text);
            break;
        case SDL_TEXTEDITING:
            input.kind = InputKind::ImeComposition;
            input.text = FromUtf8(e.edit.text);
            break;
        // SDL sends one event per file, so dropping three files yields three inputs with one name
        // each. The name belongs to the receiver of the event and is freed once converted.
        case SDL_DROPFILE:
            input.kind = InputKind::FileDrop;
            input.pt = MousePosition();
            input.files.push_back(FromUtf8(e.drop.file));
            SDL_free(e.drop.file);
            break;
        case SDL_QUIT:
            input.kind = InputKind::CloseRequest;
            break;
        case SDL_WINDOWEVENT:
            // The old window surface is invalid after a resize; an empty shownSize_ makes the next
            // present fill the new one completely.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                shownSize_ = {};
            // The surface still holds the last frame, so it is put again without composing. After
            // a resize shownSize_ is empty and this is skipped until a present has filled the new
            // surface.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && windowPixels_ && shownSize_.cx > 0)
                SDL_UpdateWindowSurface(window_);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && texture_)
                ShowTexture();
            continue;
        default:
            continue;
        }
        sink(std::move(input));
    }
}

void SdlDriver::Present(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed)
{
    AwaitRenderer();
    if (windowPixels_)
        PresentToWindowPixels(screen, pieces, changed);
    else
        PresentThroughRenderer(screen, pieces, changed);
}

// An upload or a put costs a call per rectangle: past a few rectangles of a
// piece their bounds go up in one, as far as the piece reaches.
std::vector<cairo_rectangle_int_t> SdlDriver::CopiedRectangles(const ScreenPiece& piece,
                                                               const cairo_region_t* changed)
{
    // Works on a copy, because the intersections below would otherwise shrink the piece's own
    // area.
    RegionPtr area(cairo_region_copy(piece.area.get()));
    if (changed)
        cairo_region_intersect(area.get(), changed);
    // With 20 small changes in one piece, the region becomes their bounding box, cut back to the
    // piece so that it does not overwrite pixels belonging to another piece. A piece that is not a
    // plain rectangle can still yield several rectangles.
    if (cairo_region_num_rectangles(area.get()) > kMaxUploadRects) {
        cairo_rectangle_int_t bounds;
        cairo_region_get_extents(area.get(), &bounds);
        cairo_region_union_rectangle(area.get(), &bounds);
        cairo_region_intersect(area.get(), piece.area.get());
    }
    std::vector<cairo_rectangle_int_t> rects(std::size_t(cairo_region_num_rectangles(area.get())));
    for (std::size_t i = 0; i < rects.size(); ++i)
        cairo_region_get_rectangle(area.get(), int(i), &rects[i]);
    return rects;
}

void SdlDriver::PresentToWindowPixels(SIZE screen, const std::vector<ScreenPiece>& pieces,
                                      const cairo_region_t* changed)
{
    // Fetched on every present, since a resize replaces the surface and leaves an earlier pointer
    // stale.
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window)
        return;
    const bool whole = shownSize_ != SIZE{window->w, window->h};
    // The window may have been resized since the frame was composed.
    const cairo_rectangle_int_t shown{0, 0, std::min(screen.cx, window->w), std::min(screen.cy, window->h)};
    // Keeps the copy inside both sizes: a 1920x1080 frame for a window now 1600x900 is cut to
    // 1600x900, so no row is written past the surface.
    RegionPtr clip(cairo_region_create_rectangle(&shown));
    if (!whole)
        cairo_region_intersect(clip.get(), changed);
    const std::uint32_t format = window->format->format;
    // The screen is opaque: its ARGB words are the display's XRGB ones.
    const bool sameWords = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    if (SDL_MUSTLOCK(window))
        SDL_LockSurface(window);
    std::vector<SDL_Rect> put;
    for (const ScreenPiece& piece : pieces) {
        // Cairo may hold back drawing; it must be flushed before the pixels are read directly.
        cairo_surface_flush(piece.pixels);
        const unsigned char* pixels = cairo_image_surface_get_data(piece.pixels);
        const int stride = cairo_image_surface_get_stride(piece.pixels);
        for (const cairo_rectangle_int_t& r : CopiedRectangles(piece, clip.get())) {
            // Screen coordinates become surface coordinates by subtracting the origin: with the
            // origin at (100, 50), a rectangle at (110, 52) starts 2 rows and 10 pixels in, at 2 *
            // stride + 40 bytes. The window needs no such shift, as its corner is the screen's.
            const unsigned char* from = pixels + std::ptrdiff_t(r.y - piece.origin.y) * stride
                                        + std::ptrdiff_t(r.x - piece.origin.x) * kBytesPerPixel;
            auto* to = static_cast<unsigned char*>(window->pixels) + std::ptrdiff_t(r.y) * window->pitch
                       + std::ptrdiff_t(r.x) * window->format->BytesPerPixel;
            if (sameWords) {
                // Copied row by row because the two surfaces may have different row lengths in
                // bytes.
                for (int y = 0; y < r.height; ++y)
                    std::memcpy(to + std::ptrdiff_t(y) * window->pitch, from + std::ptrdiff_t(y) * stride,
                                std::size_t(r.width) * kBytesPerPixel);
            } else {
                SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_ARGB8888, from, stride, format, to, window->pitch);
            }
            put.push_back({r.x, r.y, r.width, r.height});
        }
    }
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    // The size is remembered only after a full put; from then on presents send just the rectangles
    // copied, and nothing when there are none.
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        shownSize_ = {window->w, window->h};
    } else if (!put.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, put.data(), int(put.size()));
    }
}

void SdlDriver::PresentThroughRenderer(SIZE screen, const std::vector<ScreenPiece>& pieces,
                                       const cairo_region_t* changed)
{
    // A new texture has no defined contents, so after creating one every piece is uploaded in
    // full, whatever changed says.
    const bool whole = !texture_ || screen != textureSize_;
    if (whole) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.cx, screen.cy);
        textureSize_ = screen;
    }
    for (const ScreenPiece& piece : pieces) {
        cairo_surface_flush(piece.pixels);
        const unsigned char* pixels = cairo_image_surface_get_data(piece.pixels);
        const int stride = cairo_image_surface_get_stride(piece.pixels);
        for (const cairo_rectangle_int_t& r : CopiedRectangles(piece, whole ? nullptr : changed)) {
            const SDL_Rect rect{r.x, r.y, r.width, r.height};
            const unsigned char* first = pixels + std::ptrdiff_t(r.y - piece.origin.y) * stride
                                         + std::ptrdiff_t(r.x - piece.origin.x) * kBytesPerPixel;
            SDL_UpdateTexture(texture_, &rect, first, stride);
        }
    }
    ShowTexture();
}

// A renderer's back buffer holds nothing after a present: the whole texture
// is drawn each time.
void SdlDriver::ShowTexture()
{
    // Clears what the texture does not cover, as when the window has grown since the last present;
    // the target rectangle keeps the texture at one pixel to one instead of stretching it.
    SDL_RenderClear(renderer_);
    SDL_Rect target{0, 0, textureSize_.cx, textureSize_.cy};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

// Returns a new surface that the caller owns. Direct writes to its pixels need the flush before
// and the mark_dirty after, or cairo could work from stale contents.
SurfacePtr SdlDriver::ReadBack() const
{
    AwaitRenderer();
    SIZE size = ScreenSize();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy));
    cairo_surface_flush(surface.get());
    unsigned char* to = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!windowPixels_) {
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, to, stride);
    } else if (SDL_Surface* window = SDL_GetWindowSurface(window_)) {
        // Only the part common to both sizes is converted; the remainder stays transparent, as
        // cairo created it.
        SDL_ConvertPixels(std::min(size.cx, window->w), std::min(size.cy, window->h), window->format->format,
                          window->pixels, window->pitch, SDL_PIXELFORMAT_ARGB8888, to, stride);
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Makes each SDL cursor once and keeps it in cursors_ until the destructor frees it. A null handle
// is a key like the others and stands for the arrow; a failed creation is kept as null too and not
// tried again.
SDL_Cursor* SdlDriver::CursorFor(HCURSOR cursor)
{
    auto it = cursors_.find(cursor);
    if (it != cursors_.end())
        return it->second;
    SDL_Cursor* made = nullptr;
    if (cursor && cursor->program) {
        if (SurfacePtr image = LoadCursorImage(cursor->id)) {
            cairo_surface_flush(image.get());
            // This surface borrows the image's pixels without copying them, so it must be freed
            // while image still lives, as it is inside this block.
            SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
                cairo_image_surface_get_data(image.get()), cairo_image_surface_get_width(image.get()),
                cairo_image_surface_get_height(image.get()), 32, cairo_image_surface_get_stride(image.get()),
                SDL_PIXELFORMAT_ARGB8888);
            if (pixels) {
                made = SDL_CreateColorCursor(pixels, cursor->hotSpot.x, cursor->hotSpot.y);
                SDL_FreeSurface(pixels);
            }
        }
    }
    // Reached for system cursors, and also when a program's own image could not be loaded or
    // turned into a cursor.
    if (!made)
        made = SDL_CreateSystemCursor(SystemCursor(cursor ? cursor->id : IDC_ARROW));
    cursors_[cursor] = made;
    return made;
}

void SdlDriver::ShowCursor(HCURSOR cursor)
{
    AwaitRenderer();
    // When no cursor could be made, the one showing now stays.
    if (SDL_Cursor* sdlCursor = CursorFor(cursor))
        SDL_SetCursor(sdlCursor);
}

void SdlDriver::SetTextInputRect(const RECT& rect)
{
    AwaitRenderer();
    // The window is the whole screen, so the screen rectangle needs no conversion; SDL uses it to
    // place the input method's candidate list near the text.
    SDL_Rect area{rect.left, rect.top, rect.Width(), rect.Height()};
    SDL_SetTextInputRect(&area);
}

std::optional<std::wstring> SdlDriver::ClipboardText() const
{
    AwaitRenderer();
    // A clipboard without text gives an empty string, not an empty optional.
    if (!SDL_HasClipboardText())
        return std::wstring();
    char* text = SDL_GetClipboardText();
    std::wstring result = FromUtf8(text ? text : "");
    // SDL allocates the returned text, and the caller must release it with SDL_free.
    SDL_free(text);
    return result;
}

void SdlDriver::SetClipboardText(const std::wstring& text)
{
    AwaitRenderer();
    SDL_SetClipboardText(ToUtf8(text).c_str());
}

}

namespace os {

// For the window manager's task list and title bar; SDL takes straight
// alpha.
void SdlDriver::SetIcon(cairo_surface_t* icon)
{
    // Other formats are ignored, since the loop below assumes four bytes per pixel with alpha.
    if (!icon || cairo_image_surface_get_format(icon) != CAIRO_FORMAT_ARGB32)
        return;
    AwaitRenderer();
    cairo_surface_flush(icon);
    const int width = cairo_image_surface_get_width(icon);
    const int height = cairo_image_surface_get_height(icon);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels)
        return;
    const unsigned char* from = cairo_image_surface_get_data(icon);
    auto* to = static_cast<unsigned char*>(pixels->pixels);
    // The rows are converted in SDL's copy, leaving the caller's icon premultiplied.
    // Half-transparent pure red, for example, is stored with red at about 128 in cairo but 255 in
    // straight alpha.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(to + std::size_t(y) * std::size_t(pixels->pitch));
        std::memcpy(row, from + std::size_t(y) * std::size_t(cairo_image_surface_get_stride(icon)),
                    std::size_t(width) * 4);
        gfx::pixels::Unpremultiply(row, std::size_t(width));
    }
    SDL_SetWindowIcon(window_, pixels);
    // SDL has taken its own copy of the icon by now.
    SDL_FreeSurface(pixels);
}

void SdlDriver::SetTitle(const std::wstring& title)
{
    if (title == title_)
        return;
    // Stored before the pending check, because AwaitRenderer sets title_ on the window once the
    // renderer stands; a title given meanwhile would otherwise be lost.
    title_ = title;
    if (RendererPending())
        return;
    AwaitRenderer();
    SDL_SetWindowTitle(window_, ToUtf8(title).c_str());
}

}
