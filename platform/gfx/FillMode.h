#pragma once

namespace gfx {

// Alternate is even-odd; Winding is non-zero.
enum class FillMode { Alternate, Winding };

}
