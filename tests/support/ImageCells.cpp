/*
 * Ties the image table to real pixels. ReadImageTable turns each table line into a resource name
 * and a box, LoadImageResource decodes that resource, and the remaining functions read pixels
 * inside such boxes. They share one pixel layout, with alpha in the top byte and the three colour
 * channels below it.
 */
#include "support/ImageCells.h"

#include "platform/os/Resources.h"
#include "platform/os/WindowApi.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tavrotest {

namespace {

std::uint32_t Pixel(cairo_surface_t* image, int x, int y)
{
    return os::SurfacePixel(image, x, y);
}

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

}

std::vector<TableCell> ReadImageTable()
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    std::ifstream table(std::filesystem::path(source ? source : ".") / "resources" / "images.table");
    std::vector<TableCell> cells;
    std::string text;
    // The counter runs over skipped lines as well, so cell.line is the line's real position in the
    // table.
    for (int line = 1; std::getline(table, text); ++line) {
        // Cuts a trailing comment; with no '#' the whole line stays. Lines left with fewer than
        // six fields are skipped below.
        text = text.substr(0, text.find('#'));
        std::istringstream fields(text);
        std::string resource, y, index, size, from, state;
        if (!(fields >> resource >> y >> index >> size >> from >> state))
            continue;
        TableCell cell;
        cell.line = line;
        cell.folder = resource.substr(0, resource.find('/'));
        cell.id = std::stoi(resource.substr(resource.find('/') + 1));
        const std::size_t cross = size.find('x');
        const int width = std::stoi(size.substr(0, cross));
        // A size without 'x' is a square. For "png/120 40 3 16x20" the index counts cell widths
        // and y is in pixels, so the box is left 48, top 40, right 64, bottom 60.
        const int height = cross == std::string::npos ? width : std::stoi(size.substr(cross + 1));
        const int left = std::stoi(index) * width;
        const int top = std::stoi(y);
        cell.box = {left, top, left + width, top + height};
        cell.source = from;
        cell.state = state;
        cells.push_back(cell);
    }
    return cells;
}

os::SurfacePtr LoadImageResource(const std::string& folder, int id)
{
    if (folder == "png")
        return os::LoadPngResource(id);
    if (folder == "cursor")
        return os::LoadCursorImage(id);
    // Any folder other than png and cursor is treated as an icon.
    return os::LoadIconImage(id);
}

double InkShare(cairo_surface_t* image, const os::RECT& cell)
{
    int inked = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            inked += (Pixel(image, x, y) >> 24) != 0;
    return double(inked) / double(cell.Width() * cell.Height());
}

int DifferentPixels(cairo_surface_t* image, const os::RECT& a, const os::RECT& b)
{
    // The loops follow the size of a; b gives only its origin. Whole pixels are compared, alpha
    // included, and each counts once however many channels differ.
    int different = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            different += Pixel(image, a.left + x, a.top + y) != Pixel(image, b.left + x, b.top + y);
    return different;
}

std::optional<os::POINT> FindCellOnScreen(const os::RECT& area, cairo_surface_t* image, const os::RECT& cell,
                                          std::uint32_t back, int tolerance)
{
    // The cell as it looks over the back colour: premultiplied source over it.
    std::vector<std::uint32_t> expected;
    std::size_t anchor = 0;
    int strongest = -1;
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) {
            const std::uint32_t source = Pixel(image, cell.left + x, cell.top + y);
            const int alpha = Channel(source, 24);
            // The source is premultiplied, so only the back colour is scaled. A channel of 100 at
            // alpha 128 over 200 gives 100 + 200 * 127 / 255 = 199.
            std::uint32_t over = 0;
            for (int shift : {16, 8, 0})
                over |= std::uint32_t(Channel(source, shift) + Channel(back, shift) * (255 - alpha) / 255) << shift;
            // The anchor is the first pixel with the highest alpha, the one least like the bare
            // background.
            if (alpha > strongest) {
                strongest = alpha;
                anchor = expected.size();
            }
            expected.push_back(over);
        }
    }
    auto close = [tolerance](std::uint32_t seen, std::uint32_t want) {
        for (int shift : {16, 8, 0})
            if (std::abs(Channel(seen, shift) - Channel(want, shift)) > tolerance)
                return false;
        return true;
    };
    // Copied once, so all positions are tested against the same moment of the screen.
    os::SurfacePtr screen = os::CopyScreen();
    const int width = cell.Width();
    // Undoes the row-by-row order of expected: with width 16, anchor 37 is column 5, row 2.
    const int anchorX = int(anchor) % width;
    const int anchorY = int(anchor) / width;
    // Positions where the cell would stick out of the area are not tried. The scan goes row by
    // row, so the topmost match wins, then the leftmost.
    for (int top = area.top; top + cell.Height() <= area.bottom; ++top) {
        for (int left = area.left; left + width <= area.right; ++left) {
            // One pixel read rejects a position before the full comparison is started.
            if (!close(Pixel(screen.get(), left + anchorX, top + anchorY), expected[anchor]))
                continue;
            bool all = true;
            for (std::size_t i = 0; i < expected.size() && all; ++i)
                all = close(Pixel(screen.get(), left + int(i) % width, top + int(i) / width), expected[i]);
            if (all)
                return os::POINT{left, top};
        }
    }
    return std::nullopt;
}

}
