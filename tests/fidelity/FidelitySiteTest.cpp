// The fidelity site, built through the page API and build-all, judged by
// independent tools: headless Chromium places every box where the canvas
// shows it, breaks text lines at the same words and paints the template's
// colours; the Nu HTML checker, a CSS parser and tidy find no errors.
#include "FidelityProbe.h"

#include "canvas/draw/LineBreakRules.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "support/ExternalTools.h"
#include "support/FidelitySite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using tavrotest::FidelitySite;

namespace fidelity_site_test {

// A box may be this far off on each edge.
constexpr double kBoxTolerance = 1.0;
// Two pictures agree on a pixel when no channel differs by more than this;
// over the element areas of a page at most this share may disagree (text is
// anti-aliased by two renderers, and form controls are the browser's own).
constexpr int kPixelChannelTolerance = 64;
constexpr double kDifferingShare = 0.04;

// One page to compare. The name serves as the stem of the page file, the stem of its pictures and
// the suffix of the test's name, so it must be unique and hold only letters, digits and
// underscores, as GoogleTest demands. The height goes to the canvas and the browser alike.
struct PageCase {
    const char* name;
    int height;
};

const PageCase kPages[] = {{"index", 720}, {"form", 460}, {"news", 560}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const PageCase& page, std::ostream* out)
{
    *out << page.name;
}

fs::path BuildDir()
{
    const char* dir = std::getenv("TAVRO_TEST_BUILD_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

fs::path SourceDir()
{
    const char* dir = std::getenv("TAVRO_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

// Under the build folder and not in scratch_, so the pictures are not tied to the lifetime of the
// suite's temporary folder.
fs::path PictureDir()
{
    return BuildDir() / "test-pictures" / "fidelity";
}

// Only the exact text "true" counts; an unset variable, "1" or "TRUE" means a local run.
// REQUIRE_FILE uses this to choose between failing and skipping.
bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// The checkers the tests install with npm ci under tests/node_modules.
fs::path NodeModule(const std::string& relative)
{
    return SourceDir() / "tests" / "node_modules" / relative;
}

// FAIL and GTEST_SKIP both return from the enclosing function, so this belongs directly in a test
// body; in a helper it would leave only the helper. The do-while makes it one statement that takes
// a semicolon. A folder satisfies it as well as a file.
#define REQUIRE_FILE(path)                                                  \
    do {                                                                    \
        if (!fs::exists(path)) {                                            \
            if (InCi())                                                     \
                FAIL() << "missing " << (path);                             \
            GTEST_SKIP() << "missing " << (path) << " (npm ci in tests/)"; \
        }                                                                   \
    } while (0)

// The commands are shell text; the quotes keep a path with blanks together as one argument.
std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The extension includes its dot. Folder iteration has no defined order, so the sort keeps command
// lines and reports the same from run to run. A missing folder throws.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One site folder per test program run: the tests of this program may run
// side by side, each in a process of its own with its own filter.
std::string SiteName()
{
    // A filter of "FidelitySiteTest.TidyFindsNoErrors" gives the folder
    // "FidelitySiteTest_TidyFindsNoErrors", and "*" gives "_". The cast below is needed because
    // isalnum is undefined for negative char values.
    std::string name = testing::GTEST_FLAG(filter);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name.empty() ? "all" : name;
}

// Builds the site once per suite and shares it through static members, so tests should only read
// it. FidelityPageTest inherits the static set-up and counts as a suite of its own, so a run that
// includes both builds the site again for the second.
class FidelitySiteTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the folder must exist as a path before TAVRO_DATA_DIR can point into
        // it, and the variable must be set before the site is built. The harness lives only for
        // this set-up. The result is kept in built_ for tests to assert.
        scratch_ = std::make_unique<tavrotest::TempDir>();
        dataEnv_ = std::make_unique<tavrotest::ScopedEnv>("TAVRO_DATA_DIR", (scratch_->Path() / "user").string());
        os::TestHarness harness;
        site_ = std::make_unique<FidelitySite>(BuildDir() / "fidelity-sites" / SiteName());
        built_ = site_->BuildAll();
    }
    static void TearDownTestSuite()
    {
        // Reverse order of the set-up: the site goes while the variable still stands, and the
        // variable goes before the folder it names.
        site_.reset();
        dataEnv_.reset();
        scratch_.reset();
    }

    static std::unique_ptr<tavrotest::TempDir> scratch_;
    static std::unique_ptr<tavrotest::ScopedEnv> dataEnv_;
    static std::unique_ptr<FidelitySite> site_;
    static bool built_;
};

std::unique_ptr<tavrotest::TempDir> FidelitySiteTest::scratch_;
std::unique_ptr<tavrotest::ScopedEnv> FidelitySiteTest::dataEnv_;
std::unique_ptr<FidelitySite> FidelitySiteTest::site_;
bool FidelitySiteTest::built_ = false;

TEST_F(FidelitySiteTest, BuildAllWritesEveryPageWithASheetOfItsOwn)
{
    ASSERT_TRUE(built_);
    const fs::path html = site_->HtmlFolder();
    for (const char* file : {"index.html", "form.html", "news.html", "site_master.html", "card_tmp.html",
                             "styles/project.css", "styles/template.css", "styles/index.css", "styles/form.css",
                             "styles/news.css", "styles/site.master.css"})
        EXPECT_TRUE(fs::exists(html / file)) << file;
    // The content page links its master's sheet and its own.
    const std::string news = tavrotest::ReadFileBytes(html / "news.html");
    EXPECT_NE(news.find("/styles/site.master.css"), std::string::npos) << news;
    EXPECT_NE(news.find("/styles/news.css"), std::string::npos) << news;
}

TEST_F(FidelitySiteTest, NuHtmlCheckerFindsNoErrors)
{
    SITE_REQUIRE_TOOL("java");
    const fs::path jar = NodeModule("vnu-jar/build/dist/vnu.jar");
    REQUIRE_FILE(jar);
    std::string files;
    // All pages go into one command, so the Java machine starts only once.
    for (const fs::path& page : FilesWithExtension(site_->HtmlFolder(), ".html"))
        files += " " + Quote(page);
    // Starts at a value that fails the check below, so a status that was never filled in cannot
    // pass for success.
    int status = -1;
    const std::string report =
        tavrotest::RunTool("java -jar " + Quote(jar) + " --errors-only --format gnu" + files + " 2>&1", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report, "");
}

TEST_F(FidelitySiteTest, StylesheetsParseWithoutErrors)
{
    SITE_REQUIRE_TOOL("node");
    REQUIRE_FILE(NodeModule("css-tree"));
    std::string files;
    const std::vector<fs::path> sheets = FilesWithExtension(site_->HtmlFolder() / "styles", ".css");
    // Keeps the test from passing on an empty or partial folder; six is the number of sheets the
    // build test above names.
    ASSERT_GE(sheets.size(), 6u);
    for (const fs::path& sheet : sheets)
        files += " " + Quote(sheet);
    int status = -1;
    const std::string report = tavrotest::RunTool(
        "NODE_PATH=" + Quote(SourceDir() / "tests" / "node_modules") + " node "
            + Quote(SourceDir() / "tests" / "support" / "CheckCss.js") + files + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report, "");
}

TEST_F(FidelitySiteTest, TidyFindsNoErrors)
{
    SITE_REQUIRE_TOOL("tidy");
    // One run per page, so that the status and the report belong to the page named in the failure
    // message.
    for (const fs::path& page : FilesWithExtension(site_->HtmlFolder(), ".html")) {
        int status = -1;
        const std::string report = tavrotest::RunTool("tidy -e -q " + Quote(page) + " 2>&1", &status);
        // 0: clean, 1: warnings only, 2: errors.
        EXPECT_LT(status, 2) << page << "\n" << report;
        EXPECT_EQ(report.find("Error:"), std::string::npos) << page << "\n" << report;
    }
}

class FidelityPageTest : public FidelitySiteTest, public testing::WithParamInterface<PageCase> {};

TEST_P(FidelityPageTest, BoxesLinesAndColoursMatchTheCanvas)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    ASSERT_TRUE(built_);
    const PageCase page = GetParam();
    const fs::path canvasPng = PictureDir() / (std::string(page.name) + ".canvas.png");
    const fs::path browserPng = PictureDir() / (std::string(page.name) + ".browser.png");
    fidelity::ShownPage canvas;
    {
        // The block ends the harness once the canvas has been read and before Chromium is started.
        os::TestHarness harness;
        canvas = fidelity::ShowOnCanvas(site_->PagePath(os::FromUtf8(page.name) + L".qel"), FidelitySite::kPageWidth,
                                        page.height, canvasPng);
    }
    const fidelity::ShownPage browser =
        fidelity::ProbeInChromium(site_->HtmlFolder(), page.name, FidelitySite::kPageWidth, page.height, browserPng);
    ASSERT_FALSE(canvas.empty());
    ASSERT_FALSE(browser.empty());

    // Holds the worst edge of each box found on both sides, for the summary below. Checks in the
    // loop are EXPECTs, so one bad box hides neither the others nor the joined picture.
    std::vector<double> errors;
    for (const auto& [name, shown] : canvas) {
        auto found = browser.find(name);
        if (found == browser.end()) {
            ADD_FAILURE() << name << " is on the canvas but not in the page";
            continue;
        }
        const fidelity::ShownBox& b = found->second;
        // The largest of the four edge differences, not their sum: edges off by 0.6, 0, 1.2 and 0
        // give 1.2, which exceeds the tolerance of 1.
        const double error = std::max({std::abs(b.left - shown.left), std::abs(b.top - shown.top),
                                       std::abs(b.right - shown.right), std::abs(b.bottom - shown.bottom)});
        errors.push_back(error);
        EXPECT_LE(error, kBoxTolerance) << name << ": canvas " << shown.left << "," << shown.top << "-" << shown.right
                                        << "," << shown.bottom << " browser " << b.left << "," << b.top << "-"
                                        << b.right << "," << b.bottom;
        fidelity::ExpectSameLines(name, shown, b);
    }
    // The loop above catches boxes missing from the page; this one catches extra boxes in it.
    for (const auto& [name, shown] : browser)
        EXPECT_TRUE(canvas.count(name)) << name << " is in the page but not on the canvas";

    // The name is a plain char pointer; making one side a std::string compares the text instead of
    // the addresses.
    if (page.name == std::string("index")) {
        // The template's root (the instance) and its child wear their colours.
        EXPECT_EQ(browser.count("card") ? browser.at("card").background : "", "rgb(30,120,200)");
        EXPECT_EQ(browser.count("card-title") ? browser.at("card-title").background : "", "rgb(250,220,80)");
    }

    const double differing = fidelity::CompareAndJoin(canvasPng, browserPng, canvas, kPixelChannelTolerance,
                                                      PictureDir() / (std::string(page.name) + ".png"));
    // Sorted so that the last entry is the largest. The list can be empty here if no canvas box
    // was found in the page, hence the guard before back().
    std::sort(errors.begin(), errors.end());
    std::cout << page.name << ": " << errors.size() << " boxes, largest error "
              << (errors.empty() ? 0.0 : errors.back()) << " px, " << differing * 100 << "% of the element area's pixels differ\n";
    EXPECT_LE(differing, kDifferingShare) << "see " << (PictureDir() / (std::string(page.name) + ".png"));
    RecordProperty("boxes", int(errors.size()));
    RecordProperty("differing_pixel_share", std::to_string(differing));
}

// The generator ends the test names in "/index", "/form" and "/news" instead of "/0", "/1" and
// "/2", so a filter can pick a page by name.
INSTANTIATE_TEST_SUITE_P(Pages, FidelityPageTest, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}
