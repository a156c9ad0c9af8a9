// Golden layout dumps: pages built in code are laid out and every element's
// rectangle, margins and row are written as text, then compared with the
// checked-in files under tests/golden/layout/.
//
// To re-baseline after an intended change, run the tests with
// TAVRO_REBASELINE=1, e.g.
//   TAVRO_REBASELINE=1 ctest --test-dir build/test -R LayoutGolden
// and review the diff of tests/golden/layout/ before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "LayoutPage.h"
#include "model/CTEventQueue.h"

using tavrotest::LayoutPage;

namespace layout_golden_test {

// Pages are built by small functions, laid out from the innermost lists outwards, and turned into
// indented text that must equal a stored file byte for byte. The Build functions only create
// elements, and in one case change texts; the parameterised test then runs RelayoutAll and the
// event queue, and a fresh LayoutDump walks the tree. The stored file is found through the source
// tree, so the folder search here has to work from different build set-ups. With the rebaseline
// variable set, the test writes the file and compares nothing.
std::filesystem::path TestsFolder()
{
    if (const char* source = std::getenv("TAVRO_SOURCE_DIR"))
        return std::filesystem::path(source) / "tests";
    // This source lies in tests/canvas, so dropping the file name and then the folder leaves
    // tests.
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (here.is_absolute())
        return here;
    // A compiler cache may make __FILE__ relative; the tests run inside the
    // build tree, which lies in the source tree.
    for (auto dir = std::filesystem::current_path(); dir.has_relative_path(); dir = dir.parent_path()) {
        // The whole golden/layout path is tested, since a folder named tests alone could also
        // exist in the build tree.
        if (std::filesystem::is_directory(dir / "tests" / "golden" / "layout"))
            return dir / "tests";
    }
    // Nothing was found: the relative path is returned all the same, and the test then reports the
    // golden file as missing under it.
    return here;
}

// The page name is used unchanged, so "float-right" reads float-right.txt although its test is
// called float_right.
std::filesystem::path GoldenPath(const std::string& name)
{
    return TestsFolder() / "golden" / "layout" / (name + ".txt");
}

// Each wide character is cut down to one char, which keeps only plain ASCII intact; the layer
// names on these pages are ASCII.
std::string Narrow(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

std::string Length(const CUnitValue& length)
{
    // Indexed by the unit code, so the order must follow the UnitCode values. A changed order
    // would alter every dump.
    static const char* const kUnits[] = {"-", "px", "%", "max", "n", "none", "normal", "auto", "min"};
    if (length.unit == UnitCode::Unset)
        return "-";
    std::ostringstream out;
    out << length.pixel;
    // A code outside the nine entries prints the bare number instead of reading past the table.
    if (length.unit >= 0 && length.unit <= 8)
        out << kUnits[length.unit];
    return out.str();
}

// The text and the row numbers build up in the object, so a second Dump on the same one would
// append to the first. Use a new object for each page.
class LayoutDump {
public:
    std::string Dump(const CElementList& list)
    {
        for (const CElemeBaseAttrModel* element : list)
            Element(*element, 0);
        return out_.str();
    }

private:
    // Parents come before their children, two spaces deeper for each level. The marks after the
    // row are written only when they apply, so an element that gains or loses one shows as a
    // changed line.
    void Element(const CElemeBaseAttrModel& e, int depth)
    {
        const CIntRect r = e.GetRect();
        const CIntRect local = e.GetLocalRectRaw();
        out_ << std::string(depth * 2, ' ') << Narrow(e.layerName) << " rect=(" << r.left << "," << r.top << ","
             << r.right << "," << r.bottom << ") local=(" << local.left << "," << local.top << "," << local.right << ","
             << local.bottom << ") margin=(" << Length(e.margins.left) << "," << Length(e.margins.top) << ","
             << Length(e.margins.right) << ") row=" << Row(e.rowId);
        if (e.IsFloatLeft())
            out_ << " float-left";
        if (e.rightOverflow)
            out_ << " right-overflow";
        if (e.leftOverflow)
            out_ << " left-overflow";
        if (e.displayBits & 4)
            out_ << " table";
        if (e.firstSizingPair)
            out_ << " parent-hint=(" << e.firstSizingPair->first << "," << e.firstSizingPair->second << ")";
        if (e.secondSizingPair)
            out_ << " child-hint=(" << e.secondSizingPair->first << "," << e.secondSizingPair->second << ")";
        out_ << "\n";
        for (const CElemeBaseAttrModel* child : e.children)
            Element(*child, depth + 1);
    }

    // Row ids are random; rows are numbered in the order they are met.
    std::string Row(const std::wstring& id)
    {
        if (id.empty())
            return "none";
        // The size is taken before the insertion, so a new id gets the next number. A known id
        // leaves the map alone and yields the number it got first, at whatever depth it is met.
        auto [it, added] = rows_.emplace(id, static_cast<int>(rows_.size()) + 1);
        return "R" + std::to_string(it->second);
    }

    std::ostringstream out_;
    std::map<std::wstring, int> rows_;
};

// Children are laid out before the list that holds them, so an element that fits its content finds
// that content settled.
void RelayoutAll(CElementList& list)
{
    for (CElemeBaseAttrModel* element : list) {
        RelayoutAll(element->children);
    }
    // One call through the first element serves the whole list; an empty list has no first element
    // to call.
    if (!list.empty())
        list.front()->Relayout();
}

struct GoldenPage {
    std::string name;
    // Runs before the test's own relayout, so it may leave elements just as they were placed.
    std::function<void(LayoutPage&)> build;
};

// A stable printed form keeps the discovered test names (and their
// environment) the same from one build to the next.
void PrintTo(const GoldenPage& page, std::ostream* out)
{
    *out << page.name;
}

// The three middle elements overlap vertically but start at 70, 80 and 70 with different heights,
// so the dump shows how rows form without equal tops.
void BuildRows(LayoutPage& page)
{
    page.Add(nullptr, 20, 10, 200, 40, L"header");
    page.Add(nullptr, 20, 70, 120, 80, L"left");
    page.Add(nullptr, 160, 80, 300, 60, L"middle");
    page.Add(nullptr, 480, 70, 100, 100, L"right");
    page.Add(nullptr, 0, 200, 1000, 30, L"footer");
}

void BuildNested(LayoutPage& page)
{
    CElemeBaseAttrModel* box = page.Add(nullptr, 50, 50, 400, 300, L"box");
    auto padding = std::make_unique<CBoxSides>();
    padding->left = LayoutPage::Px(10);
    padding->top = LayoutPage::Px(10);
    box->SetPadding(std::move(padding));
    // The box spans 50 to 450 and its padding puts the content at 60. This child starts at 40,
    // left of even the box's own edge, while the last flow child reaches 520 and runs 70 past the
    // right one.
    page.Add(box, 40, 70, 100, 40, L"pulled-left");
    page.Add(box, 70, 130, 150, 40, L"first");
    page.Add(box, 240, 130, 150, 40, L"second");
    page.Add(box, 420, 135, 100, 40, L"overflowing");
    CElemeBaseAttrModel* pinned = page.Box(box, 300, 300, 40, 40, L"pinned");
    // Set before attaching, so that the element is already out of the flow when it joins the
    // parent.
    pinned->positioned = 1;
    pinned->AttachToParent(box);
}

void BuildFloatRight(LayoutPage& page)
{
    CElemeBaseAttrModel* bar = page.Add(nullptr, 0, 0, 600, 100, L"bar");
    page.Add(bar, 10, 10, 120, 40, L"logo");
    for (int x : {380, 490}) {
        CElemeBaseAttrModel* item = page.Box(bar, x, 20, 90, 30, x == 380 ? L"menu" : L"login");
        item->arrangement = Arrangement::FloatRight;
        item->AttachToParent(bar);
    }
    page.Add(bar, 10, 60, 300, 30, L"crumbs");
}

void BuildShrinkToFit(LayoutPage& page)
{
    CElemeBaseAttrModel* card = page.Add(nullptr, 10, 10, 300, 60, L"card");
    card->width = LayoutPage::Unit(UnitCode::Min);
    card->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* title = page.Add(card, 10, 10, 100, 20, L"title");
    title->width = LayoutPage::Unit(UnitCode::Min);
    title->height = LayoutPage::Unit(UnitCode::Auto);
    CElemeBaseAttrModel* badge = page.Add(card, 110, 10, 60, 20, L"badge");
    badge->width = LayoutPage::Unit(UnitCode::Min);
    CElemeBaseAttrModel* body = page.Add(card, 10, 40, 120, 20, L"body");
    body->height = LayoutPage::Unit(UnitCode::Auto);
    // A relayout ahead of the texts, so that their events meet elements whose rows and margins are
    // settled. The test lays the page out once more afterwards.
    RelayoutAll(page.view.GetElements());
    page.view.GetQueue().SetTextAndPost(title, L"A longer title");
    // The title shrinks to fit and takes its width from its text, while the body keeps its 120 and
    // can only grow in height.
    page.view.GetQueue().SetTextAndPost(body, L"Body text that wraps over several lines in the card.");
    page.view.GetQueue().Run();
}

// Two first children sit below their parent's top edge: by 20 in a stretching parent and by 15 in
// a fixed one.
void BuildTopMargins(LayoutPage& page)
{
    CElemeBaseAttrModel* outer = page.Add(nullptr, 0, 0, 500, 300, L"outer");
    outer->width = LayoutPage::Unit(UnitCode::Max);
    CElemeBaseAttrModel* inner = page.Add(outer, 0, 20, 500, 100, L"stretch-child");
    inner->width = LayoutPage::Unit(UnitCode::Max);
    page.Add(outer, 0, 150, 200, 50, L"second-child");
    CElemeBaseAttrModel* fixed = page.Add(nullptr, 0, 320, 300, 100, L"fixed");
    CElemeBaseAttrModel* child = page.Add(fixed, 0, 335, 300, 40, L"fixed-child");
    child->width = LayoutPage::Unit(UnitCode::Auto);
}

class LayoutGolden : public ::testing::TestWithParam<GoldenPage> {};

TEST_P(LayoutGolden, MatchesTheCheckedInDump)
{
    LayoutPage page;
    GetParam().build(page);
    RelayoutAll(page.view.GetElements());
    // Events posted by the relayout must run before the dump, or it would show a half-finished
    // layout.
    page.view.GetQueue().Run();
    const std::string dump = LayoutDump().Dump(page.view.GetElements());

    const std::filesystem::path path = GoldenPath(GetParam().name);
    // Only the presence of the variable counts, so even TAVRO_REBASELINE=0 rewrites the files.
    // This comes before the read, which lets a new page create its file, and the skip keeps such a
    // run from passing as a comparison.
    if (std::getenv("TAVRO_REBASELINE")) {
        // Binary mode here and in the read below keeps line ends as they are, so the comparison
        // does not depend on the platform.
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << "; run with TAVRO_REBASELINE=1 to create it";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str()) << "layout of " << GetParam().name << " changed";
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutGolden,
    ::testing::Values(GoldenPage{"rows", BuildRows}, GoldenPage{"nested", BuildNested},
        GoldenPage{"float-right", BuildFloatRight}, GoldenPage{"shrink-to-fit", BuildShrinkToFit},
        GoldenPage{"top-margins", BuildTopMargins}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so the hyphens
        // are replaced.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}
