// The skew, translate and shadow tabs on a box of a real page, through a
// real style handle: what they show, what a commit stores, and the records
// that must survive a load and a commit unchanged.
#include "StyleHandleFixture.h"

#include <functional>
#include <optional>

#include "editors/style/CNTabStyleRotate.h"
#include "editors/style/CNTabStyleScale.h"
#include "editors/style/CNTabStyleShadow.h"
#include "editors/style/CNTabStyleSkew.h"
#include "editors/style/CNTabStyleTranslate.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CStyleTable.h"
#include "platform/os/CodePage.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUWndElemeValue.h"

namespace transform_shadow_tab_test {

constexpr os::UINT kTabId = 12378;
constexpr os::RECT kTabRect{0, 0, 510, 255};

// Builds a length whose pixel equals its value, which holds only for px, the one unit passed here.
// The integer part is cut toward zero, so 2.5 would give 2.
CUnitValue Length(float value, int unit)
{
    CUnitValue length;
    length.value = value;
    length.pixel = value;
    length.intPart = int(value);
    length.unit = unit;
    return length;
}

// Shared by the five tabs. The tab is declared after the handle, so it is destroyed first and its
// handle pointer stays valid for its whole life.
template <class Tab>
class TabOnBox : public tavrotest::StyleHandleFixture {
protected:
    TabOnBox()
    {
        // The page comes first, since the box is placed on it, and the handle is bound to both
        // before Open passes it to the tab.
        OpenPage();
        box_ = AddBox(20, 20, 200, 100);
        handle_.BindPage(box_, &View());
    }

    // Gives the box a transform before the tab opens.
    void Store(const CTransformStyle& transform)
    {
        // Writes through a handle of its own, not the tab's. A test that calls this after Open
        // must call CTabLoad before it reads the boxes.
        CStyleModelHandle setter;
        setter.BindPage(box_, &View());
        setter.SetTransform(&transform);
    }

    void Open()
    {
        // The handle goes in before the window is created, because opening also fills the boxes: a
        // transform stored beforehand shows without a CTabLoad.
        tab_.SetHandle(&handle_);
        tab_.Create(&host_, kTabRect, kTabId);
    }

    // OK as the style dialog runs it: commit only when something changed.
    bool Ok()
    {
        // Despite its name, CTabIsModified answers true when the boxes match what is stored. True
        // therefore means nothing to commit, and Ok returns false.
        if (tab_.CTabIsModified())
            return false;
        tab_.CTabCommit();
        return true;
    }

    // The cast makes the call go through a const pointer, so the checks read the style table by
    // its const accessor only.
    const CStyleTable* Style() const { return static_cast<const CElemeBaseAttrModel*>(box_)->GetStyleTable(); }
    // Null both when the box has no style table and when the table holds no transform. The table
    // keeps ownership, so fetch the pointer again after a commit instead of holding it.
    const CTransformStyle* Transform() const { return Style() ? Style()->transform.get() : nullptr; }
    const CShadowStyle* Shadow() const { return Style() ? Style()->shadow.get() : nullptr; }

    CElemeBaseAttrModel* box_ = nullptr;
    CStyleModelHandle handle_;
    Tab tab_;
};

using SkewTab = TabOnBox<CNTabStyleSkew>;
using TranslateTab = TabOnBox<CNTabStyleTranslate>;
using ShadowTab = TabOnBox<CNTabStyleShadow>;
using RotateTab = TabOnBox<CNTabStyleRotate>;
using ScaleTab = TabOnBox<CNTabStyleScale>;

// Reads the number or keyword part only; the unit sits in a separate edit.
std::wstring BoxText(CUWndElemeValue& box)
{
    return box.ValueEdit().GetText();
}

TEST_F(SkewTab, ABoxWithoutTransformShowsTheDefaultsAndOkStoresNothing)
{
    Open();
    EXPECT_EQ(tab_.TimeBox().GetText(), L"");
    EXPECT_FALSE(tab_.TimeBox().IsEnabled());
    EXPECT_EQ(BoxText(tab_.OriginXBox()), L"center");
    EXPECT_EQ(BoxText(tab_.OriginYBox()), L"center");
    EXPECT_EQ(tab_.SkewXBox().GetText(), L"");
    // Counted before the question is asked, so the last check shows that asking alone adds no undo
    // step. CTabIsModified answers true here, which is the case where Ok would skip the commit.
    const int steps = View().GetHistory().GetCount();
    EXPECT_TRUE(tab_.CTabIsModified());
    EXPECT_EQ(Transform(), nullptr);
    EXPECT_EQ(View().GetHistory().GetCount(), steps);
}

TEST_F(SkewTab, TypedAnglesBecomeTheStoredSkew)
{
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        // Empty means that the skew must be gone after the commit.
        std::optional<CFloatPair> stored;
    };
    // Text that is no number reads as 0, so "-" with "5" stores {0, 5}. Only when both angles come
    // out as 0 is the skew dropped, as with two empty boxes.
    const Case cases[] = {
        {L"0", L"0", std::nullopt},
        {L"", L"", std::nullopt},
        {L"-", L"5", CFloatPair{0, 5}},
        {L"abc", L"7", CFloatPair{0, 7}},
        {L"-10", L"2.5", CFloatPair{-10, 2.5f}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << os::ToUtf8(c.x) << " y " << os::ToUtf8(c.y));
        // Start from a stored skew so that an emptied one must be removed.
        CTransformStyle start;
        // No case types {3, 3}, so the boxes always differ from the stored skew and Ok has
        // something to commit.
        start.skew = std::make_unique<CFloatPair>(CFloatPair{3, 3});
        Store(start);
        // Store went past the tab, which still shows the previous round; without this load the
        // typed text would be compared with old values.
        tab_.CTabLoad();
        tab_.SkewXBox().SetText(c.x, false);
        tab_.SkewYBox().SetText(c.y, false);
        ASSERT_TRUE(Ok());
        if (!c.stored) {
            // Either outcome counts as removed: no transform at all, or a transform without a
            // skew.
            EXPECT_TRUE(!Transform() || !Transform()->skew);
            continue;
        }
        ASSERT_NE(Transform(), nullptr);
        ASSERT_NE(Transform()->skew, nullptr);
        EXPECT_EQ(Transform()->skew->x, c.stored->x);
        EXPECT_EQ(Transform()->skew->y, c.stored->y);
    }
}

TEST_F(SkewTab, NegativeSkewAndFractionalTimeSurviveLoadAndCommit)
{
    CTransformStyle start;
    start.skew = std::make_unique<CFloatPair>(CFloatPair{-10, 5});
    start.transitionTime = 1.5f;
    // Stored before Open, so this case covers the load done while the tab is created.
    Store(start);
    Open();
    EXPECT_EQ(tab_.SkewXBox().GetText(), L"-10");
    EXPECT_EQ(tab_.SkewYBox().GetText(), L"5");
    EXPECT_EQ(tab_.TimeBox().GetText(), L"1.5");
    // Turning the numbers into text and back must lose nothing: were "1.5" read back as 1, the
    // untouched tab would report a change.
    EXPECT_TRUE(tab_.CTabIsModified());

    // Only the origin is edited, which forces a commit. The angles and the time then have to come
    // through it unchanged.
    tab_.OriginXBox().ValueEdit().SetText(L"left", false);
    ASSERT_TRUE(Ok());
    ASSERT_NE(Transform(), nullptr);
    ASSERT_NE(Transform()->skew, nullptr);
    EXPECT_EQ(Transform()->skew->x, -10.0f);
    EXPECT_EQ(Transform()->skew->y, 5.0f);
    EXPECT_EQ(Transform()->transitionTime, 1.5f);
    EXPECT_EQ(Transform()->origin.x.keyword, PositionKey::Left);
    // A keyword origin leaves the length unset, so the position is held in one form only. The y
    // part was not typed and stays at the centre.
    EXPECT_TRUE(Transform()->origin.x.length.IsUnset());
    EXPECT_EQ(Transform()->origin.y.keyword, PositionKey::Center);
}

TEST_F(TranslateTab, OriginIsShownDisabledAndZeroOrEmptyRemovesThePart)
{
    struct Case {
        const wchar_t* x;
        const wchar_t* xUnit;
        const wchar_t* y;
        const wchar_t* yUnit;
        bool kept;
    };
    // The part goes when both numbers read as 0, whatever the units: "0px" with "0%" is removed,
    // and so is "x" with "0", as "x" reads as 0.
    const Case cases[] = {
        {L"", L"px", L"", L"px", false},
        {L"0", L"px", L"0", L"%", false},
        {L"x", L"px", L"0", L"px", false},
        {L"10", L"px", L"5", L"%", true},
    };
    Open();
    EXPECT_FALSE(tab_.OriginXBox().IsEnabled());
    EXPECT_FALSE(tab_.OriginYBox().IsEnabled());
    EXPECT_EQ(BoxText(tab_.OriginXBox()), L"center");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.x) << os::ToUtf8(c.xUnit) << " " << os::ToUtf8(c.y));
        CTransformStyle start;
        start.translate = std::make_unique<CTranslateValue>();
        start.translate->x = Length(3, UnitCode::Px);
        start.translate->y = Length(3, UnitCode::Px);
        Store(start);
        tab_.CTabLoad();
        // Shows that the load took effect: the last round's text has given way to the stored 3.
        EXPECT_EQ(BoxText(tab_.TranslateXBox()), L"3");
        tab_.TranslateXBox().ValueEdit().SetText(c.x, false);
        tab_.TranslateXBox().UnitEdit()->SetText(c.xUnit, false);
        tab_.TranslateYBox().ValueEdit().SetText(c.y, false);
        tab_.TranslateYBox().UnitEdit()->SetText(c.yUnit, false);
        ASSERT_TRUE(Ok());
        if (!c.kept) {
            EXPECT_TRUE(!Transform() || !Transform()->translate);
            continue;
        }
        ASSERT_NE(Transform(), nullptr);
        ASSERT_NE(Transform()->translate, nullptr);
        // Number and unit are typed into separate edits and checked apart: "5" with "%" must keep
        // the value 5 and the Percent unit, not become pixels.
        EXPECT_EQ(Transform()->translate->x.value, 10.0f);
        EXPECT_EQ(Transform()->translate->x.unit, UnitCode::Px);
        EXPECT_EQ(Transform()->translate->y.value, 5.0f);
        EXPECT_EQ(Transform()->translate->y.unit, UnitCode::Percent);
    }
}

TEST_F(ShadowTab, ControlsCaptionsAndPixelOnlyUnits)
{
    Open();
    struct Row {
        os::UINT id;
        const wchar_t* caption;
    };
    // The colour control is missing from these rows because it is checked for existence only,
    // after the loop.
    for (const Row& row : {Row{CNTabStyleShadow::kKindId, L"类型："}, Row{CNTabStyleShadow::kOffsetXId, L"水平偏移量："},
                           Row{CNTabStyleShadow::kOffsetYId, L"垂直偏移量："}, Row{CNTabStyleShadow::kBlurId, L"模糊半径："},
                           Row{CNTabStyleShadow::kSpreadId, L"扩展半径："}}) {
        ASSERT_NE(harness_.FindById(tab_.m_hWnd, int(row.id)), nullptr) << row.id;
        std::wstring caption;
        // The ids of the four length boxes follow each other from kOffsetXId in the order of the
        // Length values, so the difference is the index: kOffsetXId gives 0. Reordering either one
        // breaks this lookup.
        if (row.id == CNTabStyleShadow::kKindId)
            tab_.KindBox().GetLabelText(caption);
        else
            tab_.LengthBox(CNTabStyleShadow::Length(row.id - CNTabStyleShadow::kOffsetXId)).ValueEdit().GetLabelText(caption);
        EXPECT_EQ(caption, row.caption);
    }
    EXPECT_NE(harness_.FindById(tab_.m_hWnd, int(CNTabStyleShadow::kColourId)), nullptr);
    EXPECT_EQ(tab_.KindBox().GetText(), L"外阴影");
    // The right text alone could be loose text in the edit; a selected option shows that it is a
    // real choice from the list.
    ASSERT_NE(tab_.KindBox().GetSelectedOption(), nullptr);
    for (int i = 0; i < CNTabStyleShadow::kLengthCount; ++i) {
        CUIEdit* unit = tab_.LengthBox(CNTabStyleShadow::Length(i)).UnitEdit();
        ASSERT_NE(unit, nullptr);
        std::vector<std::wstring> texts;
        for (const CUIDropOption& option : unit->GetOptions())
            texts.push_back(option.text);
        // The whole list is compared, so a second unit fails as well as a missing px.
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"px"}));
    }
}

TEST_F(ShadowTab, NoShadowOkStoresNothingAndTypedValuesAreStored)
{
    Open();
    const int steps = View().GetHistory().GetCount();
    // Unlike the transform tabs, an untouched shadow tab without a stored shadow reports a change.
    // The commit therefore does run and must itself store nothing, which is why it is called
    // directly.
    EXPECT_FALSE(tab_.CTabIsModified());
    tab_.CTabCommit();
    EXPECT_EQ(Shadow(), nullptr);

    const CColorRGBA red = CColorRGBA::FromRGBA(255, 0, 0, 255);
    tab_.ColourButton().SetColor(red);
    // The tab learns of a chosen colour by this message, with the button's address as the
    // parameter. The colour has to wait for the commit, so there is still no shadow afterwards.
    os::SendMessage(tab_.m_hWnd, ToolkitMsg::ColorChosen, 0, os::LPARAM(&tab_.ColourButton()));
    EXPECT_EQ(Shadow(), nullptr);
    // Same order as the length indexes and the stored list below: offset x, offset y, blur,
    // spread.
    const wchar_t* typed[] = {L"4", L"4", L"8", L"0"};
    for (int i = 0; i < CNTabStyleShadow::kLengthCount; ++i)
        tab_.LengthBox(CNTabStyleShadow::Length(i)).ValueEdit().SetText(typed[i], false);
    ASSERT_FALSE(tab_.CTabIsModified());
    tab_.CTabCommit();
    ASSERT_NE(Shadow(), nullptr);
    // These point into the stored shadow, so they are taken after the commit that creates it.
    const CUnitValue* stored[] = {&Shadow()->offsetX, &Shadow()->offsetY, &Shadow()->blur, &Shadow()->spread};
    // A spread of 0 is kept as 0 px beside the other lengths, not dropped.
    const float expected[] = {4, 4, 8, 0};
    for (int i = 0; i < CNTabStyleShadow::kLengthCount; ++i) {
        EXPECT_EQ(stored[i]->value, expected[i]) << i;
        EXPECT_EQ(stored[i]->unit, UnitCode::Px) << i;
    }
    EXPECT_TRUE(Shadow()->color.Equals(red));
    // Asks only that the history grew since the tab was opened, without fixing the number of
    // steps.
    EXPECT_GT(View().GetHistory().GetCount(), steps);

    // Loaded again, nothing has changed.
    tab_.CTabLoad();
    EXPECT_TRUE(tab_.CTabIsModified());
}

TEST_F(ScaleTab, TypedFactorsBecomeTheStoredScale)
{
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        std::optional<CFloatPair> stored;
    };
    // Empty, negative and non-numeric text reads as 1, the factor that changes nothing: "-3" with
    // "0.5" stores {1, 0.5}. When both come out as 1 the scale is removed, as for "-3" with "".
    const Case cases[] = {
        {L"", L"", std::nullopt},
        {L"1", L"1", std::nullopt},
        {L"-3", L"", std::nullopt},
        {L"2", L"", CFloatPair{2, 1}},
        {L"-3", L"0.5", CFloatPair{1, 0.5f}},
        {L"x", L"3", CFloatPair{1, 3}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << os::ToUtf8(c.x) << " y " << os::ToUtf8(c.y));
        CTransformStyle start;
        start.scale = std::make_unique<CFloatPair>(CFloatPair{4, 4});
        Store(start);
        tab_.CTabLoad();
        EXPECT_EQ(tab_.ScaleXBox().GetText(), L"4");
        tab_.ScaleXBox().SetText(c.x, false);
        tab_.ScaleYBox().SetText(c.y, false);
        // Taken after Store, so the single step expected below belongs to the commit alone.
        const int steps = View().GetHistory().GetCount();
        ASSERT_TRUE(Ok());
        EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
        if (!c.stored) {
            EXPECT_TRUE(!Transform() || !Transform()->scale);
            continue;
        }
        ASSERT_NE(Transform(), nullptr);
        ASSERT_NE(Transform()->scale, nullptr);
        EXPECT_EQ(Transform()->scale->x, c.stored->x);
        EXPECT_EQ(Transform()->scale->y, c.stored->y);
    }
}

TEST_F(ScaleTab, EmptyBoxesOnABoxWithoutScaleStoreNothing)
{
    Open();
    EXPECT_EQ(tab_.ScaleXBox().GetText(), L"");
    // Without a stored scale the boxes are empty instead of showing 1, and empty must still count
    // as unchanged.
    EXPECT_TRUE(tab_.CTabIsModified());
    EXPECT_EQ(Transform(), nullptr);
}

TEST_F(RotateTab, AnglesAreShownAndStoredAndAnOriginChangeGoesWithThem)
{
    struct Case {
        float stored;
        const wchar_t* shown;
        const wchar_t* typed;  // null: left as shown
        float saved;
    };
    // A stored negative angle shows as an empty box, so saving without typing turns -30 into 0.
    // Text that is no number also saves 0.
    const Case cases[] = {
        {45, L"45", nullptr, 45},
        {-30, L"", nullptr, 0},
        {-30, L"", L"12.5", 12.5f},
        {10, L"10", L"abc", 0},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        CTransformStyle start;
        start.rotate = c.stored;
        Store(start);
        tab_.CTabLoad();
        EXPECT_EQ(tab_.RotateBox().GetText(), c.shown);
        if (c.typed)
            tab_.RotateBox().SetText(c.typed, false);
        // Gives each round a change to commit. With 45 left as shown, Ok would otherwise have
        // nothing to do and return false.
        tab_.OriginXBox().ValueEdit().SetText(L"left", false);
        const int steps = View().GetHistory().GetCount();
        ASSERT_TRUE(Ok());
        EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
        // An origin without a transform is no transform.
        if (c.saved == 0) {
            // With the angle at 0 the transform may be missing or merely unrotated; the origin is
            // not checked in that case.
            EXPECT_TRUE(!Transform() || Transform()->rotate == 0);
            continue;
        }
        ASSERT_NE(Transform(), nullptr);
        EXPECT_EQ(Transform()->rotate, c.saved);
        EXPECT_EQ(Transform()->origin.x.keyword, PositionKey::Left);
    }
}

}
