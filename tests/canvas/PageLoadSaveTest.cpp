// Loading pages into open page views and saving them back, with their master
// and template registrations and the pictures of their elements.
#include "support/FailNthFileOp.h"
#include "support/KeptPlaces.h"
#include "support/StoreTestSupport.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/animation/CAnimTriggerMap.h"
#include "model/animation/CAnimationData.h"
#include "model/TransitionRecord.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "store/CPageLoader.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace page_load_save_test {

// Every page made by NewPage carries this guid, so a test knows beforehand the key under which the
// page's pictures or template code are held.
constexpr wchar_t kPageGuid[] = L"0123456789abcdef0123456789abcdef";

// A page view as the document tabs keep one; it frees the page's elements.
struct OpenPage {
    // The view's element list holds raw pointers. Whatever a test pushes into it is freed by the
    // destructor below, so a test must not delete such an element itself.
    CPageView view;

    // The master content's holders are elements inside this view's own tree, so the content lets
    // go of them before the tree is deleted. In the other order Detach would work on elements
    // already freed.
    ~OpenPage()
    {
        Document().GetMasterPageContent().Detach();
        DeleteElementList(&view.GetElements(), false);
    }
    CPageDocument& Document() { return view.GetDocument(); }
    CPageData& Page() { return view.GetPageData(); }
    // Each save runs through a new loader, so what a save must remember from the load, such as
    // loadedDamaged, has to live in the view or its document and not in the loader.
    bool Save() { return CPageLoader(&view).SavePage(); }
};

// The counts a saved page header announces.
struct HeaderCounts {
    int cidC = 0, elements = 0, rows = 0, guides = 0, content = 0;
};

// GoogleTest builds a new fixture for each test, so each starts with its own folder and its own
// project model, with no master pages or templates registered by another test.
class PageLoadSaveTest : public ::testing::Test {
protected:
    // The folders have to exist before the first page or picture is written. Pages go to BIN,
    // while picture paths inside a page are relative to HTML.
    void SetUp() override
    {
        std::filesystem::create_directories(dir_.Path() / "BIN");
        std::filesystem::create_directories(dir_.Path() / "HTML" / "img");
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // From here on the canvas services own the model and model_ only looks at it.
        model_ = model.get();
        CanvasServices().SetCurrentProject(std::move(model));
    }
    // Runs after the test body has returned, so the views a test holds in local variables are
    // destroyed while the project is still set. model_ must not be used after this.
    void TearDown() override { CanvasServices().SetCurrentProject(nullptr); }

    // BinPath and BinFile name the same file in two forms: the wide path with backslashes is what
    // the loader and serializer get, the filesystem path is what the tests use to read, cut or
    // remove the file themselves.
    std::wstring BinPath(const std::wstring& name) const { return model_->folder + L"\\BIN\\" + name; }
    std::filesystem::path BinFile(const std::string& name) const { return dir_.Path() / "BIN" / name; }

    // The file of a new page, as the add-page dialog writes it.
    void CreatePage(const std::wstring& name, int type, int width, const std::wstring& master)
    {
        // No guid is set here. A test that needs a known one sets it on the opened page before
        // saving, as the template test does.
        CPageData page;
        page.name = name;
        page.pageType = type;
        page.width = width;
        page.masterPagePath = master;
        page.filePath = BinPath(name);
        // A failed ASSERT leaves only this helper, not the test that called it. The failure is
        // still recorded, but the test goes on without its file.
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
    }

    // A view that shows the page file, loaded the way a document tab does.
    std::unique_ptr<OpenPage> Open(const std::wstring& name)
    {
        auto open = std::make_unique<OpenPage>();
        // The draw object belongs to the fixture, so it outlives the views that a test keeps in
        // local variables.
        open->view.SetDraw(&draw_);
        // LoadPage takes the address of the pointer, which therefore has to be a named variable.
        // Tests read the result through the view and not through this local.
        CPageData* page = &open->Page();
        page->filePath = BinPath(name);
        // The return value is not looked at. Tests judge a load by the elements in the view, the
        // loadedDamaged flag and the prompts shown, so a load that fails still yields a view to
        // inspect.
        CPageLoader(&open->view).LoadPage(&page);
        return open;
    }

    // A new page in a view, not yet saved.
    std::unique_ptr<OpenPage> NewPage(const std::wstring& name, int type)
    {
        auto open = std::make_unique<OpenPage>();
        open->view.SetDraw(&draw_);
        open->Page().name = name;
        open->Page().guid = kPageGuid;
        open->Page().pageType = type;
        open->Page().filePath = BinPath(name);
        return open;
    }

    // Makes an element of 100 by 40 at the given corner: left 10 and top 10 give the rectangle 10,
    // 10, 110, 50. With a parent, the element joins that parent's tree. Without one the caller
    // receives a loose raw pointer and must put it into a list that gets freed, normally the
    // view's.
    static CElemeBaseAttrModel* Box(const std::wstring& id, CElemeBaseAttrModel* parent, int left, int top)
    {
        auto* element = storetest::MakeBareElement(id).release();
        element->kind = ElemeKind::Div;
        element->outerRect = {left, top, left + 100, top + 40};
        if (parent)
            element->AttachAsChild(parent);
        return element;
    }

    // Reads just the header record into a scratch page, with no view involved. The counts are
    // therefore what the file announces, not what a full load makes of them. The five integers are
    // filled by reference, in the order HeaderCounts declares them.
    static HeaderCounts ReadCounts(const std::wstring& path)
    {
        HeaderCounts counts;
        CPageData page;
        CRecordFile file(path, true);
        CProjectLoader().ReadPageHeader(file, page, counts.cidC, counts.elements, counts.rows, counts.guides,
                                        counts.content);
        return counts;
    }

    // Walks the tree depth first and lists a parent before its children, so a root with one child
    // and one grandchild gives three names in that order. It follows children only; the
    // instanceContent of a template instance is not visited.
    static std::vector<std::wstring> SerialNames(const CElementList& list)
    {
        std::vector<std::wstring> names;
        for (const CElemeBaseAttrModel* element : list) {
            names.push_back(element->serialName);
            for (const std::wstring& child : SerialNames(element->children))
                names.push_back(child);
        }
        return names;
    }

    // Declared first and so destroyed last among the members, and in any case after TearDown has
    // dropped the project whose folder lies inside it.
    tavrotest::TempDir dir_;
    GDIDraw draw_;
    // Not owned. Valid from SetUp until TearDown.
    CProjectModel* model_ = nullptr;
};

// Fills a page with one or more of each part: nested elements, styles, a row and guides. The byte
// comparison at the end also catches lost or reordered data that the single checks in between do
// not name.
TEST_F(PageLoadSaveTest, ASavedPageReloadsAndSavesAgainToTheSameBytes)
{
    auto written = NewPage(L"index.qel", PageType::Normal);
    written->Page().width = 1000;
    written->Page().style = std::make_unique<CStyleTable>();
    written->Page().style->backgroundColor = CColorRGBA::FromRGBA(10, 20, 30, 255);
    CElemeBaseAttrModel* root = Box(L"root", nullptr, 0, 0);
    root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(200, 100, 50, 255);
    CElemeBaseAttrModel* child = Box(L"child", root, 10, 10);
    Box(L"grandchild", child, 20, 20);
    written->view.GetElements().push_back(root);
    // The row is stored under the same key as its rowId, and its one member has the rectangle of
    // the root box, 100 by 40 at the origin.
    CRowIdEntry row;
    row.rowId = L"row1";
    row.members[L"root"] = {0, 0, 100, 40};
    row.rect = {0, 0, 100, 40};
    written->Document().GetRows().InsertRow(L"row1", row);
    // Two vertical guides, each one pixel wide and 800 high, at x 40 and x 300.
    for (int position : {40, 300}) {
        auto guide = std::make_unique<CPageAuxiliaryLineDraw>();
        guide->SetOrientation(CPageAuxiliaryLineDraw::kVertical);
        guide->SetRect(position, 0, position + 1, 800);
        written->view.GetGuides().GetLines().push_back(std::move(guide));
    }
    ASSERT_TRUE(written->Save());
    // Taken now, because the second save goes to the same path and overwrites this file.
    const std::string first = tavrotest::ReadFileBytes(BinFile("index.qel"));

    auto reloaded = Open(L"index.qel");
    ASSERT_EQ(reloaded->view.GetElements().size(), 1u);
    // Serial names are numbered through the nesting, parent before child, and do not derive from
    // the ids root, child and grandchild.
    EXPECT_EQ(SerialNames(reloaded->view.GetElements()), (std::vector<std::wstring>{L"c1", L"c2", L"c3"}));
    EXPECT_EQ(reloaded->Document().GetRows().Size(), 1u);
    EXPECT_EQ(reloaded->view.GetGuides().GetLines().size(), 2u);
    ASSERT_NE(reloaded->Page().style, nullptr);
    ASSERT_NE(reloaded->view.GetPictures(), nullptr);
    // The guid was never given to the reloading view, so it can only have come from the file.
    EXPECT_EQ(reloaded->view.GetPictures()->GetOwnerKey(), kPageGuid);

    ASSERT_TRUE(reloaded->Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("index.qel")), first);
}

// A page loaded into an open view: every element read sits at the place
// its list keeps for it.
TEST_F(PageLoadSaveTest, EveryLoadedElementIsAtItsKeptPlace)
{
    // Three roots with three children each, twelve elements in all. With several siblings on both
    // levels, a wrong position within a list can show; with single elements each place would be
    // the first.
    auto written = NewPage(L"index.qel", PageType::Normal);
    for (int i = 0; i < 3; ++i) {
        CElemeBaseAttrModel* root = Box(L"root" + std::to_wstring(i), nullptr, 0, i * 50);
        for (int j = 0; j < 3; ++j)
            Box(L"child" + std::to_wstring(i) + std::to_wstring(j), root, j * 20, i * 50);
        written->view.GetElements().push_back(root);
    }
    ASSERT_TRUE(written->Save());

    auto reloaded = Open(L"index.qel");
    ASSERT_EQ(reloaded->view.GetElements().size(), 3u);
    EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(reloaded->view.GetElements()));
}

TEST_F(PageLoadSaveTest, APageWithAMasterPageSavesItsContentWithMNames)
{
    // The master file has to be there before the page is opened, since loading the page reads its
    // master too. This master is empty, so it offers no holder and the content goes into the
    // document's own list.
    CreatePage(L"m.mqel", PageType::Master, 960, L"");
    CreatePage(L"p.qel", PageType::Normal, 100, L"\\m.mqel");
    auto page = Open(L"p.qel");
    ASSERT_NE(page->Document().GetMasterPageData(), nullptr);
    for (const wchar_t* id : {L"a", L"b", L"c"})
        page->Document().GetMasterContent().push_back(Box(id, nullptr, 0, 0));
    ASSERT_TRUE(page->Save());

    const HeaderCounts counts = ReadCounts(BinPath(L"p.qel"));
    // Content placed in a master is counted apart from the page's own elements: none of the
    // latter, three of the former.
    EXPECT_EQ(counts.elements, 0);
    EXPECT_EQ(counts.content, 3);
    auto reloaded = Open(L"p.qel");
    EXPECT_TRUE(reloaded->view.GetElements().empty());
    EXPECT_EQ(SerialNames(reloaded->Document().GetMasterContent()),
              (std::vector<std::wstring>{L"m1", L"m2", L"m3"}));
    // The page was created 100 wide; 960 is the width of its master, which a page takes over when
    // it is loaded.
    EXPECT_EQ(reloaded->Page().width, 960);
}

TEST_F(PageLoadSaveTest, APageShownInItsMasterSavesOnlyItsContentAndReloadsByteIdentical)
{
    auto master = NewPage(L"m.mqel", PageType::Master);
    master->Page().width = 960;
    CElemeBaseAttrModel* frame = Box(L"frame", nullptr, 0, 0);
    CElemeBaseAttrModel* slot = Box(L"slot", frame, 10, 10);
    // Marks the slot as a place for page content. It is the one element so marked, which is why
    // Rebuild later finds exactly one holder, while the frame around it is none.
    slot->masterContainer = 1;
    slot->htmlId = L"main";
    master->view.GetElements().push_back(frame);
    ASSERT_TRUE(master->Save());
    CreatePage(L"p.qel", PageType::Normal, 100, L"\\m.mqel");
    {
        // The inner scope destroys this view before the file is checked and opened again, so the
        // second view gets its content from the file alone.
        auto page = Open(L"p.qel");
        CMasterPageContent& content = page->Document().GetMasterPageContent();
        // Holders are gathered by Rebuild, so it has to run after the load and before they are
        // counted or used. The reloaded view below needs the same step.
        content.Rebuild();
        ASSERT_EQ(content.GetHolderCount(), 1);
        // The text becomes a child of the master's slot and so sits in the same tree as the frame.
        // The save has to tell them apart: the header must announce 0 elements and 1 content
        // element, leaving frame and slot to the master file.
        Box(L"text", content.GetHolders().front(), 0, 0);
        ASSERT_TRUE(page->Save());
    }
    const HeaderCounts counts = ReadCounts(BinPath(L"p.qel"));
    EXPECT_EQ(counts.elements, 0);
    EXPECT_EQ(counts.content, 1);
    const auto first = tavrotest::ReadFileBytes(BinFile("p.qel"));

    auto reloaded = Open(L"p.qel");
    CMasterPageContent& content = reloaded->Document().GetMasterPageContent();
    content.Rebuild();
    ASSERT_EQ(content.GetHolderCount(), 1);
    // The holder is the slot inside the tree that the view shows: its parent is the frame, the
    // view's first element.
    EXPECT_EQ(content.GetHolders().front()->parent, reloaded->view.GetElements().front());
    ASSERT_TRUE(reloaded->Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel")), first);
}

TEST_F(PageLoadSaveTest, ATemplatePageIsRegisteredAndSavedWithItsLetterNameWithoutItsCode)
{
    CreatePage(L"box.tqel", PageType::Template, 300, L"");
    auto page = Open(L"box.tqel");
    ASSERT_NE(model_->FindTemplate(L"box.tqel"), nullptr);
    // Compares the shared pointers themselves: the registered template and the open view use one
    // page record, so the changes made to the page below are seen through the entry as well.
    EXPECT_EQ(model_->FindTemplate(L"box.tqel")->pageData, page->Document().GetSharedPageData());
    // The guid must match the key given to SetTemplateCode below, otherwise the save would have no
    // reason to touch that entry.
    page->Page().guid = kPageGuid;
    page->Page().letterName = L"b";
    page->view.GetElements().push_back(Box(L"inner", nullptr, 0, 0));
    model_->SetTemplateCode(kPageGuid, std::make_unique<TemplateCacheEntry>());
    ASSERT_TRUE(page->Save());

    // Saving a template drops the code cached for its guid, as that code belongs to the content
    // before the save.
    EXPECT_EQ(model_->FindTemplateCode(kPageGuid), nullptr);
    auto reloaded = Open(L"box.tqel");
    // The serial name is an underscore, the page's letter name and a running number, so letter b
    // and the first element give _b1, where a normal page would have c1.
    EXPECT_EQ(SerialNames(reloaded->view.GetElements()), std::vector<std::wstring>{L"_b1"});
    ASSERT_NE(model_->FindTemplate(L"box.tqel"), nullptr);
    // The reload has replaced the registration with one that holds the saved element. Its name is
    // the file name without the extension.
    EXPECT_EQ(model_->FindTemplate(L"box.tqel")->elements.size(), 1u);
    EXPECT_EQ(model_->FindTemplate(L"box.tqel")->name, L"box");
}

TEST_F(PageLoadSaveTest, AnUpperCaseMqelFileIsRegisteredAsAMasterPage)
{
    CreatePage(L"Home.MQEL", PageType::Master, 800, L"");
    auto page = Open(L"Home.MQEL");
    // Master pages are looked up by a path with a leading backslash, the form a page stores in
    // masterPagePath; templates are looked up by the bare file name.
    MasterPageEntry* entry = model_->FindMasterPage(L"\\Home.MQEL");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pageData, page->Document().GetSharedPageData());

    // Loading it again replaces the entry; the first view keeps its record.
    auto again = Open(L"Home.MQEL");
    EXPECT_NE(model_->FindMasterPage(L"\\Home.MQEL")->pageData, page->Document().GetSharedPageData());
    EXPECT_EQ(page->Page().width, 800);
}

TEST_F(PageLoadSaveTest, TwoPagesOfOneMasterPageReadItsFileOnce)
{
    auto master = NewPage(L"m.mqel", PageType::Master);
    master->Page().width = 960;
    master->view.GetElements().push_back(Box(L"header", nullptr, 0, 0));
    ASSERT_TRUE(master->Save());
    CreatePage(L"p1.qel", PageType::Normal, 100, L"\\m.mqel");
    CreatePage(L"p2.qel", PageType::Normal, 100, L"\\m.mqel");
    auto first = Open(L"p1.qel");
    // Overwrites the master on disk with one that is 111 wide and has no elements. If opening the
    // second page read the file again, it would get 111 and an empty view; 960 shows that it used
    // the entry registered by the first page.
    CreatePage(L"m.mqel", PageType::Master, 111, L"");
    auto second = Open(L"p2.qel");

    EXPECT_EQ(second->Page().width, 960);
    EXPECT_EQ(first->Document().GetMasterPageData(), second->Document().GetMasterPageData());
    // Each page shows its own copy of the master's elements.
    const MasterPageEntry* entry = model_->FindMasterPage(L"\\m.mqel");
    ASSERT_EQ(first->view.GetElements().size(), 1u);
    EXPECT_NE(first->view.GetElements().front(), entry->elements.front());
    EXPECT_EQ(first->view.GetElements().front()->elementId, L"header");
}

TEST_F(PageLoadSaveTest, AMissingMasterPageShowsTheErrorAndItsPageIsKeptBeforeTheNextSave)
{
    auto written = NewPage(L"p.qel", PageType::Normal);
    written->Page().masterPagePath = L"\\gone.mqel";
    written->view.GetElements().push_back(Box(L"kept", nullptr, 0, 0));
    ASSERT_TRUE(written->Save());
    // Kept in memory, because the save further down replaces the file at this path.
    const std::string original = tavrotest::ReadFileBytes(BinFile("p.qel"));

    // Must exist before the page is opened, since the load itself raises the message it records.
    tavrotest::ScriptedPrompts prompts;
    auto page = Open(L"p.qel");
    ASSERT_EQ(prompts.Texts(), std::vector<std::wstring>{L"error:找不到母板路径！"});
    // The stored element is not shown when the master is missing, so a save from this view would
    // write a page without it. That is why the old file must first be kept beside it under the
    // .damaged name.
    EXPECT_TRUE(page->view.GetElements().empty());
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel.damaged")), original);
}

TEST_F(PageLoadSaveTest, MasterPagesThatNameThemselvesOrEachOtherGiveAMessageNotACrash)
{
    // One master that names itself and two that name each other, plus the pages ps and pa, which
    // enter these loops from outside.
    CreatePage(L"self.mqel", PageType::Normal, 700, L"\\self.mqel");
    CreatePage(L"a.mqel", PageType::Normal, 500, L"\\b.mqel");
    CreatePage(L"b.mqel", PageType::Normal, 600, L"\\a.mqel");
    CreatePage(L"ps.qel", PageType::Normal, 100, L"\\self.mqel");
    CreatePage(L"pa.qel", PageType::Normal, 100, L"\\a.mqel");
    for (const wchar_t* name : {L"self.mqel", L"a.mqel", L"ps.qel", L"pa.qel"}) {
        // Registered masters are reused without reading their file, so entries left by the
        // previous name are cleared to make each load follow the chain from disk.
        model_->ClearMasterPages();
        tavrotest::ScriptedPrompts prompts;
        auto page = Open(name);
        // One message per load, whether the loop has one member or two. The prompts object is new
        // in each round, so nothing is carried over from the last page.
        EXPECT_EQ(prompts.Asked().size(), 1u) << os::ToUtf8(name);
        // A master page shown in a view is never shown in a master of its own.
        if (std::wstring_view(name).ends_with(L".mqel")) {
            EXPECT_EQ(page->Document().GetMasterPageData(), nullptr) << os::ToUtf8(name);
        }
    }
}

TEST_F(PageLoadSaveTest, ImageElementsGetTheirPicturesOnlyFromInsideTheSiteFolder)
{
    gfx::Bitmap picture(30, 20, gfx::PixelFormat::Argb32);
    picture.Fill(0xff336699);
    ASSERT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / "img" / "logo.png", "image/png"));
    // A real, readable picture outside the HTML folder. The missing holder checked below thus
    // comes from where the path leads and not from an absent or broken file.
    ASSERT_TRUE(gfx::ImageFile::Save(picture, BinFile("secret.png"), "image/png"));
    auto written = NewPage(L"pics.qel", PageType::Normal);
    // Both paths start from the HTML folder: the first stays inside it, the second climbs out and
    // into BIN.
    for (const wchar_t* path : {L"img/logo.png", L"../BIN/secret.png"}) {
        CElemeBaseAttrModel* image = Box(path, nullptr, 0, 0);
        image->kind = ElemeKind::Image;
        image->imageAttr = std::make_unique<CImageAttr>();
        image->imageAttr->imageId = path;
        image->imageAttr->path = path;
        written->view.GetElements().push_back(image);
    }
    ASSERT_TRUE(written->Save());

    auto page = Open(L"pics.qel");
    ASSERT_EQ(page->view.GetElements().size(), 2u);
    EXPECT_NE(page->view.GetElements().front()->imageHolder, nullptr);
    EXPECT_EQ(page->view.GetElements().back()->imageHolder, nullptr);

    // Loading during a build gives the view no picture cache at all. The flag lives in the shared
    // canvas services, so it is reset right after the load, before any check.
    CanvasServices().SetBuildRunning(true);
    auto built = Open(L"pics.qel");
    CanvasServices().SetBuildRunning(false);
    EXPECT_EQ(built->view.GetPictures(), nullptr);
    EXPECT_EQ(built->view.GetElements().front()->imageHolder, nullptr);
}

TEST_F(PageLoadSaveTest, PicturesStayWithTheirElementsWhenALaterLoadReplacesThem)
{
    gfx::Bitmap picture(30, 20, gfx::PixelFormat::Argb32);
    picture.Fill(0xff336699);
    ASSERT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / "img" / "logo.png", "image/png"));
    auto written = NewPage(L"m.mqel", PageType::Master);
    CElemeBaseAttrModel* image = Box(L"logo", nullptr, 0, 0);
    image->kind = ElemeKind::Image;
    image->imageAttr = std::make_unique<CImageAttr>();
    image->imageAttr->imageId = L"logo";
    image->imageAttr->path = L"img/logo.png";
    // The same picture file is used as the element's image and as its background, and the element
    // has a shadow as well, so one element carries three separate holders to check.
    CStyleTable* style = image->GetStyleTable(true);
    style->backgroundImage = L"img/logo.png";
    style->shadow = std::make_unique<CShadowStyle>();
    written->view.GetElements().push_back(image);
    ASSERT_TRUE(written->Save());
    CreatePage(L"p.qel", PageType::Normal, 100, L"\\m.mqel");

    // The page loads its master under the master's guid; the master opened
    // in its own views loads under that guid again, twice.
    auto page = Open(L"p.qel");
    auto masterView = Open(L"m.mqel");
    auto again = Open(L"m.mqel");

    const CElemeBaseAttrModel* shown = page->view.GetElements().front();
    CElemeBaseAttrModel* first = masterView->view.GetElements().front();
    // Covers the pictures of both older loads: the page's copy of the master element and the first
    // view of the master. The later load under the same guid must leave them valid.
    for (const auto& holder : {shown->imageHolder, first->imageHolder, first->shadowImageHolder,
                               first->GetStyleTable(false)->backgroundHolder}) {
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->IsValid());
        EXPECT_GT(holder->gdiImage->Width(), 0);
    }
    // The point lies inside the 30 by 20 picture, and the colour is the one it was filled with, so
    // the pixels themselves are still there and not just the holder.
    EXPECT_EQ(shown->imageHolder->gdiImage->GetPixel(10, 10), 0xff336699u);
    // Lookups give the latest load's pictures.
    const CElemeBaseAttrModel* latest = again->view.GetElements().front();
    // The id was stored as logo and is asked for as LOGO, so the lookup ignores case.
    EXPECT_EQ(again->view.GetPictures()->GetImage(L"LOGO"), latest->imageHolder);
}

TEST_F(PageLoadSaveTest, ATemplateInstanceOwnsTheContentReadForIt)
{
    auto written = NewPage(L"inst.qel", PageType::Normal);
    CElemeBaseAttrModel* instance = Box(L"instance", nullptr, 0, 0);
    instance->kind = ElemeKind::Template;
    for (const wchar_t* id : {L"slot1", L"slot2"}) {
        CElemeBaseAttrModel* slot = Box(id, nullptr, 0, 0);
        Box(std::wstring(id) + L"-text", slot, 0, 0);
        // SetParent gives the slot its owner without adding it to the instance's children, as
        // AttachAsChild would. It is reached through instanceContent alone, and the reload must
        // keep that separation.
        slot->SetParent(instance);
        instance->instanceContent.push_back(slot);
    }
    written->view.GetElements().push_back(instance);
    ASSERT_TRUE(written->Save());

    auto page = Open(L"inst.qel");
    ASSERT_EQ(page->view.GetElements().size(), 1u);
    const CElemeBaseAttrModel* read = page->view.GetElements().front();
    ASSERT_EQ(read->instanceContent.size(), 2u);
    EXPECT_TRUE(read->children.empty());
    EXPECT_EQ(read->instanceContent.front()->parent, read);
    EXPECT_EQ(read->instanceContent.front()->children.size(), 1u);
}

TEST_F(PageLoadSaveTest, ADamagedPageIsNotSavedOverWhileItsCopyCannotBeKept)
{
    auto written = NewPage(L"p.qel", PageType::Normal);
    written->Page().masterPagePath = L"\\gone.mqel";
    written->view.GetElements().push_back(Box(L"kept", nullptr, 0, 0));
    ASSERT_TRUE(written->Save());
    const std::string original = tavrotest::ReadFileBytes(BinFile("p.qel"));
    tavrotest::ScriptedPrompts prompts;
    auto page = Open(L"p.qel");
    ASSERT_TRUE(page->Document().loadedDamaged);
    {
        // Makes the first write fail, and that is the write of the copy, which comes before the
        // page's own. The block ends the failure, so the save after it runs normally.
        recordtest::FailNthFileOp copyFails(os::FileOp::Write, 1);
        EXPECT_FALSE(page->Save());
    }
    // One message from the damaged load and one from the refused save.
    EXPECT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel")), original);
    EXPECT_FALSE(std::filesystem::exists(BinFile("p.qel.damaged")));
    // The flag has to survive the refused save. If it were cleared, the next save would overwrite
    // the page without keeping a copy.
    EXPECT_TRUE(page->Document().loadedDamaged);

    ASSERT_TRUE(page->Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel.damaged")), original);
}

TEST_F(PageLoadSaveTest, APageCutAtARecordBoundaryLoadsAsDamaged)
{
    std::string oneElement;
    std::string twoElements;
    // Saves the same page twice to one path, first with one element and then with two, and keeps
    // the bytes of both. The pointer comparison tells which round is running.
    for (std::string* bytes : {&oneElement, &twoElements}) {
        auto written = NewPage(L"p.qel", PageType::Normal);
        written->view.GetElements().push_back(Box(L"a", nullptr, 0, 0));
        if (bytes == &twoElements)
            written->view.GetElements().push_back(Box(L"b", nullptr, 0, 50));
        ASSERT_TRUE(written->Save());
        *bytes = tavrotest::ReadFileBytes(BinFile("p.qel"));
    }
    // The header of the second file announces two elements; its first
    // element's records end where the first file ends.
    ASSERT_GT(twoElements.size(), oneElement.size());
    // The cut falls between two records, so every record left is complete. Only the count in the
    // header, two against the one present, reveals the loss.
    tavrotest::WriteFileBytes(BinFile("p.qel"), twoElements.substr(0, oneElement.size()));

    tavrotest::ScriptedPrompts prompts;
    auto page = Open(L"p.qel");
    // The element that was read whole stays visible, unlike with a missing master or too deep
    // nesting, where the view is left empty.
    EXPECT_EQ(page->view.GetElements().size(), 1u);
    EXPECT_TRUE(page->Document().loadedDamaged);
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(PageLoadSaveTest, APageNestedDeeperThanTheReaderFollowsIsRefusedWhole)
{
    auto written = NewPage(L"deep.qel", PageType::Normal);
    CElemeBaseAttrModel* parent = Box(L"e0", nullptr, 0, 0);
    written->view.GetElements().push_back(parent);
    // Builds a single chain from e0 to e399, 400 levels deep. Saving accepts it; only reading has
    // a limit.
    for (int level = 1; level < 400; ++level)
        parent = Box(L"e" + std::to_wstring(level), parent, 0, 0);
    ASSERT_TRUE(written->Save());
    const std::string original = tavrotest::ReadFileBytes(BinFile("deep.qel"));

    tavrotest::ScriptedPrompts prompts;
    auto page = Open(L"deep.qel");
    // Nothing is shown, not even the outer levels that lie within the limit.
    EXPECT_TRUE(page->view.GetElements().empty());
    EXPECT_TRUE(page->Document().loadedDamaged);
    EXPECT_EQ(prompts.Asked().size(), 1u);
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("deep.qel.damaged")), original);
}

TEST_F(PageLoadSaveTest, AHugeTemplateNumberIsCappedOnLoadAndKeepsThePageSmall)
{
    CPageData stored;
    stored.name = L"t.tqel";
    stored.pageType = PageType::Template;
    // Written through the serializer directly, because CreatePage takes no template number. The
    // file stores the full 2147483647, and it is the load that brings it down to
    // kMaxTemplateNumber.
    stored.templateNumber = INT32_MAX;
    stored.filePath = BinPath(L"t.tqel");
    ASSERT_TRUE(CProjectSerializer().CreatePageFile(stored));

    auto page = Open(L"t.tqel");
    EXPECT_EQ(page->Page().templateNumber, kMaxTemplateNumber);
    page->view.GetElements().push_back(Box(L"a", nullptr, 0, 0));
    ASSERT_TRUE(page->Save());
    // One element and a capped number must fit in 4096 bytes, so the size of the file does not
    // grow with the number it was given.
    EXPECT_LT(std::filesystem::file_size(BinFile("t.tqel")), 4096u);
}

TEST_F(PageLoadSaveTest, AFailedSaveReportsFailure)
{
    // A directory already holds the page's name, so no file can be written there.
    std::filesystem::create_directories(BinFile("blocked.qel"));
    auto page = NewPage(L"blocked.qel", PageType::Normal);
    tavrotest::ScriptedPrompts prompts;
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

// A page whose last records are an element's optional parts, cut at every
// length within the element's records (cuts in the page header are the
// header's tests): each prefix either reads as damaged, and its next save
// keeps it beside itself, or it is the whole page and saves back to the same
// bytes.
TEST_F(PageLoadSaveTest, EveryPrefixOfAPageEndingInAnElementsRecordIsDamagedOrWhole)
{
    const auto styled = [] {
        auto style = std::make_unique<CStyleTable>();
        style->backgroundColor = CColorRGBA::FromRGBA(10, 20, 30, 255);
        return style;
    };
    const auto font = [] {
        auto made = std::make_unique<CFontStyle>();
        made->family = L"Arial";
        made->size = 14;
        return made;
    };
    // Takes either part as null, so an event state can end with its style table or with its font.
    // The two event cases below use one each.
    const auto eventState = [](std::unique_ptr<CStyleTable> style, std::unique_ptr<CFontStyle> stateFont) {
        auto state = std::make_unique<CEventStyle>();
        state->eventName = L"onhover";
        state->styleTable = std::move(style);
        state->font = std::move(stateFont);
        return state;
    };
    // Each case gives the element one optional part, so that this part's records come last in the
    // file and the cuts run through them.
    struct Case {
        const char* kind;
        std::function<void(CElemeBaseAttrModel&)> give;
    } cases[] = {
        {"style", [&](CElemeBaseAttrModel& e) { e.SetStyleTable(styled()); }},
        {"font", [&](CElemeBaseAttrModel& e) { e.SetFont(font()); }},
        {"transitions", [](CElemeBaseAttrModel& e) {
             e.transitions = std::make_unique<std::vector<TransitionRecord>>();
             e.transitions->push_back({L"t", L"width", 1.5f, L"ease", 0.0f});
         }},
        {"animation", [](CElemeBaseAttrModel& e) {
             e.animation = std::make_unique<CAnimationData>();
             e.animation->name = L"spin";
             e.animation->duration = 2.0f;
         }},
        {"event style", [&](CElemeBaseAttrModel& e) { e.triggers.events[L"onhover"] = eventState(styled(), nullptr); }},
        {"event font", [&](CElemeBaseAttrModel& e) { e.triggers.events[L"onhover"] = eventState(nullptr, font()); }},
    };
    for (const Case& c : cases) {
        auto written = NewPage(L"p.qel", PageType::Normal);
        CElemeBaseAttrModel* element = Box(L"e", nullptr, 0, 0);
        c.give(*element);
        written->view.GetElements().push_back(element);
        ASSERT_TRUE(written->Save()) << c.kind;
        const std::string whole = tavrotest::ReadFileBytes(BinFile("p.qel"));
        // The element's record follows the page header's, the first record.
        std::uint32_t headerLength = 0;
        // The header record's length is stored four bytes into the file. Its content starts after
        // those four bytes and the length itself, so a length of 200 puts the element's records at
        // 4 + 4 + 200 = 208.
        std::memcpy(&headerLength, whole.data() + 4, sizeof headerLength);
        const std::size_t elementStart = 4 + 4 + headerLength;
        ASSERT_LT(elementStart, whole.size()) << c.kind;
        int damaged = 0;
        // The shortest prefix holds the header alone, which announces an element that is not
        // there; the longest lacks just the final byte. The whole file is not among them.
        for (std::size_t length = elementStart; length < whole.size(); ++length) {
            const std::string prefix = whole.substr(0, length);
            // Clears the copy left by the previous kind, so the one read below belongs to this
            // cut. Removing a file that does not exist is no error here.
            std::filesystem::remove(BinFile("p.qel.damaged"));
            tavrotest::WriteFileBytes(BinFile("p.qel"), prefix);
            tavrotest::ScriptedPrompts prompts;
            auto page = Open(L"p.qel");
            if (!page->Document().loadedDamaged) {
                // Only a page read whole may load undamaged.
                ASSERT_TRUE(page->Save()) << c.kind << " " << length;
                // If a cut goes unnoticed, nothing of the page may be lost: the save has to bring
                // back the missing bytes exactly.
                EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel")), whole) << c.kind << " cut at " << length;
                continue;
            }
            // The copy of what loaded damaged is kept before a save.
            if (damaged++ == 0) {
                ASSERT_TRUE(page->Save()) << c.kind << " " << length;
                EXPECT_EQ(tavrotest::ReadFileBytes(BinFile("p.qel.damaged")), prefix) << c.kind << " cut at " << length;
            }
        }
        // At least one cut per kind must have been noticed, otherwise the check of the kept copy
        // never ran.
        EXPECT_GT(damaged, 0) << c.kind;
    }
}

}
