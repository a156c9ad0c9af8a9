#pragma once

namespace gfx {

// Dash styles with GDI+'s numbering. Lengths are in pen widths:
// Dash 3 on 1 off, Dot 1:1, DashDot 3:1:1:1, DashDotDot 3:1:1:1:1:1.
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

}
