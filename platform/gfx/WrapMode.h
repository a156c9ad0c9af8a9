#pragma once

namespace gfx {

// How a texture brush continues past its image: repeated, or not at all.
enum class WrapMode { Tile, Clamp };

}
