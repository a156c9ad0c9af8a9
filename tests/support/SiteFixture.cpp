/*
 * Sets up what a site generation test needs: a clean output folder, a current project in the
 * application's shared services, and elements with their layout rows. SiteFixture changes state of
 * the whole process, namely the environment, the current project and the configuration, so
 * fixtures must not overlap. TestPage builds the page model separately from it. Generated text is
 * then read back through Read and checked with MatchesGolden.
 */
#include "support/SiteFixture.h"

#include "generate/CSiteServices.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace sitetest {

// The build tree holds tests/<program>; its cache names the source tree.
fs::path BuildDir()
{
    // A variable that is set but empty counts as unset, since an empty path would make the folders
    // built from it relative to the working directory.
    if (const char* dir = std::getenv("TAVRO_TEST_BUILD_DIR"); dir && *dir)
        return dir;
    // The link names the running program, so <build>/tests/<program> loses two parts and leaves
    // <build>.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path SourceDir()
{
    if (const char* dir = std::getenv("TAVRO_SOURCE_DIR"); dir && *dir)
        return dir;
    const std::string cache = tavrotest::ReadFileBytes(BuildDir() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    const size_t at = cache.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    // Takes the rest of the cache line after the key: "CMAKE_HOME_DIRECTORY:INTERNAL=/src/app"
    // gives "/src/app". Without a final newline the length is larger than what is left, and substr
    // stops at the end of the text.
    return cache.substr(start, cache.find('\n', start) - start);
}

fs::path GoldenPath(const std::string& name)
{
    return SourceDir() / "tests" / "golden" / "generate" / name;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual)
{
    const fs::path path = GoldenPath(name);
    // Being set is enough, whatever the value. The test then passes without comparing, so a
    // rebaselining run proves nothing about the output.
    if (std::getenv("TAVRO_REBASELINE")) {
        fs::create_directories(path.parent_path());
        tavrotest::WriteFileBytes(path, actual);
        return ::testing::AssertionSuccess();
    }
    if (!fs::exists(path))
        return ::testing::AssertionFailure() << "missing " << path << "; run with TAVRO_REBASELINE=1 to create it";
    const std::string expected = tavrotest::ReadFileBytes(path);
    // Compares byte for byte, so a change in line endings or encoding fails too.
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs:\n--- expected\n" << expected << "\n--- actual\n" << actual;
}

CUnitValue Percent(float percent)
{
    CUnitValue length = Px(percent);
    length.unit = UnitCode::Percent;
    return length;
}

CBoxSides Sides(float top, float right, float bottom, float left)
{
    CBoxSides sides;
    sides.top = Px(top);
    sides.right = Px(right);
    sides.bottom = Px(bottom);
    sides.left = Px(left);
    return sides;
}

CColorRGBA Rgb(int r, int g, int b)
{
    return CColorRGBA::FromRGBA(r, g, b, 255);
}

TestPage::TestPage() = default;

TestPage::~TestPage()
{
    DeleteElementList(&elements, false);
}

// Keeps three records in step: the element's own rectangle and lengths, its layout row, and its
// place in the tree. An element goes either into its parent's children or into the page's
// top-level list, never both.
CElemeBaseAttrModel* TestPage::Add(int kind, int left, int top, int width, int height, const std::wstring& rowKey,
                                   CElemeBaseAttrModel* parent)
{
    auto* e = new CElemeBaseAttrModel();
    e->kind = kind;
    // SetRect takes edges, not a size: left 10 with width 100 gives right 110.
    e->SetRect(left, top, left + width, top + height);
    e->width = Px(static_cast<float>(width));
    e->height = Px(static_cast<float>(height));
    e->rowId = rowKey;
    // The first use of a key creates the row; later boxes with the same key join it. The row
    // counts as multi-member from its second box on.
    CRowIdEntry& row = rows[rowKey];
    row.rowId = rowKey;
    row.members[e->GetId()] = e->GetRect();
    row.lastElement = e->GetId();
    row.multiMember = row.members.size() > 1 ? 1 : 0;
    if (parent) {
        e->parent = parent;
        parent->children.push_back(e);
    } else {
        elements.push_back(e);
    }
    return e;
}

// One data folder and one program folder for the whole test program: the
// application keeps the data folder it made first.
const fs::path& SharedScratch()
{
    static tavrotest::TempDir scratch;
    // A static initialiser runs once, so the files are copied on the first call only and later
    // calls just return the path.
    static const bool prepared = [] {
        const fs::path program = scratch / "program";
        const fs::path source = SourceDir() / "data";
        // Both spellings are filled because they are different folders on a case-sensitive file
        // system.
        for (const char* folder : {"data", "Data"}) {
            fs::create_directories(program / folder);
            for (const char* name : {"base.css", "var.tc", "Web.config"})
                fs::copy_file(source / name, program / folder / name, fs::copy_options::overwrite_existing);
        }
        return true;
    }();
    (void)prepared;
    return scratch.Path();
}

// The configuration is copied in the initialiser list, before the body changes the environment or
// the project, so the destructor can put back the state from before the test.
SiteFixture::SiteFixture(int kind, const std::string& charset) : savedConfig_(SiteServices().GetConfig())
{
    dataEnv_ = std::make_unique<tavrotest::ScopedEnv>("TAVRO_DATA_DIR", (SharedScratch() / "user").string());
    programEnv_ = std::make_unique<tavrotest::ScopedEnv>("TAVRO_PROGRAM_DIR", (SharedScratch() / "program").string());

    // The folder is named after the running test, so a fixture can only be made while a test runs.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = BuildDir() / "generated-sites"
        / (std::string(info->test_suite_name()) + "." + info->name());
    // Output of an earlier run is removed, or a file no longer generated could still be found by
    // the test.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "BIN");
    auto project = std::make_unique<CProjectModel>();
    project->folder = WinFolder();
    project->kind = kind;
    project->charset = os::FromUtf8(charset);
    project->name = L"site";
    project->projectFileName = L"site.qpro";
    SiteServices().SetCurrentProject(std::move(project));
}

SiteFixture::~SiteFixture()
{
    // The project is dropped and the settings restored while the environment overrides are still
    // in place, as members are destroyed after this body.
    SiteServices().SetCurrentProject(nullptr);
    SiteServices().GetConfig() = savedConfig_;
}

CProjectModel& SiteFixture::Project()
{
    return *SiteServices().GetCurrentProject();
}

std::wstring SiteFixture::WinFolder() const
{
    return os::FromUtf8(folder_.string());
}

std::wstring SiteFixture::PagePath(const std::wstring& binRelative) const
{
    return WinFolder() + L"\\BIN\\" + binRelative;
}

std::string SiteFixture::Read(const std::string& relative) const
{
    // Letter case is the program's choice ("HTML" and "html" are one folder).
    return tavrotest::ReadFileBytes(Resolve(relative));
}

fs::path SiteFixture::Resolve(const std::string& relative) const
{
    // The slashes of the whole path are turned, the folder's as well as those in the relative
    // part: "html/a.css" ends up as "\html\a.css" behind the folder.
    std::wstring path = WinFolder() + L"\\" + os::FromUtf8(relative);
    for (wchar_t& ch : path)
        if (ch == L'/')
            ch = L'\\';
    return os::ResolveWinPath(path);
}

}
