// The run command puts the designer into the desktop's application menu: a
// desktop entry that the desktop's own checker accepts and that starts the
// built designer, and the application's icon in the user's icon folder.
#include "platform/os/ProcessSpawn.h"
#include "platform/os/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace desktop_entry_test {

fs::path BuildFolder()
{
    // The test program sits in tests/ of the build tree, the designer at its top.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the install script for the build reached through buildLink, with the
// user's data folder in data; its exit code.
int Install(const fs::path& buildLink, const fs::path& data)
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    os::SpawnOptions options;
    options.environment = {"XDG_DATA_HOME=" + data.string()};
    auto process = os::SpawnProcess(
        {"bash", (fs::path(source ? source : ".") / "scripts" / "install-desktop-entry.sh").string(), buildLink.string()},
        options);
    return process ? os::WaitForProcess(process->pid) : -1;
}

TEST(DesktopEntry, TheRunCommandInstallsAnEntryTheDesktopAcceptsWithTheApplicationIcon)
{
    if (!fs::exists("/usr/bin/desktop-file-validate")) {
        if (std::getenv("CI"))
            FAIL() << "desktop-file-validate is not installed (desktop-file-utils)";
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    tavrotest::TempDir root;
    // A folder whose name the entry format reserves characters of.
    const fs::path link = root / "my \"$designs\"";
    fs::create_directory_symlink(BuildFolder(), link);
    const fs::path data = root / "share";
    ASSERT_EQ(Install(link, data), 0);

    const fs::path entry = data / "applications" / "tavrosoft.desktop";
    auto checked = os::RunAndCapture({"desktop-file-validate", entry.string()});
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->first, 0) << checked->second;
    EXPECT_EQ(checked->second, "");
    const std::string text = ReadText(entry);
    EXPECT_NE(text.find("\nExec=\"" + root.Path().string() + "/my \\\\\"\\\\$designs\\\\\"/tavrosoft\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nIcon=tavrosoft\n"), std::string::npos) << text;

    const fs::path icon = data / "icons" / "hicolor" / "256x256" / "apps" / "tavrosoft.png";
    EXPECT_EQ(ReadText(icon), ReadText(BuildFolder() / "resources" / "icon" / "128.png"));
    os::SurfacePtr embedded = os::LoadIconImage(os::kAppIconId);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(cairo_image_surface_get_width(embedded.get()), 256);

    // Installing again replaces the entry in place.
    ASSERT_EQ(Install(link, data), 0);
    EXPECT_EQ(ReadText(entry), text);
}

}
