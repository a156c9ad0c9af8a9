// The reference of the start-up benchmark: one SDL window of the designer's
// size, made and shown as the designer's desktop driver makes it (it fills
// the screen's work area, with the same hints, window flags and renderer),
// painted once with the window colour, then idle until it is closed or
// terminated.
#include <SDL2/SDL.h>

#include <csignal>
#include <vector>

namespace {

constexpr Uint32 kWindowColour = 0xFFF0F0F0;

volatile std::sig_atomic_t stopping = 0;

void Stop(int)
{
    stopping = 1;
}

}

int main()
{
    std::signal(SIGTERM, Stop);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        SDL_GetDisplayBounds(0, &area);
    SDL_Window* window = SDL_CreateWindow("empty", area.x, area.y, area.w, area.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_MAXIMIZED);
    if (!window)
        return 1;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return 1;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    const std::vector<Uint32> pixels(std::size_t(width) * std::size_t(height), kWindowColour);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (!stopping) {
        if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT)
            break;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
