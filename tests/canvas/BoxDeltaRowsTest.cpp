// A border or padding change grows or shrinks a box on the canvas and moves
// the boxes its layout moves; the stored margins must still give every box
// where the canvas shows it, also after the change is undone.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UndoPageFixture.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElementTreeOps.h"
#include "model/CStyleTable.h"
#include "support/TestLengths.h"

using tavrotest::Px;

namespace box_delta_rows_test {

enum class Side { Border, Padding };

enum class Target { Head, Pulled };

struct BoxDeltaCase {
    const char* name;
    Target target;
    Side side;
    int from;
    int to;
};

void PrintTo(const BoxDeltaCase& c, std::ostream* out)
{
    *out << c.name;
}

// Drawn as a user draws them: `head` and `beside` make one row; `across`,
// drawn over the head's lower part, starts a line of its own right after the
// head, and `later`, drawn before it into the row, is left after it. A
// browser starts a new line at `across`, so `later` no longer sits beside
// the head. Below them `wide`, `pulled` and `next` make a row where `pulled`
// is drawn back over `wide`, so a browser places `next` after `wide`'s edge.
struct Scene {
    UndoPage page;
    CElemeBaseAttrModel* head = nullptr;
    CElemeBaseAttrModel* beside = nullptr;
    CElemeBaseAttrModel* across = nullptr;
    CElemeBaseAttrModel* later = nullptr;
    CElemeBaseAttrModel* wide = nullptr;
    CElemeBaseAttrModel* pulled = nullptr;
    CElemeBaseAttrModel* next = nullptr;

    Scene()
    {
        page.MakeCurrentView();
        head = page.AddFlowBox(nullptr, 20, 20, 100, 150);
        later = page.AddFlowBox(nullptr, 300, 100, 100, 60);
        across = page.AddFlowBox(nullptr, 10, 120, 200, 40);
        beside = page.AddFlowBox(nullptr, 150, 20, 60, 40);
        wide = page.AddFlowBox(nullptr, 20, 300, 200, 100);
        pulled = page.AddFlowBox(nullptr, 100, 310, 60, 60);
        next = page.AddFlowBox(nullptr, 240, 300, 50, 50);
    }

    std::map<std::string, CElemeBaseAttrModel*> Named() const
    {
        return {{"head", head}, {"beside", beside}, {"across", across}, {"later", later}, {"wide", wide},
            {"pulled", pulled}, {"next", next}};
    }

    // As the style editor sets a border or padding of `width` on every side.
    void SetSide(CElemeBaseAttrModel* changed, Side side, int width)
    {
        if (side == Side::Border) {
            page.History().AddBorder(changed);
            CBorderStyle& border = changed->GetStyleTable(true)->border;
            const CBorderStyle old = border;
            for (CBorderSide* s : {&border.top, &border.right, &border.bottom, &border.left}) {
                s->width = Px(width);
                s->style = BorderLine::Solid;
                s->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
            }
            CElemeLayoutCalc(&page.view).ApplyBoxDelta(&old, *changed);
        } else {
            page.History().AddPadding(changed);
            CBoxSides padding;
            padding.left = padding.top = padding.right = padding.bottom = Px(width);
            CElemeLayoutCalc(&page.view).ApplyPadding(*changed, &padding);
        }
        page.view.GetQueue().Run();
    }

    // Every box with its place and its stored left and top margins.
    std::string Places() const
    {
        std::string text;
        for (const auto& [name, e] : Named()) {
            const CIntRect r = e->GetRect();
            text += name + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right)
                + "," + std::to_string(r.bottom) + " margin " + std::to_string(e->margins.left.pixel) + ","
                + std::to_string(e->margins.top.pixel) + "\n";
        }
        return text;
    }

    // The margins the flow takes from where the boxes stand now agree with
    // the stored ones.
    ::testing::AssertionResult MarginsGiveTheCanvasPlaces()
    {
        const std::string stored = Places();
        CElementTreeOps(&page.view).RelayoutElement(*head);
        const std::string flowed = Places();
        if (flowed == stored)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "stored:\n" << stored << "from the canvas:\n" << flowed;
    }
};

class BoxDeltaRows : public ::testing::TestWithParam<BoxDeltaCase> {};

TEST_P(BoxDeltaRows, TheStoredMarginsFollowTheCanvasThroughTheChangeAndItsUndo)
{
    const BoxDeltaCase& c = GetParam();
    Scene scene;
    const CElementList& list = scene.page.view.GetElements();
    ASSERT_EQ(std::vector<CElemeBaseAttrModel*>(list.begin(), list.end()),
        (std::vector<CElemeBaseAttrModel*>{scene.head, scene.beside, scene.across, scene.later, scene.wide,
            scene.pulled, scene.next}));
    ASSERT_EQ(scene.later->rowId, scene.head->rowId);
    ASSERT_EQ(scene.next->rowId, scene.pulled->rowId);
    CElemeBaseAttrModel* changed = c.target == Target::Head ? scene.head : scene.pulled;
    CElemeBaseAttrModel* follower = c.target == Target::Head ? scene.beside : scene.next;
    const int width = changed->GetWidth();
    if (c.from != 0)
        scene.SetSide(changed, c.side, c.from);
    ASSERT_TRUE(scene.MarginsGiveTheCanvasPlaces());
    const std::string before = scene.Places();
    const CIntRect followed = follower->GetRect();
    const CIntRect later = scene.later->GetRect();

    scene.SetSide(changed, c.side, c.to);
    const int grown = 2 * (c.to - c.from);
    EXPECT_EQ(changed->GetWidth(), width + 2 * c.to);
    EXPECT_EQ(follower->GetLeft(), followed.left + grown) << "the row's next box follows the changed box";
    EXPECT_EQ(scene.later->GetLeft(), later.left) << "a box of a later line stays where it was";
    EXPECT_TRUE(scene.MarginsGiveTheCanvasPlaces());

    scene.page.History().Undo();
    scene.page.view.GetQueue().Run();
    EXPECT_EQ(scene.Places(), before);
    EXPECT_TRUE(scene.MarginsGiveTheCanvasPlaces());
}

const BoxDeltaCase kCases[] = {
    {"BorderGrows", Target::Head, Side::Border, 0, 2},
    {"BorderShrinks", Target::Head, Side::Border, 4, 1},
    {"PaddingGrows", Target::Head, Side::Padding, 0, 6},
    {"PaddingShrinks", Target::Head, Side::Padding, 8, 3},
    {"PulledBackBorderGrows", Target::Pulled, Side::Border, 0, 3},
    {"PulledBackPaddingShrinks", Target::Pulled, Side::Padding, 6, 2},
};

INSTANTIATE_TEST_SUITE_P(Changes, BoxDeltaRows, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<BoxDeltaCase>& info) { return std::string(info.param.name); });

}
