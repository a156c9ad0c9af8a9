// Pictures from places that hold no picture: no picture and no exception.
#include "platform/gfx/ImageFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace strange_picture_test {

// Reading as root ignores a file's permissions; a thread that gives up the
// capabilities doing so reads as any user would (Linux keeps capabilities
// per thread, so the rest of the program keeps them).
bool DropPermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    return syscall(SYS_capset, &header, data) == 0;
}

TEST(StrangePictures, PathsNamingNoReadablePictureGiveNoPicture)
{
    tavrotest::TempDir dir;
    const std::vector<uint8_t> png = gfx::ImageFile::Encode(gfx::Bitmap(3, 2), "image/png");
    tavrotest::WriteFileBytes(dir / "locked.png", std::string(png.begin(), png.end()));
    ASSERT_EQ(chmod((dir / "locked.png").c_str(), 0), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.png", (dir / "loop.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.png").c_str()), 0);
    tavrotest::WriteFileBytes(dir / "empty.png", "");
    const struct Case {
        const char* name;
        std::filesystem::path path;
    } cases[] = {
        {"a folder", dir.Path()},
        {"a missing file", dir / "missing.png"},
        {"/dev/zero", "/dev/zero"},
        {"/dev/null", "/dev/null"},
        {"a link to /dev/zero", dir / "zero.png"},
        {"a FIFO no one writes to", dir / "fifo.png"},
        {"a link to itself", dir / "loop.png"},
        {"a file without read permission", dir / "locked.png"},
        {"an empty file", dir / "empty.png"},
    };
    std::thread reader([&] {
        ASSERT_TRUE(DropPermissionOverride());
        ASSERT_LT(open((dir / "locked.png").c_str(), O_RDONLY), 0) << "the locked file can be read after all";
        for (const Case& c : cases) {
            gfx::Bitmap picture;
            EXPECT_NO_THROW(picture = gfx::ImageFile::Load(c.path)) << c.name;
            EXPECT_FALSE(picture.IsValid()) << c.name;
        }
    });
    reader.join();
    // The same file once readable is a picture: permission alone refused it.
    ASSERT_EQ(chmod((dir / "locked.png").c_str(), 0644), 0);
    EXPECT_TRUE(gfx::ImageFile::Load(dir / "locked.png").IsValid());
}

}
