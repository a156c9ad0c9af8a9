#pragma once

namespace gfx {

// Default and None draw aliased lines and fills (GDI+'s default).
enum class SmoothingMode { Default, None, AntiAlias, HighQuality };

// HighQuality resamples stretched images with Cairo's best filter.
enum class CompositingQuality { Default, HighQuality };

}
