/*
 * Tests a thumbnail list whose pictures are loaded by background workers, and the function that
 * scales one picture. Files are written to a temporary folder, items are added without loading,
 * and RestartLoader starts the work. A test must then wait for the workers and pump the harness
 * before it looks at images, offsets or the screen. The fixture's teardown keeps a matching order,
 * so that no worker outlives the folder it reads from.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/gfx/ImageFile.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "tests/support/TempDir.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/LoadThumbnail.h"

#include <gtest/gtest.h>

#include <fstream>

using tavrotest::NoticeParent;

namespace image_list_test {

using namespace os;

void WritePicture(const std::filesystem::path& path, int width, int height)
{
    gfx::Bitmap bitmap(width, height);
    bitmap.Fill(0xFF2149FF);
    // A failed assertion here leaves this helper only; the calling test carries on with the file
    // missing.
    ASSERT_TRUE(gfx::ImageFile::Save(bitmap, path, "image/png"));
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // a loader opens the file. Binary mode keeps the newlines in the PNG signature unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A BMP header that promises 20000 x 20000 pixels and holds none.
std::string HugeBmpHeader()
{
    // 54 bytes are the 14 byte file header plus the 40 byte info header, with no room for pixels.
    std::string bytes(54, '\0');
    // Writes the lowest byte first, as BMP requires: 20000 is 0x4E20 and becomes 20 4E 00 00.
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

struct ImageListFixture : testing::Test {
    TestHarness harness;
    tavrotest::TempDir folder;
    NoticeParent host{{0, 0, 400, 300}};
    std::unique_ptr<CUIImageList> list = std::make_unique<CUIImageList>();

    ImageListFixture()
    {
        list->Create(&host, {0, 0, 400, 300}, 3);
        harness.Pump();
    }
    ~ImageListFixture() override
    {
        // The list goes first, while its host still exists, and then the workers are awaited. The
        // folder is a member and is removed after this body, so the files stay in place until the
        // workers are done.
        list.reset();
        CUIThumbLoader::WaitForWorkers();
    }

    void Fill(int count, int width = 64, int height = 48)
    {
        list->ClearItems();
        for (int i = 0; i < count; ++i) {
            const auto path = folder / ("p" + std::to_string(i) + ".png");
            WritePicture(path, width, height);
            auto* item = new ImageListItem;
            item->path = path.wstring();
            item->caption = L"图" + std::to_wstring(i);
            list->AddItemNoLoad(item);
        }
    }
};

TEST_F(ImageListFixture, WorkerRepaintsEveryTenPictures)
{
    // One repaint per started group of ten: 10 pictures give 1, and the eleventh needs a second
    // for the remainder.
    for (const auto& [count, repaints] : {std::pair{10, 1u}, std::pair{11, 2u}}) {
        Fill(count);
        harness.Pump();
        // Read after the pump, so repaints caused by filling the list are not counted as the
        // worker's.
        const auto before = harness.InvalidateCalls(list->m_hWnd);
        list->RestartLoader();
        CUIThumbLoader::WaitForWorkers();
        harness.Pump();
        EXPECT_EQ(harness.InvalidateCalls(list->m_hWnd) - before, repaints) << count;
        EXPECT_TRUE(list->Loader()->IsFinished());
        for (int i = 0; i < count; ++i)
            EXPECT_NE(list->GetItem(i)->image, nullptr);
    }
}

TEST_F(ImageListFixture, SmallPictureIsCentredAndBadFilesShowTheDefault)
{
    WritePicture(folder / "small.png", 30, 20);
    WritePicture(folder / "exact.png", 50, 50);
    // The PNG signature is correct but no valid chunk follows, so the file passes for a PNG by its
    // first bytes and fails when decoded.
    WriteBytes(folder / "damaged.png", "\x89PNG\r\n\x1a\nnot a picture");
    WriteBytes(folder / "huge.bmp", HugeBmpHeader());
    list->ClearItems();
    for (const char* name : {"small.png", "exact.png", "damaged.png", "huge.bmp", "missing.png"}) {
        auto* item = new ImageListItem;
        item->path = (folder / name).wstring();
        list->AddItemNoLoad(item);
    }
    list->RestartLoader();
    CUIThumbLoader::WaitForWorkers();
    harness.Pump();
    ImageListItem* small = list->GetItem(0);
    ASSERT_NE(small->image, nullptr);
    EXPECT_EQ(small->image->Width(), 30);
    // Half of the space left in a 50 x 50 box: (50 - 30) / 2 = 10 and (50 - 20) / 2 = 15.
    EXPECT_EQ(small->offset, (POINT{10, 15}));
    EXPECT_EQ(small->sourceSize, (SIZE{30, 20}));
    ASSERT_NE(list->GetItem(1)->image, nullptr);
    EXPECT_EQ(list->GetItem(1)->offset, (POINT{0, 0}));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(list->GetItem(i)->image, nullptr) << i;
    // The default picture's orange sun in the damaged item's cell.
    const RECT box = list->GetItem(2)->rect;
    const POINT sun = harness.ScreenPoint(list->m_hWnd, POINT{box.left + 10 + 28, box.top + 10 + 10});
    EXPECT_EQ(harness.ScreenPixel(sun.x, sun.y) & 0xFFFFFF, 0xEE5315u);
}

TEST_F(ImageListFixture, ThumbnailsKeepTheirProportions)
{
    struct Case {
        int width;
        int height;
        SIZE thumbnail;
    };
    // The longer side is brought down to 50 and the other follows: 100 x 50 is halved to 50 x 25.
    // A 40 x 40 picture already fits and is not enlarged.
    const Case cases[] = {{100, 50, {50, 25}}, {50, 100, {25, 50}}, {40, 40, {40, 40}}, {120, 120, {50, 50}}};
    for (const Case& c : cases) {
        const auto path = folder / "case.png";
        WritePicture(path, c.width, c.height);
        SIZE source;
        const auto thumbnail = LoadThumbnail(path, 50, 50, &source);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ((SIZE{thumbnail->Width(), thumbnail->Height()}), c.thumbnail) << c.width << "x" << c.height;
        EXPECT_EQ(source, (SIZE{c.width, c.height}));
    }
}

TEST_F(ImageListFixture, StoppingARunningLoaderFreesEverythingOnce)
{
    // Many large pictures make it likely that the loader is still busy when the list is cleared.
    // The second loader is then stopped by destroying the list itself, which covers both ways of
    // ending one early.
    Fill(200, 400, 300);
    list->RestartLoader();
    list->ClearItems();
    Fill(3);
    list->RestartLoader();
    list.reset();
    CUIThumbLoader::WaitForWorkers();
    harness.Pump();
    EXPECT_EQ(CUIThumbLoader::StartedLoaders(), 0u);
}

TEST_F(ImageListFixture, ShiftClickTogglesASelectedThumbnail)
{
    Fill(3);
    list->RestartLoader();
    CUIThumbLoader::WaitForWorkers();
    harness.Pump();
    auto centre = [&](int index) {
        const RECT r = list->GetItem(index)->rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    harness.MoveTo(list->m_hWnd, centre(0));
    harness.Click(list->m_hWnd, centre(0));
    harness.KeyDown(VK_SHIFT);
    harness.MoveTo(list->m_hWnd, centre(1));
    harness.Click(list->m_hWnd, centre(1));
    EXPECT_EQ(list->GetSelection().size(), 2u);
    harness.Advance(2000);
    harness.MoveTo(list->m_hWnd, centre(0));
    harness.Click(list->m_hWnd, centre(0));
    harness.KeyUp(VK_SHIFT);
    harness.Pump();
    EXPECT_EQ(list->GetSelection(), std::vector<ImageListItem*>{list->GetItem(1)});
    // One notice for each of the three clicks, including the one that takes the item out of the
    // selection.
    EXPECT_EQ(host.notices.size(), 3u);
}

}
