// The create-copy-drop rule of the page and element style handles, row by
// row: what the target holds afterwards, the one undo step recorded before
// the change (undo and redo give back the page file's bytes), and the "*".
#include "StyleHandleFixture.h"

#include <functional>

#include "canvas/CPageDraw.h"
#include "editors/style/CStyleHandle.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"

namespace style_handle_record_test {

using tavrotest::Marked;
using tavrotest::Px;

// The outcome follows from two questions, whether the target had a record and whether the update
// sets anything. Yes and yes is Copied, yes and no Dropped, no and yes Created, no and no Nothing.
enum class Outcome { Nothing, Dropped, Copied, Created };

CBoxSides Sides(float pixels)
{
    CBoxSides sides;
    sides.left = sides.top = sides.right = sides.bottom = Px(pixels);
    return sides;
}

// Clears the default flag, since a CBorderStyle left as constructed serves below as the update
// that sets nothing.
CBorderStyle Border(float width, int line)
{
    CBorderStyle border;
    border.defaultBorder = 0;
    for (CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left}) {
        side->width = Px(width);
        side->style = line;
        side->color = CColorRGBA::FromRGBA(0, 0, 128, 255);
    }
    return border;
}

// Blur and colour are fixed, so two shadows differ in their offset alone, and that is the value
// the shadow row checks.
CShadowStyle Shadow(float offset)
{
    CShadowStyle shadow;
    shadow.offsetX = shadow.offsetY = Px(offset);
    shadow.blur = Px(4);
    shadow.color = CColorRGBA::FromRGBA(0, 0, 0, 128);
    return shadow;
}

CRadiusStyle Radius(float pixels)
{
    CRadiusStyle radius;
    radius.allCorners = 1;
    radius.topLeft = radius.topRight = radius.bottomRight = radius.bottomLeft = Px(pixels);
    return radius;
}

CTransformStyle Rotation(float degrees)
{
    CTransformStyle transform;
    transform.rotate = degrees;
    return transform;
}

CFontStyle Font(int size, const std::wstring& family)
{
    CFontStyle font;
    font.size = size;
    font.family = family;
    return font;
}

// Tests tell the records apart by the green part: the update uses 200, the records given
// beforehand have 0.
CStyleTable Background(int green)
{
    CStyleTable style;
    style.backgroundColor = CColorRGBA::FromRGBA(0, green, 0, 255);
    return style;
}

// One aspect of a target: how the target gets its record, how the handle
// is given an update, and where the record is found afterwards.
struct Aspect {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as googletest requires.
    const char* name;
    bool page;  // the page handle, else the element handle
    // Gives the target the record, holding other values than the update.
    std::function<void(CElemeBaseAttrModel&, CPageData&)> give;
    // With sets the handle gets a record with values, otherwise one left as constructed, which
    // stands for an update that sets nothing.
    std::function<void(CStyleHandle&, bool sets)> apply;
    // The record the target holds, or null.
    std::function<const void*(CElemeBaseAttrModel&, CPageData&)> record;
    // The set update's mark is in the record.
    std::function<bool(const void*)> holdsUpdate;
    // Dropping keeps the record (the border stays as the default border).
    bool keptOnDrop = false;
};

// Passes true to have the table made if the element has none, because the callers write into the
// result at once.
CStyleTable* GiveStyle(CElemeBaseAttrModel& element)
{
    return element.GetStyleTable(true);
}

// Seven rows for the element handle and two for the page handle. Records travel as const void*, so
// in each row the type cast to in the last function has to be the type that the record function
// returned.
std::vector<Aspect> Aspects()
{
    return {
        {"ElementFont", false,
         [](CElemeBaseAttrModel& e, CPageData&) { e.SetFont(std::make_unique<CFontStyle>(Font(30, L"Serif"))); },
         [](CStyleHandle& h, bool sets) {
             // Size 20 against the 30 given beforehand, so a record left as it was cannot pass for
             // an updated one.
             const CFontStyle font = sets ? Font(20, L"Sans") : CFontStyle();
             h.SetFont(&font);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.font.get(); },
         [](const void* r) { return static_cast<const CFontStyle*>(r)->size == 20; }},
        {"ElementBackground", false,
         [](CElemeBaseAttrModel& e, CPageData&) { GiveStyle(e)->backgroundColor = CColorRGBA::FromRGBA(0, 0, 255, 255); },
         [](CStyleHandle& h, bool sets) {
             // The given colour is blue with green 0, so a green of 200 can only come from the
             // update.
             const CStyleTable style = sets ? Background(200) : CStyleTable();
             h.SetStyleRecord(&style, nullptr);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.style.get(); },
         [](const void* r) { return static_cast<const CStyleTable*>(r)->backgroundColor.green == 200; }},
        {"ElementBorder", false,
         [](CElemeBaseAttrModel& e, CPageData&) { GiveStyle(e)->border = Border(1, BorderLine::Solid); },
         [](CStyleHandle& h, bool sets) {
             // The record watched here is the whole style table, which outlives an unset border.
             // Hence the extra true at the end of this row.
             const CBorderStyle border = sets ? Border(2, BorderLine::Dashed) : CBorderStyle();
             h.SetBorder(&border);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.style.get(); },
         [](const void* r) { return static_cast<const CStyleTable*>(r)->border.top.style == BorderLine::Dashed; },
         true},
        {"ElementPadding", false,
         [](CElemeBaseAttrModel& e, CPageData&) { e.SetPadding(std::make_unique<CBoxSides>(Sides(5))); },
         [](CStyleHandle& h, bool sets) {
             // 10 pixels against the 5 given beforehand; the check reads the left side, as all
             // four are alike.
             const CBoxSides sides = sets ? Sides(10) : CBoxSides();
             h.SetPadding(&sides);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.padding.get(); },
         [](const void* r) { return static_cast<const CBoxSides*>(r)->left.pixel == 10.0f; }},
        {"ElementShadow", false,
         [](CElemeBaseAttrModel& e, CPageData&) { GiveStyle(e)->shadow = std::make_unique<CShadowStyle>(Shadow(3)); },
         [](CStyleHandle& h, bool sets) {
             const CShadowStyle shadow = sets ? Shadow(6) : CShadowStyle();
             h.SetShadow(&shadow);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.style ? e.style->shadow.get() : nullptr; },
         [](const void* r) { return static_cast<const CShadowStyle*>(r)->offsetX.pixel == 6.0f; }},
        {"ElementRadius", false,
         [](CElemeBaseAttrModel& e, CPageData&) { GiveStyle(e)->radius = std::make_unique<CRadiusStyle>(Radius(4)); },
         [](CStyleHandle& h, bool sets) {
             const CRadiusStyle radius = sets ? Radius(12) : CRadiusStyle();
             h.SetBorderRadius(&radius);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* { return e.style ? e.style->radius.get() : nullptr; },
         [](const void* r) { return static_cast<const CRadiusStyle*>(r)->topLeft.pixel == 12.0f; }},
        {"ElementTransform", false,
         [](CElemeBaseAttrModel& e, CPageData&) {
             // 10 degrees, against the 30 the update brings.
             GiveStyle(e)->transform = std::make_unique<CTransformStyle>(Rotation(10));
         },
         [](CStyleHandle& h, bool sets) {
             const CTransformStyle transform = sets ? Rotation(30) : CTransformStyle();
             h.SetTransform(&transform);
         },
         [](CElemeBaseAttrModel& e, CPageData&) -> const void* {
             // The transform hangs in the style table, which a new box lacks, so the table is
             // tested first. The shadow and radius rows do the same.
             return e.style ? e.style->transform.get() : nullptr;
         },
         [](const void* r) { return static_cast<const CTransformStyle*>(r)->rotate == 30.0f; }},
        {"PageFont", true,
         [](CElemeBaseAttrModel&, CPageData& p) { p.font = std::make_unique<CFontStyle>(Font(30, L"Serif")); },
         [](CStyleHandle& h, bool sets) {
             const CFontStyle font = sets ? Font(20, L"Sans") : CFontStyle();
             h.SetFont(&font);
         },
         [](CElemeBaseAttrModel&, CPageData& p) -> const void* { return p.font.get(); },
         [](const void* r) { return static_cast<const CFontStyle*>(r)->size == 20; }},
        {"PageBackground", true,
         [](CElemeBaseAttrModel&, CPageData& p) {
             // A page gets its table made here directly. The blue set on the next line replaces
             // the colour, leaving green at 0 for the check against 200.
             p.style = std::make_unique<CStyleTable>(Background(0));
             p.style->backgroundColor = CColorRGBA::FromRGBA(0, 0, 255, 255);
         },
         [](CStyleHandle& h, bool sets) {
             const CStyleTable style = sets ? Background(200) : CStyleTable();
             h.SetStyleRecord(&style, nullptr);
         },
         [](CElemeBaseAttrModel&, CPageData& p) -> const void* { return p.style.get(); },
         [](const void* r) { return static_cast<const CStyleTable*>(r)->backgroundColor.green == 200; }},
    };
}

// Holds the aspect by value, because the vector that Aspects returns is gone once Cases has
// finished.
struct RecordCase {
    Aspect aspect;
    bool targetHas;
    bool updateSets;
};

// Nine aspects, each with and without a record and with a set and an unset update, give 36 cases.
std::vector<RecordCase> Cases()
{
    std::vector<RecordCase> cases;
    for (const Aspect& aspect : Aspects()) {
        for (bool has : {true, false}) {
            for (bool sets : {true, false})
                cases.push_back({aspect, has, sets});
        }
    }
    return cases;
}

// Where two page files part, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    // Ends at the first differing byte. If one text is the beginning of the other, that is the
    // length of the shorter one; for equal texts it is their full length.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    auto show = [&](const std::string& s) {
        std::string out;
        // Shows 24 bytes before the place and 40 from it on: for 100 these are bytes 76 to 139,
        // for 10 it starts at 0. The test for more than 24 keeps the unsigned subtraction from
        // wrapping round.
        for (size_t i = at > 24 ? at - 24 : 0; i < std::min(s.size(), at + 40); ++i)
            out += (s[i] >= 32 && s[i] < 127) ? s[i] : '.';
        return out;
    };
    return "at " + std::to_string(at) + ": [" + show(a) + "] vs [" + show(b) + "]";
}

// Uses WithParamInterface because the fixture already derives from testing::Test, which
// TestWithParam would bring in a second time.
class CreateCopyDrop : public tavrotest::StyleHandleFixture, public testing::WithParamInterface<RecordCase> {};

// Prepares the target, applies one update through a handle, then checks the history, the mark, the
// record and the draw object, and finally undo and redo by the bytes of the saved page.
TEST_P(CreateCopyDrop, OneStepBeforeTheChangeThenTheRecordDroppedCopiedOrCreated)
{
    const RecordCase& c = GetParam();
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 120, 80);
    CPageData& page = view.GetPageData();
    // Writes the record past the handles, so it belongs to the starting state that undo has to
    // bring back.
    if (c.targetHas)
        c.aspect.give(*box, page);
    const void* before = c.aspect.record(*box, page);
    // Checks the row itself: a target meant to lack the record must not have one already, or the
    // expected outcome would be wrong.
    ASSERT_EQ(before != nullptr, c.targetHas);
    // Saved after the record was given and before the update, which is the state expected after
    // the undo.
    const std::string bytesBefore = PageBytes();
    const int steps = view.GetHistory().GetCount();

    // The page rows use the base handle and the element rows the derived one; both are driven
    // through the base class from here on.
    std::unique_ptr<CStyleHandle> handle =
        c.aspect.page ? std::make_unique<CStyleHandle>() : std::make_unique<CStyleModelHandle>();
    // A page handle is bound with no element, just the view.
    handle->BindPage(c.aspect.page ? nullptr : box, &view);
    c.aspect.apply(*handle, c.updateSets);

    // Holds for all four outcomes: even an update that sets nothing on a target without a record
    // leaves one step and marks the page.
    EXPECT_EQ(view.GetHistory().GetCount(), steps + 1);
    EXPECT_TRUE(Marked(view));
    // Looked up again, since the update may have replaced or freed the record that the earlier
    // pointer refers to.
    const void* after = c.aspect.record(*box, page);
    const Outcome expected = c.targetHas ? (c.updateSets ? Outcome::Copied : Outcome::Dropped)
                                         : (c.updateSets ? Outcome::Created : Outcome::Nothing);
    switch (expected) {
    case Outcome::Nothing:
        EXPECT_EQ(after, nullptr);
        break;
    case Outcome::Dropped:
        // Null for the rows that drop their record, not null for the border row, whose style table
        // stays.
        EXPECT_EQ(after != nullptr, c.aspect.keptOnDrop);
        break;
    case Outcome::Copied:
    case Outcome::Created:
        // Stops here on null because holdsUpdate reads through the pointer.
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(c.aspect.holdsUpdate(after));
        break;
    }
    // The draw object paints what the element holds.
    if (CElementDraw* draw = box->GetDrawObject()) {
        // The draw object keeps pointers of its own, so they have to follow when the element's
        // records are replaced or dropped; otherwise it would paint from an old record.
        EXPECT_EQ(draw->GetStyleTable(), box->style.get());
        EXPECT_EQ(draw->GetFontStyle(), box->font.get());
    }

    // Has to be saved before the undo, as it is what the redo is measured against.
    const std::string bytesAfter = PageBytes();
    view.GetHistory().Undo();
    std::string now = PageBytes();
    // The bytes are compared inside EXPECT_TRUE, so a failure prints the short extract around the
    // first difference and not two whole files.
    EXPECT_TRUE(now == bytesBefore) << "undo " << FirstDifference(now, bytesBefore);
    view.GetHistory().Redo();
    now = PageBytes();
    EXPECT_TRUE(now == bytesAfter) << "redo " << FirstDifference(now, bytesAfter);
}

// Joins the parts into names such as ElementFontHasSet or PageBackgroundLacksUnset. The aspect
// names differ, so all 36 come out distinct, which googletest needs.
std::string RowName(const testing::TestParamInfo<RecordCase>& info)
{
    return std::string(info.param.aspect.name) + (info.param.targetHas ? "Has" : "Lacks") +
           (info.param.updateSets ? "Set" : "Unset");
}

INSTANTIATE_TEST_SUITE_P(Rows, CreateCopyDrop, testing::ValuesIn(Cases()), RowName);

}
