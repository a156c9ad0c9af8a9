// A resize drag ends with the resized element's pictures made again at its
// new size: the picture of an image element and the shadow of a box.
#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/ElemeKind.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using tavrotest::CanvasFixture;

namespace focus_images_test {

using namespace os;

constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class FocusImages : public CanvasFixture {
protected:
    // The picture is saved under HTML/img before a page opens, because the image element names it
    // by the relative path img/pic.png.
    FocusImages()
    {
        project_.folder = FromUtf8(dir_.Path().string());
        std::filesystem::create_directories(dir_.Path() / "HTML" / "img");
        // At 30 by 20 the file matches neither the 40 by 40 box nor the widened 120 by 40 one, so
        // the sizes the tests expect can only come from fitting the picture to the element.
        gfx::Bitmap picture(30, 20, gfx::PixelFormat::Argb32);
        picture.Fill(kBlue);
        EXPECT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / "img" / "pic.png", "image/png"));
    }
    ~FocusImages() override
    {
        // The history goes first, while the view that owns it is still there.
        if (canvas_ && canvas_->GetPageView())
            canvas_->GetPageView()->GetHistory().Clear();
        // The canvas belongs to the base class and would by itself be destroyed after project_, to
        // which its image cache was given a pointer; resetting it here ends the cache first.
        canvas_.reset();
    }

    void OpenWith(const std::function<void()>& build)
    {
        Open(400, 300, 100, [&] {
            // The cache is set before build adds any element, so the page never holds one without
            // it.
            canvas_->GetPageView()->SetImageCache(
                std::make_unique<CImageCache>(canvas_->GetDraw(), &project_));
            build();
        });
    }
    // Dereferences the view's cache unchecked, so it may be called only after OpenWith.
    CImageCache& Cache() { return *canvas_->GetPageView()->GetPictures(); }

    // Selects the element with a click, then drags its right-middle handle.
    void WidenByRightHandle(CElemeBaseAttrModel* element, int dx)
    {
        // The rectangle is copied before the drag. A failed ASSERT below leaves only this helper;
        // the calling test goes on.
        const CIntRect r = element->GetRect();
        ClickPage(r.left + 10, r.top + 10);
        ASSERT_EQ(Selection().GetFirst(), element);
        // The handle is read after the click has selected the element, and the press lands 4
        // pixels inside it rather than on its corner.
        const CHandleRect& grip = element->handleRects[3];
        const POINT at = ScreenOfWindow({int(grip.x + 4), int(grip.y + 4)});
        harness_.MoveTo(at);
        harness_.Press(at);
        // The drag stops halfway, so for 80 pixels the element passes through a width 40 larger
        // before it reaches the last one.
        harness_.MoveTo({at.x + dx / 2, at.y});
        harness_.MoveTo({at.x + dx, at.y});
        harness_.Release({at.x + dx, at.y});
        harness_.Pump();
    }

    tavrotest::TempDir dir_;
    CProjectModel project_;
};

TEST_F(FocusImages, AnImageResizedByItsHandleIsLoadedAgainAtItsNewSize)
{
    CElemeBaseAttrModel* image = nullptr;
    OpenWith([&] {
        image = AddBox(100, 100, 40, 40);
        image->kind = ElemeKind::Image;
        CStyleTable* style = image->GetStyleTable(true);
        style->backgroundColor = CColorRGBA();
        // Round corners show whether the picture was cut for the new size
        // or the old picture is stretched.
        style->radius = std::make_unique<CRadiusStyle>();
        style->radius->allCorners = 1;
        // At 40 by 40 a 20-pixel radius makes a full circle. The point (115, 104) tested below
        // lies about 16.8 pixels from the new corner's centre (120, 120), so inside it. In the old
        // circle stretched to 120 by 40 it gives 0.56 + 0.64 = 1.2, so outside.
        for (CUnitValue* corner : {&style->radius->topLeft, &style->radius->topRight, &style->radius->bottomRight,
                                   &style->radius->bottomLeft})
            *corner = ParseUnitValue(L"20px");
        image->imageAttr = std::make_unique<CImageAttr>();
        image->imageAttr->imageId = L"pic1";
        image->imageAttr->path = L"img/pic.png";
    });
    ASSERT_NE(Cache().GetImage(L"pic1"), nullptr);
    ASSERT_EQ(Cache().GetImage(L"pic1")->width, 40);

    WidenByRightHandle(image, 80);
    // The box spans 100 to 140, and 80 more puts its right edge at 220 and its width at 120.
    ASSERT_EQ(image->GetRect().right, 220);
    const CImageCache::ImageHolderPtr picture = Cache().GetImage(L"pic1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 120);
    EXPECT_EQ(picture->height, 40);
    // Element and cache must share one holder; a stale pointer would go on drawing the old
    // picture.
    EXPECT_EQ(image->imageHolder, picture);
    EXPECT_EQ(image->imageAttr->width, 120);
    ASSERT_EQ(canvas_->GetPageView()->GetDocument().GetPendingChanges().size(), 1u);
    EXPECT_EQ(canvas_->GetPageView()->GetDocument().GetPendingChanges()[0].image.width, 120);

    // Inside a 20-pixel corner of the new box, outside the stretched circle
    // of the old one; far right, where the old picture never reached.
    EXPECT_EQ(harness_.ScreenPixel(ScreenOf(115, 104).x, ScreenOf(115, 104).y), kBlue);
    EXPECT_EQ(harness_.ScreenPixel(ScreenOf(200, 120).x, ScreenOf(200, 120).y), kBlue);
}

TEST_F(FocusImages, AShadowedBoxResizedByItsHandleGetsAShadowOfItsNewSize)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenWith([&] {
        box = AddBox(100, 100, 40, 40);
        CStyleTable* style = box->GetStyleTable(true);
        style->shadow = std::make_unique<CShadowStyle>();
        // Without blur the shadow has a hard edge, so the pixels tested below are exactly black or
        // white.
        style->shadow->offsetX = ParseUnitValue(L"10px");
        style->shadow->blur = ParseUnitValue(L"0px");
        style->shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    });
    // The key is taken once and used again after the drag, so the new shadow must replace the old
    // one under the same key.
    const std::wstring key = CImageCache::ShadowKey(*box);
    ASSERT_NE(Cache().GetImage(key), nullptr);
    // Only the growth is compared, which leaves open how much room the shadow bitmap keeps around
    // the box.
    const int before = Cache().GetImage(key)->width;

    WidenByRightHandle(box, 80);
    ASSERT_EQ(box->GetRect().right, 220);
    const CImageCache::ImageHolderPtr shadow = Cache().GetImage(key);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->width, before + 80);
    EXPECT_EQ(box->shadowImageHolder, shadow);
    EXPECT_EQ(CPageDraw::Of(*box)->shadowImage, shadow);

    // The shadow shows 10 pixels right of the new edge, and not beyond.
    EXPECT_EQ(harness_.ScreenPixel(ScreenOf(225, 120).x, ScreenOf(225, 120).y), 0xFF000000u);
    // The shadow ends at 220 + 10 = 230, five pixels past the black point and five short of this
    // white one.
    EXPECT_EQ(harness_.ScreenPixel(ScreenOf(235, 120).x, ScreenOf(235, 120).y), kWhite);
}

}
