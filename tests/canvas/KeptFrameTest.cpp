// The kept frame of the GDI back-end (shapes composited from kept masks,
// text drawn from kept glyphs) against the reference frame that fills,
// strokes and shapes everything afresh: a page of rich boxes differs only
// by a few levels in anti-aliased edge pixels, and each change of a box
// shows in the next kept frame as in the reference one, its shadow's too.
#include "canvas/CPageDivDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CStyleTable.h"
#include "model/helpers/StyleCopy.h"
#include "platform/gfx/MemoryDC.h"
#include "support/RichBoxPage.h"
#include "support/RichBoxStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace kept_frame_test {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kColumns = 10;
constexpr int kBoxes = 60;
// The most a channel of an edge pixel may differ between the two frames.
constexpr int kEdgeLevels = 3;

// A page of rich boxes on a white memory bitmap, drawn by a GDI back-end
// in the kept or the reference frame.
class RichPage {
public:
    explicit RichPage(bool reference) : bitmap_(kWidth, kHeight, gfx::PixelFormat::Rgb24), styles_(kBoxes)
    {
        draw_.SetReferenceFrame(reference);
        dc_.SelectBitmap(&bitmap_);
        draw_.SetDC(&dc_);
        for (int i = 0; i < kBoxes; ++i) {
            tavrotest::StyleRichBox(styles_[size_t(i)], CColorRGBA::FromRGBA(40 + i * 3 % 200, 90, 160, 255));
            boxes_.push_back(tavrotest::MakeRichBox(draw_, styles_[size_t(i)], i, kColumns));
        }
    }
    void RenderShadow(int i) { tavrotest::RenderRichBoxShadow(draw_, *boxes_[size_t(i)], styles_[size_t(i)]); }
    const gfx::Bitmap& Paint()
    {
        bitmap_.Fill(kWhite);
        draw_.BeginScene();
        for (auto& box : boxes_)
            box->Paint();
        return bitmap_;
    }
    CPageDivDraw& Box(int i) { return *boxes_[size_t(i)]; }
    CStyleTable& Style(int i) { return styles_[size_t(i)]; }

private:
    gfx::Bitmap bitmap_;
    gfx::MemoryDC dc_;
    GDIDraw draw_;
    std::vector<CStyleTable> styles_;
    std::vector<std::unique_ptr<CPageDivDraw>> boxes_;
};

struct Difference {
    int maxChannel = 0;
    int pixels = 0;
    double Share() const { return double(pixels) / double(kWidth * kHeight); }
};

Difference Compare(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    Difference d;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = a.GetPixel(x, y);
            const std::uint32_t q = b.GetPixel(x, y);
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            d.maxChannel = std::max(d.maxChannel, most);
            d.pixels += most > 0;
        }
    return d;
}

std::unique_ptr<gfx::Bitmap> Copy(const gfx::Bitmap& source)
{
    auto copy = std::make_unique<gfx::Bitmap>(kWidth, kHeight, gfx::PixelFormat::Rgb24);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            copy->SetPixel(x, y, source.GetPixel(x, y));
    return copy;
}

TEST(KeptFrame, RichBoxesDifferFromTheReferenceOnlyInEdgeLevels)
{
    RichPage reference(true);
    RichPage kept(false);
    const gfx::Bitmap& expected = reference.Paint();
    kept.Paint();
    // The second kept frame draws from what the first one kept.
    const Difference d = Compare(expected, kept.Paint());
    std::cout << "kept frame against the reference: max channel difference " << d.maxChannel << ", "
              << d.pixels << " pixels (" << d.Share() * 100 << " %)\n";
    EXPECT_LE(d.maxChannel, kEdgeLevels);
    EXPECT_LT(d.Share(), 0.05);
}

// Each change of the first box, made on both pages: the kept frame shows it
// as the reference frame does, so nothing kept is stale.
TEST(KeptFrame, EachChangeOfABoxShowsInTheNextKeptFrame)
{
    struct Change {
        const char* name;
        std::function<void(RichPage&)> apply;
    };
    const Change changes[] = {
        {"text", [](RichPage& p) { p.Box(0).SetText(L"改变"); }},
        {"text colour", [](RichPage& p) { p.Box(0).GetFont()->color = CColorRGBA::FromRGBA(255, 230, 0, 255); }},
        {"font size", [](RichPage& p) { p.Box(0).GetFont()->size = 15; }},
        {"bold", [](RichPage& p) { p.Box(0).GetFont()->weight = 700; }},
        {"italic", [](RichPage& p) { p.Box(0).GetFont()->italic = 1; }},
        {"background", [](RichPage& p) { p.Style(0).backgroundColor = CColorRGBA::FromRGBA(200, 30, 30, 255); }},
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
        {"shadow colour",
         [](RichPage& p) {
             p.Style(0).shadow->color = CColorRGBA::FromRGBA(200, 0, 0, 220);
             p.RenderShadow(0);
         }},
        {"shadow blur",
         [](RichPage& p) {
             p.Style(0).shadow->blur = tavrotest::Px(8);
             p.RenderShadow(0);
         }},
        {"shadow offset",
         [](RichPage& p) {
             p.Style(0).shadow->offsetX = tavrotest::Px(6);
             p.Style(0).shadow->offsetY = tavrotest::Px(-1);
             p.RenderShadow(0);
         }},
        {"moved", [](RichPage& p) { p.Box(0).x = 40.5f; }},
        {"zoom",
         [](RichPage& p) {
             for (int i = 0; i < kBoxes; ++i)
                 p.Box(i).SetZoomPercent(150);
         }},
    };
    RichPage reference(true);
    RichPage kept(false);
    kept.Paint();
    std::unique_ptr<gfx::Bitmap> before = Copy(kept.Paint());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(reference);
        change.apply(kept);
        const gfx::Bitmap& expected = reference.Paint();
        const gfx::Bitmap& shown = kept.Paint();
        EXPECT_LE(Compare(expected, shown).maxChannel, kEdgeLevels);
        EXPECT_GT(Compare(*before, shown).maxChannel, 40) << "the change shows";
        before = Copy(shown);
    }
}

}
