#pragma once
// The cells of the program's images: the lines of resources/images.table,
// whether a cell is drawn, how two cells differ, and whether the screen
// shows a cell.
#include "platform/os/SurfacePtr.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrotest {

struct TableCell {
    int line = 0;
    std::string folder;  // png, cursor or icon
    int id = 0;
    os::RECT box;
    std::string source;
    std::string state;
};

// Every cell line of the table in the source tree.
std::vector<TableCell> ReadImageTable();

// The drawn resource, decoded; null when the program has no such resource.
os::SurfacePtr LoadImageResource(const std::string& folder, int id);

// The share of the cell's pixels that are not fully transparent, 0 to 1.
double InkShare(cairo_surface_t* image, const os::RECT& cell);
// Pixels of two equally sized cells that differ in any channel.
int DifferentPixels(cairo_surface_t* image, const os::RECT& a, const os::RECT& b);

// Where in the screen area the cell shows drawn over an opaque back colour
// (0xRRGGBB), each channel within the tolerance: its top-left corner.
std::optional<os::POINT> FindCellOnScreen(const os::RECT& area, cairo_surface_t* image, const os::RECT& cell,
                                          std::uint32_t back, int tolerance = 2);

}
