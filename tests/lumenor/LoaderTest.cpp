// Loading the Direct2D-shaped library from the program folder.
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CD2DDrawDrive.h"
#include "canvas/draw/CGDIDrawDrive.h"
#include "lumenor/ID2D1Factory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace loader_test {

namespace fs = std::filesystem;

// The library as built, next to the test programs.
fs::path BuiltLibrary()
{
    // Without the variable the library is looked for in the current directory.
    const char* build = std::getenv("TAVRO_TEST_BUILD_DIR");
    return fs::path(build ? build : ".") / "libLumenor.so";
}

TEST(D2DLoader, LoadsTheLibraryCopiedIntoTheProgramFolder)
{
    // Declared first and so destroyed last: the folder outlasts both the variable naming it and
    // the loader using the library in it.
    tavrotest::TempDir folder;
    fs::copy_file(BuiltLibrary(), folder / "libLumenor.so");
    tavrotest::ScopedEnv program("TAVRO_PROGRAM_DIR", folder.Path().string());

    CD2DLoader loader;
    ASSERT_TRUE(loader.IsLoaded());
    ASSERT_NE(loader.GetFactory(), nullptr);
    EXPECT_NE(loader.GetTextFactory(), nullptr);
    EXPECT_NE(loader.GetImagingFactory(), nullptr);
    EXPECT_EQ(loader.DpiX(), 96.0f);
    EXPECT_EQ(loader.DpiY(), 96.0f);
    EXPECT_EQ(CD2DLoader::LibraryPath(), fs::absolute(folder / "libLumenor.so"));
}

TEST(D2DLoader, NoLoaderWithoutTheFileOrItsFactoryExport)
{
    struct Case {
        const char* name;
        const char* copyFrom;  // null: no file at all
    };
    // Both cases must end alike: a folder with no library, and a library that is there but lacks
    // the factory export.
    const Case cases[] = {
        {"missing file", nullptr},
        {"factory export missing", TAVRO_LUMENOR_WITHOUT_FACTORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tavrotest::TempDir folder;
        if (c.copyFrom)
            fs::copy_file(c.copyFrom, folder / "libLumenor.so");
        tavrotest::ScopedEnv program("TAVRO_PROGRAM_DIR", folder.Path().string());
        tavrotest::ScopedEnv render("TAVRO_RENDER", "");

        EXPECT_FALSE(CD2DLoader().IsLoaded());
        EXPECT_FALSE(CD2DLoader::StartForProcess());
        EXPECT_EQ(CD2DLoader::Current(), nullptr);
        // With no loader the process still gets a driver, the GDI+ one.
        std::unique_ptr<CDrawDrive> driver = CDrawDrive::ForProcess();
        EXPECT_NE(dynamic_cast<CGDIDrawDrive*>(driver.get()), nullptr);
    }
}

TEST(D2DLoader, RenderSwitchChoosesTheBackEndForTheProcess)
{
    {
        // The gdi switch keeps the loader from starting, though the d2d setting below starts one
        // in the same process.
        tavrotest::ScopedEnv render("TAVRO_RENDER", "gdi");
        EXPECT_FALSE(CD2DLoader::StartForProcess());
        EXPECT_EQ(CD2DLoader::Current(), nullptr);
    }
    tavrotest::ScopedEnv render("TAVRO_RENDER", "d2d");
    ASSERT_TRUE(CD2DLoader::StartForProcess());
    ASSERT_NE(CD2DLoader::Current(), nullptr);
    std::unique_ptr<CDrawDrive> driver = CDrawDrive::ForProcess();
    EXPECT_NE(dynamic_cast<CD2DDrawDrive*>(driver.get()), nullptr);
    // The driver goes before the loader it was made with. Without the Install(nullptr) Current()
    // would stay set for later tests, and some expect it to be null.
    driver.reset();
    CD2DLoader::Install(nullptr);
}

TEST(D2DLoader, MapsFontWeights)
{
    // 450 drops to 400, -4 means bold 700, and -1 and 0 give the normal 400; the other codes here
    // are weights already and pass unchanged.
    const std::pair<int, int> cases[] = {{700, 700}, {-4, 700}, {450, 400}, {100, 100}, {950, 950},
                                         {600, 600}, {400, 400}, {-1, 400}, {0, 400}};
    for (auto [code, weight] : cases)
        EXPECT_EQ(CD2DLoader::MapFontWeight(code), weight) << code;
}

}
