#pragma once
// What the drawing library needs of the program that loads it, handed over
// once through the export "LumenorAttachHost". Windows are opaque handles.
#include <cstddef>
#include <cstdint>

extern "C" {

// Decoded pixels: straight-alpha BGRA rows, stride bytes apart, released
// with the host's releasePixels.
struct LumenorPixels {
    std::uint8_t* data;
    int width;
    int height;
    int stride;
    void* owner;
};

struct LumenorHost {
    // The window's client size in pixels; false for a dead window.
    bool (*clientSize)(void* window, int* width, int* height);
    // Copies premultiplied BGRA rows into the window's client area.
    void (*present)(void* window, const std::uint8_t* pixels, int width, int height, int stride);
    // path: UTF-8. False when the file is missing or no codec reads it.
    bool (*decodeFile)(const char* path, LumenorPixels* out);
    bool (*decodeMemory)(const std::uint8_t* data, std::size_t size, LumenorPixels* out);
    void (*releasePixels)(LumenorPixels* pixels);
    // The installed family (UTF-8) that draws the face (UTF-8) named by the
    // program; false when it does not fit in capacity bytes.
    bool (*resolveFace)(const char* face, char* family, std::size_t capacity);
};

}
