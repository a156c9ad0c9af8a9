// The program's images as the build draws them from resources/images.table:
// every image the toolkit and the shell load exists with its size and its
// cells, every cell holds a picture, and no cell repeats its neighbour.
#include "platform/os/ProcessSpawn.h"
#include "support/ImageCells.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <unistd.h>
#include <utility>

using tavrotest::DifferentPixels;
using tavrotest::InkShare;
using tavrotest::LoadImageResource;

namespace image_resources_test {

// Less than this share of a cell drawn is an empty cell (a hairline or a dot).
constexpr double kMinInk = 0.03;
// Two cells that differ in fewer pixels show the same picture.
constexpr int kMinDifferentPixels = 10;

// Cells lie side by side from the left edge: Cell(100, 2, 30) is left 60, top 100, right 90,
// bottom 130.
os::RECT Cell(int y, int index, int size)
{
    return {index * size, y, (index + 1) * size, y + size};
}

// Both ends are included, so Range(0, 5) gives six cells; a last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> cells;
    for (int cell = first; cell <= last; ++cell)
        cells.push_back(cell);
    return cells;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ImageResources, EveryImageHasItsSize)
{
    struct Image {
        const char* folder;
        int id;
        int width;   // 0: any
        int height;
    };
    const Image images[] = {
        {"png", 130, 80, 80},    {"png", 131, 1000, 700}, {"png", 133, 0, 0},     {"png", 134, 0, 0},
        {"png", 135, 0, 0},      {"png", 136, 0, 0},      {"png", 138, 40, 20},   {"png", 142, 48, 48},
        {"png", 143, 50, 50},    {"png", 144, 1100, 20},  {"png", 152, 0, 30},    {"png", 168, 1100, 400},
        {"png", 169, 0, 0},      {"png", 179, 360, 40},   {"png", 181, 0, 0},     {"cursor", 137, 32, 32},
        {"cursor", 157, 32, 32}, {"cursor", 158, 32, 32}, {"cursor", 159, 32, 32}, {"icon", 128, 256, 256},
        {"png", 146, 50, 50},
    };
    // A missing image ends the test at once, since its size cannot be read, while a wrong size is
    // recorded and the loop goes on to the next image.
    for (const Image& image : images) {
        os::SurfacePtr surface = LoadImageResource(image.folder, image.id);
        ASSERT_TRUE(surface) << image.folder << "/" << image.id;
        const int width = cairo_image_surface_get_width(surface.get());
        const int height = cairo_image_surface_get_height(surface.get());
        if (image.width)
            EXPECT_EQ(width, image.width) << image.folder << "/" << image.id;
        if (image.height)
            EXPECT_EQ(height, image.height) << image.folder << "/" << image.id;
        EXPECT_GT(InkShare(surface.get(), {0, 0, width, height}), 0.0) << image.folder << "/" << image.id;
    }
}

TEST(ImageResources, EverySheetCellTheControlsUseHoldsItsOwnPicture)
{
    struct Row {
        const char* user;
        int y;
        int size;
        std::vector<int> cells;
    };
    // Each row's y and size must match the strip the controls cut from. The header bar row leaves
    // out cells 20, 21, 45 and 46, and its second half is the first moved on by 25. The header
    // lists fill the full width: 55 cells of 20 make 1100, the width the size test requires for
    // this sheet.
    const Row rows[] = {
        {"menu check marks, toggles, yes and no", 60, 20, Range(0, 5)},
        {"tool box: tools and selected tools", 100, 30, Range(0, 23)},
        {"tool box: more button", 130, 30, Range(0, 1)},
        {"header bar: items and disabled items", 180, 20,
         Join(Join(Range(0, 19), Range(22, 24)), Join(Range(25, 44), Range(47, 49)))},
        {"start page actions", 200, 40, Range(0, 2)},
        {"header lists: options, hovered, disabled", 240, 20, Range(0, 54)},
        {"tool box and pane menus", 260, 18, Range(0, 16)},
        {"page kinds", 320, 30, Range(0, 5)},
        {"project kinds", 350, 30, Range(0, 5)},
    };
    os::SurfacePtr sheet = LoadImageResource("png", 168);
    ASSERT_TRUE(sheet);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const os::RECT cell = Cell(row.y, row.cells[i], row.size);
            EXPECT_GE(InkShare(sheet.get(), cell), kMinInk) << row.user << ", cell " << row.cells[i];
            // Compares with the previous cell in the list, not the one beside it on the sheet, so
            // after a gap cell 22 is compared with cell 19. The first cell has nothing before it.
            if (i > 0)
                EXPECT_GE(DifferentPixels(sheet.get(), Cell(row.y, row.cells[i - 1], row.size), cell),
                          kMinDifferentPixels)
                    << row.user << ", cells " << row.cells[i - 1] << " and " << row.cells[i];
        }
    }
}

TEST(ImageResources, EveryCellOfTheTableIsDrawnAndDiffersFromTheCellBeforeIt)
{
    const std::vector<tavrotest::TableCell> cells = tavrotest::ReadImageTable();
    // Without this, a table that was read as empty would pass, because the loops below would check
    // nothing.
    ASSERT_GT(cells.size(), 100u);
    std::map<std::pair<std::string, int>, os::SurfacePtr> images;
    // Finds a cell by its image and its top left corner. The pointers refer to elements of the
    // constant vector above, which stays unchanged for the whole test.
    std::map<std::tuple<std::string, int, int, int>, const tavrotest::TableCell*> byPlace;
    for (const tavrotest::TableCell& cell : cells) {
        byPlace[{cell.folder, cell.id, int(cell.box.top), int(cell.box.left)}] = &cell;
        // A reference into the map, so the loaded surface is stored there and later cells of the
        // same image reuse it.
        os::SurfacePtr& image = images[{cell.folder, cell.id}];
        if (!image)
            image = LoadImageResource(cell.folder, cell.id);
    }
    for (const tavrotest::TableCell& cell : cells) {
        cairo_surface_t* image = images[{cell.folder, cell.id}].get();
        ASSERT_TRUE(image) << "line " << cell.line;
        EXPECT_GT(InkShare(image, cell.box), 0.0) << "line " << cell.line << " " << cell.source;
        // The left neighbour starts one cell width earlier: a cell at left 40 with width 20 looks
        // for one at left 20. A cell at left 0 looks for -20 and finds none. Neighbours of another
        // size are passed over, as their pixels do not pair up.
        auto before = byPlace.find({cell.folder, cell.id, int(cell.box.top), int(cell.box.left - cell.box.Width())});
        if (before != byPlace.end() && before->second->box.Width() == cell.box.Width()
            && before->second->box.Height() == cell.box.Height())
            EXPECT_GE(DifferentPixels(image, before->second->box, cell.box), kMinDifferentPixels)
                << "lines " << before->second->line << " and " << cell.line;
    }
}

TEST(ImageResources, AThemeIconThatIsNotInstalledStopsTheDrawingWithItsName)
{
    tavrotest::TempDir dir;
    std::ofstream(dir / "images.table") << "png/900 0 0 20 theme:actions/no-such-icon normal\n";
    // When the variable is not set, the script is looked for under the current directory.
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    os::SpawnOptions options;
    options.captureStdout = true;
    // Joins both streams in one pipe, so the message is found whichever one the script writes it
    // to.
    options.mergeStderr = true;
    auto process = os::SpawnProcess({"/usr/bin/python3",
                                     (std::filesystem::path(source ? source : ".") / "resources" / "make_images.py").string(),
                                     (dir / "images.table").string(), (dir / "out").string()},
                                    options);
    ASSERT_TRUE(process);
    std::string output;
    char buffer[512];
    // The pipe is read to its end before the wait. A child that filled the pipe would otherwise
    // block on writing while the test blocked on waiting. A read error gives a negative count and
    // also ends the loop.
    for (ssize_t got; (got = read(process->stdoutFd, buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(got));
    close(process->stdoutFd);
    EXPECT_NE(os::WaitForProcess(process->pid), 0);
    EXPECT_NE(output.find("line 1: theme icon actions/no-such-icon is not installed"), std::string::npos) << output;
    // The failure must also leave no picture behind that a later step could take for a finished
    // one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "png" / "900.png"));
}

}
