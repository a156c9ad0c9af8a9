#pragma once

namespace gfx {

// Rgb24 keeps 32-bit storage with the alpha byte ignored (read as 255);
// Argb32 holds straight (non-premultiplied) alpha.
enum class PixelFormat { Rgb24, Argb32 };

}
