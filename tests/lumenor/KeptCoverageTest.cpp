// The kept frame of the Direct2D-shaped back-end (glyphs and box outlines
// composited from kept coverage) against the reference frame that fills and
// strokes everything afresh. Both pages are drawn by one back-end into one
// target, so they share its kept coverage: a stale glyph or outline shows
// as a difference.
//
// Tolerance: outlines and single glyphs give the reference's pixels; where
// the anti-aliased ink of two neighbouring glyphs shares a pixel, the kept
// frame blends the pixel once per glyph instead of once for the line, which
// moves it by a few levels.
#include "LumenorFixture.h"

#include "canvas/CPageDivDraw.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/helpers/StyleCopy.h"
#include "support/RichBoxPage.h"
#include "support/RichBoxStyle.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using tavrotest::LumenorFixture;

namespace kept_coverage_test {

constexpr int kColumns = 6;
constexpr int kBoxes = 30;
// The most a channel may differ between the kept and the reference frame.
constexpr int kEdgeLevels = 12;
// The share of pixels that may differ at all.
constexpr double kDifferingShare = 0.02;
// A change that shows moves some channel by more than this.
constexpr int kVisibleChange = 40;

using Pixels = std::vector<std::uint32_t>;

// A page of rich boxes drawn by the fixture's back-end.
class RichPage {
public:
    explicit RichPage(DirectDraw& draw) : draw_(draw), styles_(kBoxes)
    {
        for (int i = 0; i < kBoxes; ++i) {
            tavrotest::StyleRichBox(styles_[size_t(i)], CColorRGBA::FromRGBA(40 + i * 5 % 200, 90, 160, 255));
            boxes_.push_back(tavrotest::MakeRichBox(draw_, styles_[size_t(i)], i, kColumns));
        }
    }
    void RenderShadow(int i) { tavrotest::RenderRichBoxShadow(draw_, *boxes_[size_t(i)], styles_[size_t(i)]); }
    // Paints every box under the page's transform, if any.
    void PaintBoxes()
    {
        if (transform)
            draw_.SetElementTransform(0, 0, 100, 80, &*transform);
        for (auto& box : boxes_)
            box->Paint();
        draw_.BeginScene();
    }
    CPageDivDraw& Box(int i) { return *boxes_[size_t(i)]; }
    CStyleTable& Style(int i) { return styles_[size_t(i)]; }

    std::optional<CTransformStyle> transform;

private:
    DirectDraw& draw_;
    std::vector<CStyleTable> styles_;
    std::vector<std::unique_ptr<CPageDivDraw>> boxes_;
};

struct Difference {
    int maxChannel = 0;
    int pixels = 0;
    int compared = 0;
    double Share() const { return double(pixels) / double(compared); }
};

Difference Compare(const Pixels& a, const Pixels& b)
{
    Difference d;
    d.compared = int(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16, 24})
            most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        d.maxChannel = std::max(d.maxChannel, most);
        d.pixels += most > 0;
    }
    return d;
}

class KeptCoverageTest : public LumenorFixture {
protected:
    void SetUp() override
    {
        LumenorFixture::SetUp();
        reference_ = std::make_unique<RichPage>(*draw_);
        kept_ = std::make_unique<RichPage>(*draw_);
    }
    void TearDown() override
    {
        reference_.reset();
        kept_.reset();
        LumenorFixture::TearDown();
    }
    Pixels Paint(RichPage& page, bool reference)
    {
        draw_->SetReferenceFrame(reference);
        Begin();
        page.PaintBoxes();
        End();
        return AllPixels();
    }
    Pixels AllPixels()
    {
        Pixels pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    std::unique_ptr<RichPage> reference_;
    std::unique_ptr<RichPage> kept_;
};

TEST_F(KeptCoverageTest, RichBoxesDifferFromTheReferenceOnlyInEdgeLevels)
{
    const Pixels expected = Paint(*reference_, true);
    const Pixels first = Paint(*kept_, false);
    // The second kept frame draws from what the first one kept.
    const Pixels second = Paint(*kept_, false);
    EXPECT_EQ(Compare(first, second).pixels, 0);
    const Difference d = Compare(expected, second);
    std::cout << "kept frame against the reference: max channel difference " << d.maxChannel << ", " << d.pixels
              << " pixels (" << d.Share() * 100 << " %)\n";
    EXPECT_LE(d.maxChannel, kEdgeLevels);
    EXPECT_LT(d.Share(), kDifferingShare);
    // The reference frame is the same again after the kept frames.
    EXPECT_EQ(Compare(expected, Paint(*reference_, true)).pixels, 0);
}

// Ellipses at quarter-pixel positions, filled and outlined, opaque and
// half-transparent and overlapping: each is blended on its own in both
// frames, so the kept frame gives the reference's pixels exactly, again
// when drawn from what it kept.
TEST_F(KeptCoverageTest, EllipsesGiveTheReferencesPixels)
{
    CDrawBrush opaque{255, 30, 150, 160};
    CDrawBrush faint{128, 200, 40, 90};
    CDrawPen thin{255, 20, 40, 120, 1.0f, 0};
    CDrawPen thick{160, 0, 0, 0, 2.0f, 0};
    draw_->PrepareBrush(&opaque);
    draw_->PrepareBrush(&faint);
    draw_->PreparePen(&thin);
    draw_->PreparePen(&thick);
    const auto paint = [&](bool reference) {
        draw_->SetReferenceFrame(reference);
        Begin();
        for (int i = 0; i < 16; ++i) {
            const float x = 10 + (i % 4) * 45 + (i % 4) * 0.25f;
            const float y = 10 + (i / 4) * 45 + (i / 4) * 0.25f;
            draw_->FillEllipse(i % 2 ? &faint : &opaque, x, y, 40 + i % 3, 30);
            draw_->DrawEllipse(i % 3 ? &thin : &thick, x + 5, y + 5, 40, 30 + i % 2);
        }
        End();
        return AllPixels();
    };
    const Pixels expected = paint(true);
    EXPECT_EQ(Compare(expected, paint(false)).pixels, 0);
    EXPECT_EQ(Compare(expected, paint(false)).pixels, 0);
}

CTransformStyle Rotated(float degrees)
{
    CTransformStyle transform;
    transform.rotate = degrees;
    return transform;
}

CTransformStyle Moved(float x, float y)
{
    CTransformStyle transform;
    transform.translate = std::make_unique<CTranslateValue>();
    // The back-end moves by the lengths' values, which may be fractions.
    transform.translate->x.value = x;
    transform.translate->y.value = y;
    return transform;
}

CTransformStyle Scaled(float factor)
{
    CTransformStyle transform;
    transform.scale = std::make_unique<CFloatPair>(CFloatPair{factor, factor});
    return transform;
}

// Each change, made on both pages: the kept frame shows it as the reference
// frame does, so no kept glyph or outline is stale.
TEST_F(KeptCoverageTest, EachChangeShowsInTheNextKeptFrameAsInTheReference)
{
    struct Change {
        const char* name;
        std::function<void(RichPage&)> apply;
    };
    const Change changes[] = {
        {"text", [](RichPage& p) { p.Box(0).SetText(L"改变"); }},
        {"text colour", [](RichPage& p) { p.Box(0).GetFont()->color = CColorRGBA::FromRGBA(255, 230, 0, 255); }},
        {"font size", [](RichPage& p) { p.Box(0).GetFont()->size = 15; }},
        {"font face", [](RichPage& p) { p.Box(0).GetFont()->family = L"Arial"; }},
        {"bold", [](RichPage& p) { p.Box(0).GetFont()->weight = 700; }},
        {"border colour",
         [](RichPage& p) { tavrotest::ColourBorders(p.Style(0), CColorRGBA::FromRGBA(0, 200, 0, 255)); }},
        {"width",
         [](RichPage& p) {
             p.Box(0).width = 60;
             FreeBorderCache(&p.Style(0));
             p.RenderShadow(0);
         }},
        {"radius",
         [](RichPage& p) {
             p.Style(0).radius->topLeft = tavrotest::Px(9);
             FreeBorderCache(&p.Style(0));
         }},
        {"moved by half a pixel", [](RichPage& p) { p.Box(0).x = 40.5f; }},
        {"zoom",
         [](RichPage& p) {
             for (int i = 0; i < kBoxes; ++i)
                 p.Box(i).SetZoomPercent(150);
         }},
        {"zoom back",
         [](RichPage& p) {
             for (int i = 0; i < kBoxes; ++i)
                 p.Box(i).SetZoomPercent(100);
         }},
        {"moved by a fraction", [](RichPage& p) { p.transform = Moved(0.25f, 0.5f); }},
        {"rotated", [](RichPage& p) { p.transform = Rotated(5); }},
        {"scaled", [](RichPage& p) { p.transform = Scaled(1.25f); }},
        {"transform gone", [](RichPage& p) { p.transform.reset(); }},
    };
    Paint(*kept_, false);
    Pixels before = Paint(*kept_, false);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*reference_);
        change.apply(*kept_);
        const Pixels expected = Paint(*reference_, true);
        const Pixels shown = Paint(*kept_, false);
        const Difference d = Compare(expected, shown);
        EXPECT_LE(d.maxChannel, kEdgeLevels);
        EXPECT_LT(d.Share(), kDifferingShare);
        EXPECT_GT(Compare(before, shown).maxChannel, kVisibleChange) << "the change shows";
        before = shown;
    }
}

}
