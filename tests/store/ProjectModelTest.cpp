/*
 * Exercises the project model in memory: building paths, numbering templates, and storing master
 * pages, images, template code, tables and thumbnails. Each test works on a model of its own, and
 * only the folder and thumbnail tests need the disk. The model owns what it is given, so several
 * tests keep a weak or shared pointer to see whether replacing or removing an entry frees it. The
 * rules for keys and duplicates differ between the stores: one trims its keys, others ignore case,
 * and a second entry may replace the first or be discarded.
 */
#include "store/CProjectModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/helpers/NumberHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "support/TempDir.h"

namespace project_model_test {

// Number 0 stands for no number yet, and the model assigns one when the record is stored. Any
// other number is kept.
std::unique_ptr<CTemplateRecord> TemplateWithNumber(int number)
{
    auto record = std::make_unique<CTemplateRecord>();
    record->pageData = std::make_shared<CPageData>();
    record->pageData->templateNumber = number;
    return record;
}

// A holder the model can own and free; only its lifetime is observed.
CProjectModel::ImageHolderPtr TrackedHolder(std::weak_ptr<int>& alive)
{
    // The returned pointer shares the token's reference count but points at a dummy byte. The
    // token dies with the last copy of the holder, which makes alive expire. The byte is no real
    // image holder, so the pointer may be compared but not dereferenced.
    auto token = std::make_shared<int>(0);
    alive = token;
    static char address;
    return CProjectModel::ImageHolderPtr(token, reinterpret_cast<CD2DImageHolder*>(&address));
}

TEST(ProjectModel, NewModelDefaults)
{
    CProjectModel model;
    EXPECT_EQ(model.charset, L"utf-8");
    EXPECT_EQ(model.adminFolderName, L"admin");
    EXPECT_TRUE(model.folder.empty());
    EXPECT_EQ(model.GetDefaultFontSize(), 12.0f);
    // A negative size gives the default of 12, whereas 0 is left as it is.
    EXPECT_EQ(CProjectModel::ClampFontSize(-1), 12.0f);
    EXPECT_EQ(CProjectModel::ClampFontSize(0), 0.0f);
}

TEST(ProjectModel, PathsCutByLength)
{
    CProjectModel model;
    model.folder = L"C:\\site";
    // C:\site\BIN has 11 characters. The key drops just those and keeps its leading backslash,
    // while the relative path drops 12 and loses it. Master page keys have the first form.
    EXPECT_EQ(model.MakeBinKey(L"C:\\site\\BIN\\a\\b.mqel"), L"\\a\\b.mqel");
    EXPECT_EQ(model.MakeBinRelativePath(L"C:\\site\\BIN\\a\\b.mqel"), L"a\\b.mqel");
    EXPECT_EQ(model.MakeHtmlRelativePath(L"C:\\site\\HTML\\x.html"), L"x.html");
    EXPECT_EQ(model.MakeHtmlPath(L"img\\a.png"), L"C:\\site\\HTML\\img\\a.png");
    // With false the path is only put together, so C:\site need not exist.
    EXPECT_EQ(model.GetTemplateCachePath(false), L"C:\\site\\cache\\templates\\data.t");
    EXPECT_EQ(model.GetShadowImagePath(L"e1_shadow", false), L"C:\\site\\cache\\shadow\\e1_shadow.png");
}

TEST(ProjectModel, CreatingPathsMakesTheFolders)
{
    tavrotest::TempDir dir;
    CProjectModel model;
    model.folder = os::FromUtf8(dir.Path().string());
    // With true the folders are made as well, including the cache folder above them.
    model.GetTemplateCachePath(true);
    model.GetShadowImagePath(L"x", true);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cache/templates"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cache/shadow"));
}

TEST(ProjectModel, TemplateKeysAreTrimmedAndReplacingFreesTheOldRecord)
{
    CProjectModel model;
    auto first = TemplateWithNumber(0);
    std::weak_ptr<CPageData> firstPage = first->pageData;
    model.SetTemplate(L"\\sub\\box.tqel\\", std::move(first));
    // SetTemplate trims backslashes from both ends of the key but FindTemplate does not, so
    // callers have to look up the trimmed form.
    ASSERT_NE(model.FindTemplate(L"sub\\box.tqel"), nullptr);
    EXPECT_EQ(model.FindTemplate(L"\\sub\\box.tqel\\"), nullptr);

    model.SetTemplate(L"sub\\box.tqel", TemplateWithNumber(0));
    // The replaced record was the last owner of its page data, so both are gone.
    EXPECT_TRUE(firstPage.expired());
    EXPECT_EQ(model.GetTemplateCount(), 1);
}

TEST(ProjectModel, TemplateNumbersFollowTheHighestInUse)
{
    CProjectModel model;
    model.SetTemplate(L"a.tqel", TemplateWithNumber(0));
    EXPECT_EQ(model.FindTemplate(L"a.tqel")->pageData->templateNumber, 1);

    // Templates and plug-ins draw from one sequence. The template a has 1, so the plug-in gets 2.
    // AddPlugin also fills in the key and marks the record and its page as a component.
    model.AddPlugin(L"p1", TemplateWithNumber(0));
    CTemplateRecord* plugin = model.FindPlugin(L"p1");
    EXPECT_EQ(plugin->pageData->templateNumber, 2);
    EXPECT_TRUE(plugin->isComponent);
    EXPECT_EQ(plugin->key, L"p1");
    EXPECT_TRUE(plugin->pageData->componentPage);

    // A number that is already set is kept, even if it leaves a gap. The next new one follows the
    // highest, so c gets 8 and not 3.
    model.SetTemplate(L"b.tqel", TemplateWithNumber(7));
    EXPECT_EQ(model.FindTemplate(L"b.tqel")->pageData->templateNumber, 7);
    model.SetTemplate(L"c.tqel", TemplateWithNumber(0));
    EXPECT_EQ(model.FindTemplate(L"c.tqel")->pageData->templateNumber, 8);

    // A record without page data counts as 0.
    model.SetTemplate(L"d.tqel", std::make_unique<CTemplateRecord>());
    model.SetTemplate(L"e.tqel", TemplateWithNumber(0));
    EXPECT_EQ(model.FindTemplate(L"e.tqel")->pageData->templateNumber, 9);
}

TEST(ProjectModel, TemplateNumbersNeverPassTheirLimit)
{
    struct Case {
        std::vector<int> inUse;
        int expected;
    };
    // The first case still has room for one more than the highest. In the second the limit itself
    // is taken, so the lowest free number, 2, is used. In the third, adding one to INT32_MAX would
    // overflow, and the answer is 3.
    const std::vector<Case> cases = {
        {{kMaxTemplateNumber - 1}, kMaxTemplateNumber},
        {{1, kMaxTemplateNumber}, 2},
        {{1, 2, INT32_MAX}, 3},
    };
    for (const Case& c : cases) {
        CProjectModel model;
        for (int number : c.inUse)
            model.SetTemplate(L"t" + std::to_wstring(number), TemplateWithNumber(number));
        CPageData page;
        model.AssignTemplateNumber(page);
        EXPECT_EQ(page.templateNumber, c.expected);
    }
}

TEST(ProjectModel, MasterPagesShareTheirPageDataWithViews)
{
    CProjectModel model;
    auto entry = std::make_unique<MasterPageEntry>();
    entry->pageData = std::make_shared<CPageData>();
    std::shared_ptr<CPageData> shownByAView = entry->pageData;
    model.SetMasterPage(L"\\m.mqel", std::move(entry));
    // Replaces the entry and so frees the first one. Its page data lives on through the view's
    // shared pointer, which makes the write below valid.
    model.SetMasterPage(L"\\m.mqel", std::make_unique<MasterPageEntry>());
    shownByAView->width = 800;  // still alive for the view
    model.RemoveMasterPage(L"\\m.mqel");
    EXPECT_EQ(model.FindMasterPage(L"\\m.mqel"), nullptr);
    // Removing a key that is not stored does nothing.
    model.RemoveMasterPage(L"\\missing.mqel");
}

TEST(ProjectModel, ImageReferences)
{
    CProjectModel model;
    std::weak_ptr<int> first;
    std::weak_ptr<int> second;
    model.PutImageRef(L"PAGE1", L"Img.png", TrackedHolder(first));
    // Owner and image name are both matched without regard to case.
    EXPECT_NE(model.GetImageRef(L"page1", L"img.png"), nullptr);

    // The same reference in another case replaces the first one, and the old holder is released at
    // once.
    model.PutImageRef(L"page1", L"img.png", TrackedHolder(second));
    EXPECT_TRUE(first.expired());

    // Renaming moves the images to the new owner, and nothing stays behind under the old name.
    model.RenameImageOwner(L"page1", L"page2");
    EXPECT_EQ(model.GetImageRef(L"page1", L"img.png"), nullptr);
    EXPECT_NE(model.GetImageRef(L"page2", L"img.png"), nullptr);

    model.RemoveImageRef(L"page2", L"img.png");
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(model.GetImageRef(L"page2", L"img.png"), nullptr);
    // Neither an unknown owner nor one whose last image is already removed causes an error.
    model.RemoveImageRef(L"nobody", L"x");
    model.RemoveImageOwner(L"page2");
}

TEST(ProjectModel, CachedImagesKeepTheFirstEntry)
{
    CProjectModel model;
    auto first = std::make_unique<gfx::Bitmap>(2, 2);
    gfx::Bitmap* stored = first.get();
    model.AddCachedImage(L"HTML\\A.png", std::move(first));
    // Differs from the stored key only in case, so it counts as a duplicate. Unlike an image
    // reference, the later bitmap is discarded and pointers to the first one stay valid.
    model.AddCachedImage(L"html\\a.png", std::make_unique<gfx::Bitmap>(3, 3));
    EXPECT_EQ(model.FindCachedImage(L"html\\a.PNG"), stored);
    model.RemoveCachedImage(L"HTML\\a.png");
    EXPECT_EQ(model.FindCachedImage(L"html\\a.png"), nullptr);
}

TEST(ProjectModel, TemplateCode)
{
    CProjectModel model;
    auto entry = std::make_unique<TemplateCacheEntry>();
    entry->cs = L"x";
    model.SetTemplateCode(L"g1", std::move(entry));
    model.SetTemplateCode(L"g2", std::make_unique<TemplateCacheEntry>());
    EXPECT_EQ(model.FindTemplateCode(L"g1")->cs, L"x");
    // Removes g1 alone, so the count below is still 1 for g2.
    model.RemoveTemplateCode(L"g1");
    EXPECT_EQ(model.FindTemplateCode(L"g1"), nullptr);
    EXPECT_EQ(model.GetTemplateCodeCount(), 1);
    model.ClearTemplateCode();
    EXPECT_EQ(model.GetTemplateCodeCount(), 0);
}

TEST(ProjectModel, FindDataSourceSeesTablesAsSoonAsTheyAreStored)
{
    CProjectModel model;
    CDataTableInfo table;
    table.name = L"news";
    table.guid = L"0123456789ABCDEF0123456789ABCDEF";
    // Callers edit the table map directly, without telling the model. FindDataSource must
    // therefore see a table stored or erased this way on its next call and cannot rely on a
    // separate guid index.
    model.GetTables()[table.name] = table;
    const CDataTableInfo* found = model.FindDataSource(table.guid);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, L"news");
    model.GetTables().erase(L"news");
    EXPECT_EQ(model.FindDataSource(table.guid), nullptr);
    EXPECT_TRUE(!model.HasTable(L"news"));
}

TEST(ProjectModel, ThumbnailsFitIntoTheCellAndAreCentred)
{
    tavrotest::TempDir dir;
    gfx::Bitmap tall(60, 100);
    tall.Fill(0xFF336699);
    ASSERT_TRUE(gfx::ImageFile::Save(tall, dir / "tall.png", "image/png"));
    gfx::Bitmap small(20, 10);
    ASSERT_TRUE(gfx::ImageFile::Save(small, dir / "small.png", "image/png"));

    CProjectModel model;
    std::wstring tallPath = os::FromUtf8((dir / "tall.png").string());
    std::wstring smallPath = os::FromUtf8((dir / "small.png").string());
    model.LoadThumbnail(tallPath);
    model.LoadThumbnail(smallPath);
    model.LoadThumbnail(os::FromUtf8((dir / "missing.png").string()));

    const ThumbnailEntry* entry = model.FindThumbnail(tallPath);
    ASSERT_NE(entry, nullptr);
    // The cell is 50 by 50. The 60 by 100 image is halved to 30 by 50, which leaves (50 - 30) / 2
    // = 10 on the left and nothing above.
    EXPECT_EQ(entry->bitmap.Width(), 30);
    EXPECT_EQ(entry->bitmap.Height(), 50);
    EXPECT_EQ(entry->x, 10);
    EXPECT_EQ(entry->y, 0);
    const ThumbnailEntry* kept = model.FindThumbnail(smallPath);
    ASSERT_NE(kept, nullptr);
    // An image smaller than the cell is not enlarged. It is only centred, with (50 - 20) / 2 = 15
    // and (50 - 10) / 2 = 20.
    EXPECT_EQ(kept->bitmap.Width(), 20);
    EXPECT_EQ(kept->x, 15);
    EXPECT_EQ(kept->y, 20);
    // A file that cannot be loaded leaves no entry, so callers must expect null here.
    EXPECT_EQ(model.FindThumbnail(os::FromUtf8((dir / "missing.png").string())), nullptr);
}

}
