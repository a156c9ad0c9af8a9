/*
 * Exercises the image cache against a project in a temporary folder, with real picture files on
 * disk. A cache stores its holders in the project under its own owner key, so several caches can
 * share one project without mixing their images. Decoded source pictures are shared through the
 * project, while backgrounds are kept per path and box size. Shadows are rendered on demand, stay
 * listed as unsaved until SaveShadowImages writes them, and are read back from the cache folder
 * later. Failures are collected and shown only when ReportFailures is called.
 */
#include "canvas/CImageCache.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace image_cache_test {

// Each test builds its own caches on project_. They are locals of the test body, so they are gone
// before the fixture's members are destroyed.
class ImageCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The cache works on the project it is given, never on the
        // application's current one.
        ownedProject_->folder = os::FromUtf8(dir_.Path().string());
        // WritePicture saves into this folder and relies on it being there.
        std::filesystem::create_directories(dir_.Path() / "HTML" / "img");
        project_ = ownedProject_.get();
    }

    // A blank holder whose size serves as its identity: tests pass different sizes and read the
    // width back to learn which holder they got.
    std::unique_ptr<CD2DImageHolder> Holder(int width = 4, int height = 3)
    {
        return draw_.ImageFromGdiplus(std::make_unique<gfx::Bitmap>(width, height, gfx::PixelFormat::Argb32), false);
    }

    // A 30 x 20 picture in the site's image folder.
    void WritePicture(const std::string& name, uint32_t colour)
    {
        gfx::Bitmap picture(30, 20, gfx::PixelFormat::Argb32);
        picture.Fill(colour);
        ASSERT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / "img" / name, "image/png"));
    }

    // The box is 60 by 40 with a blur of 4 on each side, so its shadow comes out 60 + 2 * 4 = 68
    // wide.
    std::unique_ptr<CElemeBaseAttrModel> ShadowElement(const std::wstring& id, CColorRGBA colour)
    {
        auto element = std::make_unique<CElemeBaseAttrModel>();
        element->elementId = id;
        element->outerRect = {0, 0, 60, 40};
        CStyleTable* style = element->GetStyleTable(true);
        style->shadow = std::make_unique<CShadowStyle>();
        style->shadow->blur = ParseUnitValue(L"4px");
        style->shadow->color = colour;
        return element;
    }

    std::filesystem::path ShadowFolder() const { return dir_.Path() / "cache" / "shadow"; }

    // The order matters on destruction: the project and the holders in it go first, then the draw
    // object that made them, and the folder last.
    tavrotest::TempDir dir_;
    GDIDraw draw_;
    std::unique_ptr<CProjectModel> ownedProject_ = std::make_unique<CProjectModel>();
    // Borrowed from ownedProject_; null until SetUp has run.
    CProjectModel* project_ = nullptr;
};

// Two caches on one project start with different owner keys, so storing an 8 wide logo through the
// second leaves the first one's 4 wide logo alone. Image names match without regard to case.
TEST_F(ImageCacheTest, HoldersBelongToTheOwnerKeyWhateverTheLetterCase)
{
    CImageCache first(&draw_, project_);
    CImageCache second(&draw_, project_);
    first.PutImage(L"Logo.PNG", Holder());
    EXPECT_NE(first.GetImage(L"logo.png"), nullptr);
    EXPECT_EQ(second.GetImage(L"logo.png"), nullptr);

    second.PutImage(L"logo.png", Holder(8, 8));
    EXPECT_EQ(first.GetImage(L"LOGO.png")->width, 4);
    EXPECT_EQ(second.GetImage(L"logo.png")->width, 8);
}

TEST_F(ImageCacheTest, RenamingTheOwnerMovesItsHoldersAndRemovingDropsThem)
{
    CImageCache cache(&draw_, project_);
    cache.PutImage(L"a", Holder());
    cache.PutImage(L"b", Holder());
    // Copied before the rename, because the test looks the old key up in the project afterwards.
    const std::wstring oldKey = cache.GetOwnerKey();
    cache.SetOwnerKey(L"page-two");
    EXPECT_NE(cache.GetImage(L"a"), nullptr);
    EXPECT_EQ(project_->GetImageRef(oldKey, L"a"), nullptr);
    // Owner keys ignore case as well: the key was set in lower case and is found in upper case.
    EXPECT_NE(project_->GetImageRef(L"PAGE-TWO", L"b"), nullptr);

    cache.RemoveImages({L"a"});
    EXPECT_EQ(cache.GetImage(L"a"), nullptr);
    EXPECT_NE(cache.GetImage(L"b"), nullptr);

    cache.Disable();
    EXPECT_EQ(cache.GetImage(L"b"), nullptr);
}

// Callers hold shared pointers, so replacing an entry drops only the project's reference. The
// width tells the holders apart: 4 is replaced by 5 through PutImage, then 5 by 6 when the second
// cache takes over the first one's owner key and brings its holder along.
TEST_F(ImageCacheTest, AHolderInUseOutlivesItsReplacementUnderTheSameKey)
{
    CImageCache first(&draw_, project_);
    first.PutImage(L"logo", Holder(4, 4));
    CImageCache::ImageHolderPtr replacedByPut = first.GetImage(L"logo");
    first.PutImage(L"logo", Holder(5, 5));
    CImageCache::ImageHolderPtr replacedByRename = first.GetImage(L"logo");

    // A second load of the same page comes to the same owner key.
    CImageCache second(&draw_, project_);
    second.PutImage(L"logo", Holder(6, 6));
    second.SetOwnerKey(first.GetOwnerKey());

    EXPECT_EQ(replacedByPut->width, 4);
    EXPECT_EQ(replacedByRename->width, 5);
    EXPECT_EQ(first.GetImage(L"logo")->width, 6);
}

// GetBackgroundImage leaves its result in the style's backgroundHolder. The holder has the size of
// the box, not of the 30 by 20 picture, so two boxes with the same picture need two holders.
TEST_F(ImageCacheTest, BackgroundHoldersAreKeptPerPathAndBoxSize)
{
    WritePicture("bg.png", 0xFF336699u);
    CImageCache cache(&draw_, project_);
    CStyleTable wide;
    wide.backgroundImage = L"img/bg.png";
    wide.backgroundRepeat = BackgroundRepeat::NoRepeat;
    CStyleTable narrow;
    narrow.backgroundImage = L"img/bg.png";
    narrow.backgroundRepeat = BackgroundRepeat::NoRepeat;

    cache.GetBackgroundImage(&wide, 100, 50);
    cache.GetBackgroundImage(&narrow, 40, 30);
    ASSERT_NE(wide.backgroundHolder, nullptr);
    ASSERT_NE(narrow.backgroundHolder, nullptr);
    EXPECT_EQ(wide.backgroundHolder->width, 100);
    EXPECT_EQ(narrow.backgroundHolder->width, 40);
    // With no repeat, (10, 10) still falls inside the 30 by 20 picture, so its colour must show
    // there.
    EXPECT_EQ(wide.backgroundHolder->gdiImage->GetPixel(10, 10), 0xFF336699u);
    EXPECT_NE(project_->FindCachedImage(L"IMG/BG.png"), nullptr);  // decoded once, shared

    CStyleTable again;
    again.backgroundImage = L"img/bg.png";
    cache.GetBackgroundImage(&again, 100, 50);
    // Same path and same box size: the pointer itself must match, which rules out a second render.
    EXPECT_EQ(again.backgroundHolder, wide.backgroundHolder);
}

// Paths are taken relative to the project's HTML folder. The second refused path goes one folder
// down and two up, so it ends outside although it starts with a valid folder; the third is
// absolute. A refused path leaves the style without a holder.
TEST_F(ImageCacheTest, ImagePathsMustStayInsideTheSite)
{
    WritePicture("bg.png", 0xFF336699u);
    CImageCache cache(&draw_, project_);
    EXPECT_EQ(cache.ResolveImagePath(L"img\\bg.png"), project_->folder + L"\\HTML\\img\\bg.png");
    for (const wchar_t* path : {L"../secret.png", L"img/../../x.png", L"C:\\x.png"}) {
        // The message stream takes narrow text, hence the conversion.
        SCOPED_TRACE(testing::Message() << os::ToUtf8(path));
        EXPECT_EQ(cache.ResolveImagePath(path), L"");
        CStyleTable style;
        style.backgroundImage = path;
        cache.GetBackgroundImage(&style, 10, 10);
        EXPECT_EQ(style.backgroundHolder, nullptr);
    }
}

TEST_F(ImageCacheTest, ElementPictureIsScaledToTheElementAndClippedToItsCorners)
{
    WritePicture("photo.png", 0xFF00FF00u);
    CImageCache cache(&draw_, project_);
    CElemeBaseAttrModel element;
    element.outerRect = {0, 0, 60, 40};
    element.imageAttr = std::make_unique<CImageAttr>();
    // Stored with a capital and looked up in lower case further down.
    element.imageAttr->imageId = L"Photo1";
    element.imageAttr->path = L"img/photo.png";
    element.GetStyleTable(true)->radius = std::make_unique<CRadiusStyle>();
    element.style->radius->topLeft = ParseUnitValue(L"10px");

    CImageCache::ImageHolderPtr holder = cache.LoadElementImage(&element);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder, cache.GetImage(L"photo1"));
    EXPECT_EQ(holder->width, 60);
    // Only the top left corner is rounded. Pixel (0, 0) is about 14 from the arc's centre at (10,
    // 10), beyond the radius of 10, so it is fully transparent, while the square top right corner
    // keeps the picture's colour.
    EXPECT_EQ(holder->gdiImage->GetPixel(0, 0), 0u);
    EXPECT_EQ(holder->gdiImage->GetPixel(59, 0), 0xFF00FF00u);
}

// Follows one shadow through its life: rendered and listed as unsaved, written to disk, read by a
// second cache and finally removed together with its file.
TEST_F(ImageCacheTest, ShadowsAreRenderedOnceSavedAndReadBackFromTheCacheFolder)
{
    // An id of 32 hex digits is used in the file name as it is, in lower case.
    const std::wstring id = L"0123456789ABCDEF0123456789ABCDEF";
    auto element = ShadowElement(id, CColorRGBA::FromRGBA(200, 0, 0, 255));
    CImageCache cache(&draw_, project_);
    CImageCache::ImageHolderPtr first = cache.GetShadowImage(element.get(), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 68);
    EXPECT_EQ(cache.GetShadowImage(element.get(), true), first);  // no new render
    EXPECT_EQ(cache.GetShadowKeys().count(L"0123456789abcdef0123456789abcdef_shadow"), 1u);

    cache.SaveShadowImages();
    // Saving empties the list, so the keys name only shadows that have still to be written.
    EXPECT_TRUE(cache.GetShadowKeys().empty());
    const auto file = ShadowFolder() / "0123456789abcdef0123456789abcdef_shadow.png";
    ASSERT_TRUE(std::filesystem::exists(file));

    // Reopened: the file is read, not rendered (a changed colour does not show).
    element->style->shadow->color = CColorRGBA::FromRGBA(0, 0, 200, 255);
    CImageCache reopened(&draw_, project_);
    CImageCache::ImageHolderPtr read = reopened.GetShadowImage(element.get(), false);
    ASSERT_NE(read, nullptr);
    // The point lies in the blurred band left of the box, 4 pixels wide. Alpha is masked out and
    // the colours compared: red means the file was read, blue would mean a new render.
    EXPECT_EQ(read->gdiImage->GetPixel(2, 20) & 0xFFFFFF, first->gdiImage->GetPixel(2, 20) & 0xFFFFFF);
    // A shadow read from disk counts as saved already.
    EXPECT_TRUE(reopened.GetShadowKeys().empty());

    // With the leading # the removal also deletes the shadow's file, not just the holder in
    // memory.
    reopened.RemoveImages({L"#0123456789abcdef0123456789abcdef_shadow"});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(reopened.GetImage(L"0123456789abcdef0123456789abcdef_shadow"), nullptr);
}

// An id that is not 32 hex digits is replaced by a 32 character digest, so the path parts in this
// one do not reach the file name.
TEST_F(ImageCacheTest, ShadowFilesOfOtherIdsAreNamedByDigestInsideTheShadowFolder)
{
    auto element = ShadowElement(L"..\\..\\evil", CColorRGBA::FromRGBA(0, 0, 0, 255));
    CImageCache cache(&draw_, project_);
    ASSERT_NE(cache.GetShadowImage(element.get(), true), nullptr);
    cache.SaveShadowImages();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShadowFolder())) {
        ++files;
        EXPECT_EQ(entry.path().filename().string().size(), std::string("_shadow.png").size() + 32);
    }
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "evil_shadow.png"));
}

// Two failed renders and two lookups without a project give two prompts, not four: a cache reports
// a repeated failure once. Nothing is shown before ReportFailures, and a second call has nothing
// left to show.
TEST_F(ImageCacheTest, FailuresArePromptedOnceAfterTheFrame)
{
    tavrotest::ScriptedPrompts prompts;
    CImageCache cache(&draw_, project_);
    auto element = ShadowElement(L"id", CColorRGBA::FromRGBA(0, 0, 0, 255));
    element->outerRect = {0, 0, 0, 0};  // an empty element without blur: nothing to render
    // The blur has to go too: an empty box with a blur of 4 would still give a shadow 8 wide.
    element->style->shadow->blur = ParseUnitValue(L"0px");
    EXPECT_EQ(cache.RenderShadowImage(element.get(), true, false), nullptr);
    EXPECT_EQ(cache.RenderShadowImage(element.get(), true, false), nullptr);
    CImageCache withoutProject(&draw_, nullptr);
    EXPECT_EQ(withoutProject.GetImage(L"x"), nullptr);
    EXPECT_EQ(withoutProject.GetImage(L"y"), nullptr);
    EXPECT_TRUE(prompts.Texts().empty());

    cache.ReportFailures();
    withoutProject.ReportFailures();
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"无法创建阴影!", L"无法找到图片缓存对象！"}));
    cache.ReportFailures();
    withoutProject.ReportFailures();
    EXPECT_EQ(prompts.Texts().size(), 2u);
}

}
