/*
 * Sets up a small site project on disk and makes it the current one, so that a test can build the
 * site and compare the result with stored goldens. The constructor does all the setup: it points
 * the environment at shared scratch folders, empties the test's folder, adds the template and
 * saves the pages through CPageLoader. The elements take their ids from one counter, so the order
 * of these steps shows in the written files. MatchesGoldens is meant for after the build, and the
 * destructor drops the project again.
 */
#include "support/BuildAllSite.h"

#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "generate/CBuildPage.h"
#include "generate/CSiteServices.h"
#include "model/CColorRGBA.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/CodePage.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/SiteFixture.h"

namespace fs = std::filesystem;

namespace tavrotest {

namespace {

// SaveMaster writes the same 800 by hand into the rects of its boxes, so a new width has to be
// changed in both places.
constexpr int kPageWidth = 800;

fs::path BuildTree()
{
    if (const char* dir = std::getenv("TAVRO_TEST_BUILD_DIR"); dir && *dir)
        return dir;
    // The link resolves to the running binary, and the tree is two steps up: /b/tests/run gives
    // /b.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path SourceTree()
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    return source ? source : TAVRO_TEST_SOURCE_DIR;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files below a folder, by their path relative to it.
std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    // A missing folder counts as empty, where the iterator would throw. MatchesGoldens relies on
    // this to report an unbuilt site or absent goldens as an ordinary failure.
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).generic_string());
    return files;
}

// Element ids appear in the written class names: the site's are numbered,
// not random, so every run writes the same bytes.
int lastId = 0;

std::wstring NextId()
{
    // Room for 32 hex digits and the terminator; the tenth id ends in A.
    wchar_t text[33];
    std::swprintf(text, 33, L"%032X", unsigned(++lastId));
    return text;
}

// A box in its own layout row; parent null for a top-level element.
CElemeBaseAttrModel* AddBox(CPageSide& page, int kind, const CIntRect& rect, const std::wstring& rowId,
                            CElemeBaseAttrModel* parent)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = NextId();
    element->kind = kind;
    element->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    element->rowId = rowId;
    CRowIdEntry row;
    row.rowId = rowId;
    row.members[element->elementId] = {};
    row.lastElement = element->elementId;
    page.GetDocument().GetRows().InsertRow(rowId, row);
    // A child is reached through its parent, so it does not also enter the page's top-level list.
    if (parent)
        element->AttachAsChild(parent);
    else
        page.GetElements().push_back(element);
    return element;
}

CPageData& NewPage(CBuildPage& page, const std::wstring& folder, const std::wstring& relative, int type)
{
    CPageData& data = page.GetPageData();
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so a.qel stays whole while
    // news\list.qel gives list.qel.
    data.name = relative.substr(relative.rfind(L'\\') + 1);
    data.pageType = type;
    data.width = kPageWidth;
    data.filePath = folder + L"\\BIN\\" + relative;
    fs::create_directories(fs::path(os::ToUtf8(data.filePath)).parent_path());
    return data;
}

}

BuildAllSite::BuildAllSite(int kind) : kind_(kind)
{
    // Each fixture numbers afresh, so its ids do not depend on the tests that ran before it in the
    // same process. An element added in an earlier step shifts the ids of all later ones, and the
    // goldens with them.
    lastId = 0;
    // The shipped base stylesheet, not a copy some earlier run left in a
    // data folder.
    dataEnv_ = std::make_unique<ScopedEnv>("TAVRO_DATA_DIR", (sitetest::SharedScratch() / "user").string());
    programEnv_ = std::make_unique<ScopedEnv>("TAVRO_PROGRAM_DIR", (sitetest::SharedScratch() / "program").string());
    // GoogleTest gives null here outside a running test, so the fixture has to be made inside one.
    // Suite and test name form the folder, as in Build.Html; a second fixture in the same test
    // would empty the folder of the first.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = BuildTree() / "generated-sites" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "BIN");
    auto project = std::make_unique<CProjectModel>();
    project->folder = os::FromUtf8(folder_.string());
    project->kind = kind;
    project->name = L"site";
    project->projectFileName = L"site.qpro";
    SiteServices().SetCurrentProject(std::move(project));
    // The steps are void methods because ASSERT_TRUE returns from the function it stands in, which
    // a constructor does not allow. A failed save ends its own step and fails the test, but the
    // steps after it still run.
    AddTemplate();
    SaveMaster();
    SavePageInMaster();
    SavePlainPage();
    SaveNestedPage();
    // Masters are read again from their files, as in a fresh session.
    SiteServices().GetCurrentProject()->ClearMasterPages();
}

BuildAllSite::~BuildAllSite()
{
    // This body runs before the members are destroyed, so the project is dropped while both
    // ScopedEnv objects still exist.
    SiteServices().SetCurrentProject(nullptr);
}

void BuildAllSite::AddTemplate()
{
    CProjectModel& project = *SiteServices().GetCurrentProject();
    auto record = std::make_unique<CTemplateRecord>();
    // The template instance in SavePlainPage refers to this name, not to card.tqel, the key the
    // record is stored under.
    record->name = L"card";
    record->pageData = std::make_shared<CPageData>();
    record->pageData->pageType = PageType::Template;
    record->pageData->name = L"card.tqel";
    record->pageData->guid = L"0123456789ABCDEF0123456789ABCDEF";
    record->pageData->filePath = project.folder + L"\\BIN\\card.tqel";
    auto* root = new CElemeBaseAttrModel();
    root->elementId = NextId();
    root->rowId = L"r";
    root->SetRect(0, 0, 200, 80);
    root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
    record->rows[L"r"].rowId = L"r";
    record->rows[L"r"].members[root->elementId] = {};
    record->rows[L"r"].lastElement = root->elementId;
    record->elements.push_back(root);
    project.SetTemplate(L"card.tqel", std::move(record));
}

void BuildAllSite::SaveMaster()
{
    CBuildPage master;
    NewPage(master, os::FromUtf8(folder_.string()), L"m.mqel", PageType::Master);
    CElemeBaseAttrModel* header = AddBox(master, ElemeKind::Div, {0, 0, 800, 60}, L"row1", nullptr);
    header->text = L"site-header";
    CElemeBaseAttrModel* slot = AddBox(master, ElemeKind::Div, {0, 60, 800, 400}, L"row2", nullptr);
    // Marks this box as the container; the holder in SavePageInMaster repeats its htmlId, main, in
    // text4.
    slot->masterContainer = 1;
    slot->htmlId = L"main";
    ASSERT_TRUE(CPageLoader(&master).SavePage());
}

void BuildAllSite::SavePageInMaster()
{
    CBuildPage content;
    CPageData& page = NewPage(content, os::FromUtf8(folder_.string()), L"a.qel", PageType::Normal);
    page.masterPagePath = L"\\m.mqel";
    // The holder gets no rect or row and goes into the master content list instead of the page's
    // elements. Its child, the text, is what has a place in the layout.
    auto* holder = new CElemeBaseAttrModel();
    holder->elementId = NextId();
    holder->text4 = L"main";
    auto* text = new CElemeBaseAttrModel();
    text->elementId = NextId();
    text->text = L"words-in-the-container";
    text->SetRect(10, 10, 300, 40);
    text->AttachAsChild(holder);
    content.GetDocument().GetMasterContent().push_back(holder);
    text->rowId = L"row3";
    CRowIdEntry row;
    row.rowId = L"row3";
    row.members[text->elementId] = {};
    row.lastElement = text->elementId;
    content.GetDocument().GetRows().InsertRow(L"row3", row);
    ASSERT_TRUE(CPageLoader(&content).SavePage());
}

void BuildAllSite::SavePlainPage()
{
    CBuildPage plain;
    NewPage(plain, os::FromUtf8(folder_.string()), L"plain.qel", PageType::Normal);
    CElemeBaseAttrModel* title = AddBox(plain, ElemeKind::Div, {0, 0, 600, 40}, L"row1", nullptr);
    title->text = L"plain-title";
    auto font = std::make_unique<CFontStyle>();
    font->size = 18;
    title->SetFont(std::move(font));
    CElemeBaseAttrModel* link = AddBox(plain, ElemeKind::Link, {0, 40, 200, 70}, L"row2", nullptr);
    link->text = L"a-link";
    CElemeBaseAttrModel* box = AddBox(plain, ElemeKind::Div, {0, 70, 600, 300}, L"row3", nullptr);
    // Rects of children are in page coordinates, not relative to the box: a top of 80 lies 10
    // below the box's top at 70.
    AddBox(plain, ElemeKind::TextInput, {10, 80, 210, 110}, L"row4", box);
    AddBox(plain, ElemeKind::Button, {10, 120, 110, 150}, L"row5", box)->text = L"send";
    CElemeBaseAttrModel* instance = AddBox(plain, ElemeKind::Template, {0, 300, 200, 380}, L"row6", nullptr);
    instance->text2 = L"card";
    ASSERT_TRUE(CPageLoader(&plain).SavePage());
}

void BuildAllSite::SaveNestedPage()
{
    CBuildPage nested;
    NewPage(nested, os::FromUtf8(folder_.string()), L"news\\list.qel", PageType::Normal);
    CElemeBaseAttrModel* list = AddBox(nested, ElemeKind::Ul, {0, 0, 400, 200}, L"row1", nullptr);
    AddBox(nested, ElemeKind::Li, {0, 0, 400, 30}, L"row2", list)->text = L"first";
    AddBox(nested, ElemeKind::Li, {0, 30, 400, 60}, L"row3", list)->text = L"second";
    ASSERT_TRUE(CPageLoader(&nested).SavePage());
}

::testing::AssertionResult BuildAllSite::MatchesGoldens() const
{
    const fs::path golden = SourceTree() / "tests" / "golden" / "generate" / ("build-all-" + std::to_string(kind_));
    const std::set<std::string> written = FilesBelow(folder_ / "html");
    // Has to come before the rebaseline, which would otherwise delete the goldens and put nothing
    // in their place when the build wrote no files.
    if (written.empty())
        return ::testing::AssertionFailure() << "nothing written below " << folder_ / "html";
    const char* rebaseline = std::getenv("TAVRO_REBASELINE");
    if (rebaseline && std::string(rebaseline) == "1") {
        fs::remove_all(golden);
        for (const std::string& file : written) {
            fs::create_directories((golden / file).parent_path());
            fs::copy_file(folder_ / "html" / file, golden / file);
        }
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    const std::set<std::string> expected = FilesBelow(golden);
    // Missing files are looked for first, then extra or changed ones. The sets are sorted, so with
    // several differences of one sort the first by path is reported, the same on every run.
    for (const std::string& file : expected)
        if (!written.count(file))
            return ::testing::AssertionFailure() << file << " was not written";
    for (const std::string& file : written) {
        if (!expected.count(file))
            return ::testing::AssertionFailure() << file << " was written but has no golden in " << golden;
        if (ReadAll(folder_ / "html" / file) != ReadAll(golden / file))
            return ::testing::AssertionFailure() << file << " differs from " << golden / file;
    }
    return ::testing::AssertionSuccess();
}

}
