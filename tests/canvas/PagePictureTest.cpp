// A whole page painted by the painter at 100 % and 150 %, compared with the
// checked-in pictures in tests/golden/canvas. After a deliberate change of
// the look, rewrite them with TAVRO_REBASELINE=1 and review the new files.
#include "canvas/CImageCache.h"
#include "canvas/CPageCanvas.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CTransformStyle.h"
#include "model/ElemeKind.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace page_picture_test {

// Pixels whose channels all lie within this of the golden count as equal;
// at most this share of the pixels may differ (font hinting, blur rounding).
constexpr int kChannelTolerance = 16;
// For the 760 x 500 view that is about 1900 of 380000 pixels.
constexpr double kDifferingShare = 0.005;

// The folder the painted picture is written below; without the variable it is the working folder.
std::filesystem::path BuildDir()
{
    const char* value = std::getenv("TAVRO_TEST_BUILD_DIR");
    return value ? std::filesystem::path(value) : std::filesystem::current_path();
}

// The source tree: from the environment, else the nearest folder above the
// working folder that holds tests/golden.
std::filesystem::path SourceDir()
{
    // A variable that is set is taken as it stands, without looking for tests/golden below it.
    if (const char* value = std::getenv("TAVRO_SOURCE_DIR"))
        return value;
    // is_directory gives false for a path that does not exist, so folders without goldens are
    // passed over and the search climbs on.
    for (std::filesystem::path dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "tests" / "golden"))
            return dir;
        // The parent of a root folder is the root itself, so the empty() test alone would not end
        // the loop for an absolute path.
        if (dir == dir.parent_path())
            break;
    }
    return std::filesystem::current_path();
}

// A length in px as the layout leaves it: value and pixel value.
CUnitValue Px(float pixels)
{
    // The parser gets the whole number only, and the exact float goes into pixel. Px(2.5) would
    // parse "2px" and keep 2.5 as its pixel value; the callers here pass whole numbers.
    CUnitValue length = ParseUnitValue(std::to_wstring(int(pixels)) + L"px");
    length.pixel = pixels;
    return length;
}

bool Near(std::uint32_t a, std::uint32_t b)
{
    // Compares the three low bytes one by one; the fourth byte has no part in the result.
    for (int shift : {0, 8, 16}) {
        // The bytes are made signed before subtracting, so the difference does not wrap when b is
        // the larger. A difference of 16 still counts as equal, 17 does not.
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kChannelTolerance)
            return false;
    }
    return true;
}

class PagePicture : public testing::TestWithParam<int> {
protected:
    // Ties the view and the painter to the same page data, elements, selection, project and draw
    // object, so whatever BuildPage puts into the view is what Paint gets to see.
    void SetUp() override
    {
        project_.folder = os::FromUtf8(dir_.Path().string());
        // The test parameter is the zoom in percent. The page rectangle below is worked out from
        // the same number, so the two must change together.
        view_.GetPageData().zoom = GetParam();
        // The canvas sizes the page rectangle to the zoom.
        pageRect_.right = pageRect_.left + 480 * GetParam() / 100;
        // The page is 480 x 300 at 100 %. At 150 % it is 720 x 450, which from the origin (10, 10)
        // ends at (730, 460) and still fits the 760 x 500 view.
        pageRect_.bottom = pageRect_.top + 300 * GetParam() / 100;
        view_.SetDraw(&draw_);
        view_.SetImageCache(std::make_unique<CImageCache>(&draw_, &project_));
        view_.SetOutlineStyle(options_.defaultBorderColor, options_.defaultBorderStyle);
        painter_.SetContext(&view_.GetPageData(), &pageRect_, &view_.GetElements(), &view_.GetSelection());
        painter_.SetOptions(&options_);
        painter_.SetPageView(&view_);
        painter_.SetProject(&project_);
        painter_.SetViewSize(&viewSize_);
        painter_.SetDraw(&draw_);
        view_.SetPainter(&painter_);
    }
    // Runs while the fixture's members are still alive, so the history is emptied before the view
    // and its elements go.
    void TearDown() override { view_.GetHistory().Clear(); }

    // Takes page coordinates for children too and derives the offset in the parent from them: the
    // child at (205, 205) in the parent at (200, 200) gets the offset (5, 5). An element without a
    // parent goes to the end of the view's list, and BuildPage relies on that order.
    CElemeBaseAttrModel* Add(std::int32_t kind, int left, int top, int width, int height,
                             CElemeBaseAttrModel* parent = nullptr)
    {
        auto* element = new CElemeBaseAttrModel();
        // 28 fixed characters and a four-digit number make an id of 32 characters, different for
        // each element of the page.
        element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
        element->kind = kind;
        element->SetRect(left, top, left + width, top + height);
        element->offsetInParent = {float(left - (parent ? parent->GetLeft() : 0)),
                                   float(top - (parent ? parent->GetTop() : 0))};
        if (parent)
            element->AttachAsChild(parent);
        else
            view_.GetElements().push_back(element);
        return element;
    }

    // Sets an opaque background and hands back the same style table, so that a caller can go on to
    // add a border, radius or shadow.
    static CStyleTable& Fill(CElemeBaseAttrModel* element, int r, int g, int b)
    {
        CStyleTable& style = *element->GetStyleTable(true);
        style.backgroundColor = CColorRGBA::FromRGBA(r, g, b, 255);
        return style;
    }

    // Puts one sample of each look on the page: a bordered text box, form controls, a rounded box
    // with a shadow, a rotated box with a child, a selected box and the master page frame. Any
    // change here changes both goldens.
    void BuildPage()
    {
        CElemeBaseAttrModel* text = Add(ElemeKind::Div, 20, 20, 160, 60);
        text->text = L"Box text wraps";
        CStyleTable& bordered = Fill(text, 240, 240, 200);
        bordered.border.defaultBorder = 0;
        // The four sides are written out as well, each with the same 2 px line, so the flag and
        // the single values agree.
        bordered.border.allSides = 1;
        for (CBorderSide* side : {&bordered.border.top, &bordered.border.right, &bordered.border.bottom,
                                  &bordered.border.left})
            *side = {Px(2), BorderLine::Solid, CColorRGBA::FromRGBA(60, 60, 160, 255)};

        Add(ElemeKind::Image, 200, 20, 80, 60);
        Add(ElemeKind::TextInput, 300, 20, 120, 22)->inputType = 1;
        Add(ElemeKind::Checkbox, 300, 50, 20, 14);
        Add(ElemeKind::Radio, 330, 50, 14, 14);
        Add(ElemeKind::TextArea, 20, 100, 120, 60);
        Add(ElemeKind::Button, 160, 100, 70, 24)->text = L"OK";
        Add(ElemeKind::Select, 250, 100, 90, 22);

        CElemeBaseAttrModel* rounded = Add(ElemeKind::Div, 40, 190, 100, 60);
        CStyleTable& soft = Fill(rounded, 120, 200, 120);
        soft.radius = std::make_unique<CRadiusStyle>();
        soft.radius->allCorners = 1;
        for (CUnitValue* corner : {&soft.radius->topLeft, &soft.radius->topRight, &soft.radius->bottomRight,
                                   &soft.radius->bottomLeft})
            *corner = Px(12);
        soft.shadow = std::make_unique<CShadowStyle>();
        soft.shadow->offsetX = Px(4);
        soft.shadow->offsetY = Px(4);
        soft.shadow->blur = Px(6);
        soft.shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 160);

        // The child lies inside the rotated parent, so the picture also shows what the painter
        // does with the children of a turned element.
        CElemeBaseAttrModel* turned = Add(ElemeKind::Div, 200, 200, 120, 40);
        Fill(turned, 200, 220, 255);
        turned->GetStyleTable(true)->transform = std::make_unique<CTransformStyle>();
        turned->style->transform->rotate = 20.0f;
        Fill(Add(ElemeKind::Div, 205, 205, 30, 20, turned), 255, 120, 0);

        CElemeBaseAttrModel* selected = Add(ElemeKind::Div, 360, 190, 80, 50);
        Fill(selected, 255, 255, 255);
        // The margins and padding give the selected element something for its overlays to show.
        selected->margins.top = Px(10);
        selected->margins.left = Px(8);
        selected->SetPadding(std::make_unique<CBoxSides>());
        selected->padding->top = Px(6);
        selected->padding->left = Px(6);
        // The result is dropped here. The test body later dereferences CPageDraw::Of for this
        // element, which needs its draw object to be there.
        view_.GetDrawObject(*selected);
        view_.GetSelection().Add(selected, false);
        selected_ = selected;

        // The page uses a master page whose container is the right half.
        view_.GetDocument().AttachMasterPage(std::make_shared<CPageData>(), CElementList(), nullptr);
        Add(ElemeKind::Div, 0, 0, 460, 280)->masterContainer = 0;
        // This element and the one before it must stay the last two top-level elements added: the
        // splice below moves exactly the last two to the front. Another top-level Add after them
        // would move the wrong pair.
        CElemeBaseAttrModel* container = Add(ElemeKind::Div, 290, 0, 170, 280);
        container->masterContainer = 1;
        // Both frame elements sit under everything else.
        view_.GetElements().splice(view_.GetElements().begin(), view_.GetElements(),
                                   std::prev(view_.GetElements().end(), 2), view_.GetElements().end());
    }

    // Members are destroyed in reverse order: the painter goes before the view it points to, and
    // the view before the draw object and the project. Keep that order when adding members.
    tavrotest::TempDir dir_;
    CProjectModel project_;
    CConfigColors options_;
    GDIDraw draw_;
    CPageView view_;
    CPageCanvas painter_;
    // The right and bottom edges are filled in by SetUp from the zoom.
    CIntRect pageRect_{10, 10, 0, 0};
    CViewSize viewSize_{760, 500};
    CElemeBaseAttrModel* selected_ = nullptr;
    int count_ = 0;
};

// Paints into a bitmap in memory, saves the result, then either rewrites the golden or counts the
// pixels that differ from it.
TEST_P(PagePicture, MatchesTheGolden)
{
    BuildPage();
    gfx::Bitmap screen(viewSize_.width, viewSize_.height, gfx::PixelFormat::Rgb24);
    // Fills the area around the page, so pixels the painter leaves alone have a fixed value to
    // compare.
    screen.Fill(0xFFD0D0D0u);
    gfx::MemoryDC dc;
    dc.SelectBitmap(&screen);
    // The draw object needs its target before the scene begins, and the scene must have begun
    // before Paint.
    draw_.SetDC(&dc);
    draw_.BeginScene();
    // Names the font, size and colour, so the text does not hang on a default of the machine.
    CFontStyle pageFont;
    pageFont.size = 12;
    pageFont.family = L"DejaVu Sans";
    pageFont.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    painter_.Paint(&pageFont);
    // The selection set draws the frame and handles over the page.
    CPageDraw::Of(*selected_)->PaintHandles(selected_->handleRects, nullptr);
    // Takes the bitmap out of the DC before its pixels are saved and read.
    dc.SelectBitmap(nullptr);

    const std::string name = "page_" + std::to_string(GetParam()) + ".png";
    const std::filesystem::path shot = BuildDir() / "screenshots" / "canvas" / name;
    std::filesystem::create_directories(shot.parent_path());
    // Saved before the comparison, so a failing run leaves a picture to look at.
    ASSERT_TRUE(gfx::ImageFile::Save(screen, shot, "image/png"));
    const std::filesystem::path golden = SourceDir() / "tests" / "golden" / "canvas" / name;
    // Being set is what counts, not the value: TAVRO_REBASELINE=0 rewrites the goldens too.
    if (std::getenv("TAVRO_REBASELINE")) {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(gfx::ImageFile::Save(screen, golden, "image/png"));
        // Leaves the test here and reports it as skipped, so a rewriting run does not pass for a
        // comparison.
        GTEST_SKIP() << "rewrote " << golden;
    }
    const gfx::Bitmap expected = gfx::ImageFile::Load(golden);
    ASSERT_TRUE(expected.IsValid()) << "missing " << golden << "; run with TAVRO_REBASELINE=1 to create it";
    // The loop reads both pictures at the same coordinates, so a different size has to stop the
    // test first.
    ASSERT_EQ(expected.Width(), screen.Width());
    ASSERT_EQ(expected.Height(), screen.Height());
    long differing = 0;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x)
            differing += Near(screen.GetPixel(x, y), expected.GetPixel(x, y)) ? 0 : 1;
    }
    const long allowed = long(kDifferingShare * screen.Width() * screen.Height());
    EXPECT_LE(differing, allowed) << "see " << shot;
}

// The value becomes part of the file name, page_100.png and page_150.png; a further zoom needs a
// golden of its own.
INSTANTIATE_TEST_SUITE_P(Zoom, PagePicture, testing::Values(100, 150));

}
