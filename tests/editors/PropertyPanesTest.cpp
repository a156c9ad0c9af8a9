// The element property host on a real canvas: the stack of its three panes,
// and what each pane's edits, buttons and slider make of the selected
// element: the stored values, the undo steps, the messages and the text put
// back when a value is refused.
#include "editors/panes/CUIElemeProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageSelection.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CActionHistory.h"
#include "model/CActionCenter.h"
#include "model/CBoxSides.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "support/CanvasFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIBerth.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace property_panes_test {

// The application's hub as far as the panes reach it: the selection goes to
// the host, Enter's focus request to the canvas; every id is recorded.
class PaneServices : public CCanvasServices {
public:
    // The notice is recorded before it is routed, so the list keeps the order of arrival even if
    // the route sets off further notices. What data points to depends on the id; it is read as a
    // text only for a rename, and other ids are stored with an empty text.
    int Notify(NotifyId id, void* data) override
    {
        std::wstring text;
        if (id == kNotifyElementRenamed && data)
            text = *static_cast<const std::wstring*>(data);
        notified.push_back({int(id), text});
        if (route)
            route(id, data);
        return 1;
    }

    std::function<void(NotifyId, void*)> route;
    std::vector<std::pair<int, std::wstring>> notified;
};

// The fixture joins a canvas, a recording hub and the property host. Select changes the selection
// and sends one notice, the route hands the element to the host, and the panes fill their
// controls. Commit, Choose and Click then act on a pane as a user would, after which a test reads
// the element, the history and the prompts.
class PropertyPanesTest : public tavrotest::CanvasFixture {
protected:
    PropertyPanesTest()
    {
        SetAppServices(&services_);
        // Notices can arrive while no host exists, as during the opening of a page or while
        // MakeHost replaces the host, and are then dropped. Each cast relies on the sender passing
        // the type that belongs to the id.
        services_.route = [this](NotifyId id, void* data) {
            if (!props_)
                return;
            switch (id) {
            case kNotifyElementSelected: props_->SetElement(static_cast<CElemeBaseAttrModel*>(data)); break;
            case kNotifySelectionEmpty: props_->SetPage(static_cast<CPageView*>(data)); break;
            case kNotifyFontChanged: props_->ShowSelectionFont(static_cast<CPageView*>(data)); break;
            case kNotifyValueCommitted: canvas_->SetFocus(); break;
            default: break;
            }
        };
    }

    // The order matters. The host goes first, after which the route ignores further notices. The
    // history is cleared while its page view still exists, the active view is withdrawn before the
    // canvas that owns it is destroyed, and the application lets go of services_ while that member
    // is still alive.
    ~PropertyPanesTest() override
    {
        props_.reset();
        if (canvas_ && canvas_->GetPageView())
            canvas_->GetPageView()->GetHistory().Clear();
        services_.SetActiveView(nullptr);
        canvas_.reset();
        SetAppServices(nullptr);
    }

    // A page of 800 x 600 built by `build`, and the host in a berth that
    // leaves it `width` pixels.
    void OpenPage(const std::function<void()>& build = {}, int width = 300)
    {
        Open(800, 600, 100, build);
        services_.SetActiveView(canvas_->GetPageView());
        MakeHost(width);
    }

    // The old host is destroyed before the berth it was created in. The berth is wider than the
    // host by its own bar, hence the added kBarSize. The messages are pumped at the end so that
    // the tests can measure finished rectangles. A new host has been told of no element until the
    // next selection notice.
    void MakeHost(int width)
    {
        props_.reset();
        berth_ = std::make_unique<CUIBerth>();
        berth_->SetType(CUIBerth::kRight);
        berth_->Create(&side_, {0, 0, width + CUIBerth::kBarSize, 880}, 900);
        props_ = std::make_unique<CUIElemeProperty>();
        props_->Create(berth_.get(), CUIElemeProperty::kId);
        berth_->Relayout();
        harness_.Pump();
    }

    CPageView& View() { return *canvas_->GetPageView(); }
    CUICommonProperty& Common() { return props_->Common(); }
    CUIObjectProperty& Object() { return props_->Object(); }
    CUIFontProperty& Font() { return props_->Font(); }

    // The selection is complete before the single notice goes out, so the host never sees the
    // moment in which it is empty. Pumping lets the panes finish filling before the caller types
    // into them.
    void Select(CElemeBaseAttrModel* element)
    {
        Selection().Clear(false);
        Selection().Add(element, false);
        View().NotifySelection(CPageSide::kSelectionChanged);
        harness_.Pump();
    }

    // As the edit does when it loses the focus after the user typed.
    static void Commit(CUIDockPane& pane, CUIEdit& edit, const std::wstring& text)
    {
        edit.SetText(text, true);
        // The message goes straight to the pane, so the edit needs no real focus. Its address
        // tells the pane which of its edits is meant.
        pane.SendMessage(ToolkitMsg::EditFocusLost, 0, os::LPARAM(&edit));
    }

    // As a list choice does: the option selected, then the edit's notice.
    static void Choose(CUIDockPane& pane, CUIEdit& edit, int value)
    {
        edit.SelectOptionByValue(value, true);
        pane.SendMessage(ToolkitMsg::EditChanged, 2, os::LPARAM(&edit));
    }

    // A press and release on the button of that index (sent to the control,
    // so that a pane below the screen's edge is reached as well).
    void Click(CUISelectButtom& buttons, int index)
    {
        const ButtonItem* item = buttons.GetItem(index);
        ASSERT_NE(item, nullptr);
        const os::LPARAM at =
            os::MAKELPARAM((item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2);
        buttons.SendMessage(os::WM_LBUTTONDOWN, os::MK_LBUTTON, at);
        buttons.SendMessage(os::WM_LBUTTONUP, 0, at);
        harness_.Pump();
    }

    // The ids come in the order of arrival with repeats kept, so a comparison with a list of one
    // id also proves that the notice was sent just once.
    std::vector<std::wstring> Renamed() const
    {
        std::vector<std::wstring> ids;
        for (const auto& [id, text] : services_.notified)
            if (id == kNotifyElementRenamed)
                ids.push_back(text);
        return ids;
    }

    // The window's rectangle in its parent's client coordinates.
    static os::RECT PaneRect(os::CWnd& window)
    {
        // Only the top left corner is converted; the size is the same in both systems and is added
        // back to the converted corner.
        const os::RECT screen = window.GetWindowRect();
        os::POINT topLeft{screen.left, screen.top};
        os::ScreenToClient(window.GetParent()->m_hWnd, &topLeft);
        return {topLeft.x, topLeft.y, topLeft.x + screen.Width(), topLeft.y + screen.Height()};
    }

    // Members are destroyed in reverse order: the host before its berth, the berth before the side
    // window that contains it, and the services last. Keep this order when adding members.
    PaneServices services_;
    tavrotest::CanvasHost side_{os::RECT{800, 0, 1400, 900}};
    std::unique_ptr<CUIBerth> berth_;
    std::unique_ptr<CUIElemeProperty> props_;
    // Ok is the answer for a question that no test has queued an answer for. The row float test
    // relies on it.
    tavrotest::ScriptedPrompts prompts_{os::PromptAnswer::Ok};
};

// ---- The host ----

TEST_F(PropertyPanesTest, HostStacksTheDockedPanes)
{
    OpenPage();
    struct Expect {
        CUIDockPane* pane;
        int top;
        int height;
    };
    // Each top is the sum of the heights above it: 0 + 401 = 401 and 401 + 362 = 763. The panes
    // keep the full 300 px although the vertical bar is shown.
    for (const Expect& e : {Expect{&Common(), 0, 401}, Expect{&Object(), 401, 362}, Expect{&Font(), 763, 256}}) {
        const os::RECT rect = PaneRect(*e.pane);
        EXPECT_EQ(rect.top, e.top);
        EXPECT_EQ(rect.Height(), e.height);
        EXPECT_EQ(rect.Width(), 300);
    }
    // Collapsing the object pane by its caption moves the font pane up.
    harness_.Click(Object().m_hWnd, os::POINT{40, 15});
    harness_.Pump();
    // Collapsed, the pane shrinks from 362 to 35 px, so the font pane starts at 401 + 35 = 436.
    EXPECT_EQ(PaneRect(Object()).Height(), 35);
    EXPECT_EQ(PaneRect(Font()).top, 436);
    // Time moves on between the two presses at the same point, so that they are not taken together
    // as a double click.
    harness_.Advance(1000);
    harness_.Click(Object().m_hWnd, os::POINT{40, 15});
    harness_.Pump();
    EXPECT_EQ(PaneRect(Font()).top, 763);
    // 1019 px of panes in an 880-px berth: the vertical bar only.
    EXPECT_NE(props_->ScrollBars().VerticalBar(), nullptr);
    EXPECT_EQ(props_->ScrollBars().HorizontalBar(), nullptr);
}

// Panes are never narrower than 230 px. In a host of 200 px they stick out and the horizontal bar
// appears, while in one of 400 px they stretch to the full width and need none.
TEST_F(PropertyPanesTest, HostWidthDecidesTheBars)
{
    OpenPage({}, 200);
    EXPECT_EQ(PaneRect(Common()).Width(), 230);
    EXPECT_NE(props_->ScrollBars().HorizontalBar(), nullptr);
    MakeHost(400);
    for (CUIDockPane* pane : std::initializer_list<CUIDockPane*>{&Common(), &Object(), &Font()})
        EXPECT_EQ(PaneRect(*pane).Width(), 400);
    EXPECT_EQ(props_->ScrollBars().HorizontalBar(), nullptr);
}

// The layout records must be in place before OpenPage, because the panes take their state from
// them as the host is created. A floating pane still names the host as its dock host but takes no
// room in the stack, so neither bar is needed.
TEST_F(PropertyPanesTest, AllPanesFloatingLeaveAnEmptyStack)
{
    CUILayoutSettings& layout = UIToolkit().GetLayoutSettings();
    for (const wchar_t* name : {L"CommonProperty", L"ObjectProperty", L"FontProperty"}) {
        CUILayoutSettings::PaneRecord* record = layout.GetPaneRecord(name, true);
        record->Type = CUIDockPane::kFloating;
        record->rect = {100, 100, 330, 400};
        record->W = 230;
        record->H = 300;
    }
    OpenPage();
    // The settings belong to the toolkit and outlive this test. The type is put back before the
    // checks, so that later tests find docked panes whatever the outcome here.
    for (const wchar_t* name : {L"CommonProperty", L"ObjectProperty", L"FontProperty"})
        layout.GetPaneRecord(name, true)->Type = CUIDockPane::kExpanded;
    for (CUIDockPane* pane : std::initializer_list<CUIDockPane*>{&Common(), &Object(), &Font()}) {
        EXPECT_EQ(pane->GetState(), CUIDockPane::kFloating);
        EXPECT_EQ(pane->GetDockHost(), props_.get());
    }
    EXPECT_EQ(props_->ScrollBars().VerticalBar(), nullptr);
    EXPECT_EQ(props_->ScrollBars().HorizontalBar(), nullptr);
}

TEST_F(PropertyPanesTest, SelectionPageAndFontFollowTheHub)
{
    CElemeBaseAttrModel* first = nullptr;
    CElemeBaseAttrModel* second = nullptr;
    OpenPage([&] {
        first = AddBox(10, 10, 100, 50);
        second = AddBox(10, 100, 100, 50);
    });
    View().GetPageData().font = std::make_unique<CFontStyle>();
    View().GetPageData().font->size = 17;
    Select(first);
    EXPECT_TRUE(Common().WidthEdit().IsEnabled());
    EXPECT_EQ(Common().WidthEdit().GetText(), first->GetWidthText());

    // No element at all disables the controls of all three panes. This differs from a page without
    // a selection, checked next, where the font pane stays enabled and edits the page font.
    props_->SetElement(nullptr);
    for (CUIBaseWnd* control : std::initializer_list<CUIBaseWnd*>{&Common().WidthEdit(), &Object().HrefEdit(),
                                                                   &Font().SizeEdit()})
        EXPECT_FALSE(control->IsEnabled());

    Selection().Clear(false);
    View().NotifySelection(CPageSide::kSelectionEmptied);
    EXPECT_FALSE(Common().WidthEdit().IsEnabled());
    EXPECT_FALSE(Object().DataValueEdit().IsEnabled());
    EXPECT_TRUE(Font().SizeEdit().IsEnabled());
    EXPECT_EQ(Font().GetText(), L"页面字体");

    // Hub 13: the page font without a selection, else the last selected
    // element's, also after the panes showed another one.
    Select(first);
    // The second element is added without a selection notice, so the panes still show the first.
    // The font notice alone must make the font pane look at the selection again.
    Selection().Add(second, false);
    CanvasServices().Notify(kNotifyFontChanged, &View());
    EXPECT_EQ(Font().GetText(), L"元素字体");
    // Cleared silently as well: only the font notice that follows can switch the pane to page
    // mode.
    Selection().Clear(false);
    CanvasServices().Notify(kNotifyFontChanged, &View());
    EXPECT_TRUE(Font().IsPageMode());
}

// The page shown (a new page, a page without a selection) leaves no value of
// the element shown before in the common pane: no tag name, no colour.
TEST_F(PropertyPanesTest, ThePageShownKeepsNoValueOfTheElementBefore)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] { box = AddBox(10, 10, 100, 50); });
    box->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(200, 10, 10, 255);
    Select(box);
    // These checks make sure the pane really showed a tag name and a colour. Without them the
    // checks for empty controls below could pass on a pane that was never filled.
    ASSERT_FALSE(Common().TypeEdit().GetText().empty());
    CColorRGBA shown;
    Common().ColourButton().GetColor(shown);
    ASSERT_TRUE(shown.IsSet());

    Selection().Clear(false);
    View().NotifySelection(CPageSide::kSelectionEmptied);
    for (CUIEdit* edit : {&Common().WidthEdit(), &Common().HeightEdit(), &Common().TypeEdit()})
        EXPECT_EQ(edit->GetText(), L"");
    // The variable still holds the colour read before, so GetColor has to overwrite it with an
    // unset one for the next check to pass.
    Common().ColourButton().GetColor(shown);
    EXPECT_FALSE(shown.IsSet());
}

// ---- The common pane ----

TEST_F(PropertyPanesTest, CommonPaneEditsFollowTheWidth)
{
    OpenPage();
    // A margin of 10 px on each side and a gap of 10 px leave (300 - 30) / 2 = 135 px for each
    // edit: 10 to 145 and 155 to 290.
    EXPECT_EQ(PaneRect(Common().WidthEdit()).left, 10);
    EXPECT_EQ(PaneRect(Common().WidthEdit()).right, 145);
    EXPECT_EQ(PaneRect(Common().HeightEdit()).left, 155);
    EXPECT_EQ(PaneRect(Common().HeightEdit()).right, 290);
    EXPECT_EQ(PaneRect(Common().WidthEdit()).top, 40);
    EXPECT_EQ(PaneRect(Common().WidthEdit()).bottom, 65);
    // At 220 px the pane stays at its least width of 230 px, so each edit gets (230 - 30) / 2 =
    // 100 px and not 95.
    MakeHost(220);
    EXPECT_EQ(PaneRect(Common().WidthEdit()).Width(), 100);
    EXPECT_EQ(PaneRect(Common().HeightEdit()).Width(), 100);
}

// This test takes the real path instead of the Commit helper. Enter sends the value-committed
// notice, the route moves the focus to the canvas, and the edit stores its text as it loses the
// focus. One history step shows that Enter and the loss of focus together do not store the value
// twice.
TEST_F(PropertyPanesTest, EnterCommitsAsTheFocusGoesBackToTheDocument)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] { box = AddBox(10, 10, 100, 50); });
    Select(box);
    CUIEdit& width = Common().WidthEdit();
    harness_.Click(width.m_hWnd);
    harness_.Pump();
    width.SetText(L"", true);
    harness_.Type(L"120");
    harness_.PressKey(os::VK_RETURN);
    harness_.Pump();
    EXPECT_EQ(box->width.ToCssText(), L"120px");
    EXPECT_EQ(width.GetText(), L"120px");
    EXPECT_EQ(History().GetCount(), 1);
}

// TemplateRoot stands for a box without a parent on a template page; the other placements put the
// box inside a larger parent.
enum class Placement { Flow, Positioned, Centred, Floated, TemplateRoot };

// A refused entry leaves stored and shown unset: the element keeps its text and the edit goes back
// to it. An empty message means that no prompt may appear, so a silent refusal differs from an
// explained one only in that field.
struct GeometryCase {
    const char* what;
    Placement placement;
    int key;
    std::wstring typed;
    // What the element's text for the key reads afterwards (none: unchanged).
    std::optional<std::wstring> stored;
    // The edit's text afterwards (none: the element's text for the key).
    std::optional<std::wstring> shown;
    std::wstring message;
    int steps;
};

TEST_F(PropertyPanesTest, GeometryEditsTakeOrRefuseTheTypedText)
{
    using K = CElementResizer::EditKey;
    const std::wstring kCentred = L"当前元素已经设置为“居中”，不能设置为Max(Min)!";
    const std::wstring kTemplate = L"模板文件的根元素的属性（Left,Width）不能设置为 '%'或'Auto'";
    // The same text can be taken or refused depending on the placement. A top of 50% works for a
    // positioned box but not in the flow, and auto as a width likewise. For the height max is
    // stored as min. The text 100PX equals the stored 100px, so it records nothing and the edit
    // keeps the typed capitals.
    const std::vector<GeometryCase> cases = {
        {"bare number is px", Placement::Flow, K::Width, L"20", L"20px", L"20px", L"", 1},
        {"percent top in flow", Placement::Flow, K::Top, L"50%", std::nullopt, std::nullopt,
         L"Margin-Top 暂不能设置%！", 0},
        {"percent height in flow", Placement::Flow, K::Height, L"50%", std::nullopt, std::nullopt,
         L" Height,暂不能设置%！", 0},
        {"percent top when positioned", Placement::Positioned, K::Top, L"50%", L"50%", L"50%", L"", 1},
        {"max height becomes min", Placement::Flow, K::Height, L"max", L"min", L"min", L"", 1},
        {"max width when centred", Placement::Centred, K::Width, L"max", std::nullopt, std::nullopt, kCentred, 0},
        {"max width when floated", Placement::Floated, K::Width, L"max", std::nullopt, std::nullopt, L"", 0},
        {"auto width in flow", Placement::Flow, K::Width, L"auto", std::nullopt, std::nullopt, L"", 0},
        {"auto width when positioned", Placement::Positioned, K::Width, L"auto", L"auto", L"auto", L"", 1},
        {"letters are put back", Placement::Flow, K::Left, L"abc", std::nullopt, std::nullopt, L"", 0},
        {"percent width of a template root", Placement::TemplateRoot, K::Width, L"50%", std::nullopt, std::nullopt,
         kTemplate, 0},
        {"percent top of a template root", Placement::TemplateRoot, K::Top, L"50%", std::nullopt, std::nullopt,
         kTemplate, 0},
        {"same value in other case", Placement::Flow, K::Width, L"100PX", std::nullopt, L"100PX", L"", 0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        CElemeBaseAttrModel* parent = nullptr;
        // Each case opens a page of its own, so the history starts at zero and the expected steps
        // need no offset. The prompts do add up over the cases, which is why their number is taken
        // before each commit.
        OpenPage([&] {
            parent = AddBox(0, 0, 600, 400);
            box = AddBox(10, 10, 100, 50, c.placement == Placement::TemplateRoot ? nullptr : parent);
            if (c.placement == Placement::TemplateRoot)
                canvas_->GetPageData()->pageType = PageType::Template;
            if (c.placement == Placement::Positioned) {
                // The flag and the sides are set together, because a positioned box keeps its
                // offsets in position.
                box->positioned = 1;
                box->position = std::make_unique<CBoxSides>();
            }
            box->centred = c.placement == Placement::Centred;
            if (c.placement == Placement::Floated)
                box->arrangement = Arrangement::FloatRight;
        });
        // The width is fixed before the box is selected, so the edit is filled from it. The case
        // in capitals depends on this exact value.
        box->width = ParseUnitValue(L"100px");
        Select(box);
        CUIEdit* edits[] = {&Common().LeftEdit(), &Common().TopEdit(), &Common().WidthEdit(),
                            &Common().HeightEdit()};
        // The array runs left, top, width, height; a key that is none of the first three falls to
        // the height, as it does in the lambda below.
        CUIEdit& edit = *edits[c.key == K::Left ? 0 : c.key == K::Top ? 1 : c.key == K::Width ? 2 : 3];
        const auto text = [&] {
            switch (c.key) {
            case K::Left: return box->GetLeftText();
            case K::Top: return box->GetTopText();
            case K::Width: return box->GetWidthText();
            default: return box->GetHeightText();
            }
        };
        // Read after the selection and before the commit, this is the text an unchanged element
        // must still give.
        const std::wstring before = text();
        const std::size_t asked = prompts_.Texts().size();
        Commit(Common(), edit, c.typed);
        EXPECT_EQ(text(), c.stored.value_or(before));
        EXPECT_EQ(edit.GetText(), c.shown.value_or(text()));
        EXPECT_EQ(History().GetCount(), c.steps);
        const std::vector<std::wstring> texts = prompts_.Texts();
        if (c.message.empty())
            EXPECT_EQ(texts.size(), asked);
        else
            EXPECT_TRUE(texts.size() == asked + 1 && texts.back() == c.message) << os::ToUtf8(texts.back());
    }
}

// The anchor moves from the left to the right side without moving the box: the left offset becomes
// none, the right one gets a real unit, and the pixel position stays as it was. All of it is a
// single step.
TEST_F(PropertyPanesTest, NoneAsLeftAnchorsAPositionedBoxRight)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] {
        box = AddBox(10, 10, 100, 50);
        box->positioned = 1;
        box->position = std::make_unique<CBoxSides>();
    });
    Select(box);
    const int left = box->GetLeft();
    Commit(Common(), Common().LeftEdit(), L"none");
    EXPECT_EQ(box->position->left.unit, UnitCode::None);
    EXPECT_NE(box->position->right.unit, UnitCode::Unset);
    EXPECT_EQ(box->GetLeft(), left);
    EXPECT_EQ(History().GetCount(), 1);
    // "none" in the width edit does nothing.
    Commit(Common(), Common().WidthEdit(), L"none");
    EXPECT_EQ(History().GetCount(), 1);
}

// For a box floated right the left edit serves the right margin, so both its label and its text
// change over.
TEST_F(PropertyPanesTest, FloatRightElementIsLabelledRight)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] {
        box = AddBox(10, 10, 100, 50);
        box->arrangement = Arrangement::FloatRight;
    });
    Select(box);
    std::wstring label;
    Common().LeftEdit().GetLabelText(label);
    EXPECT_EQ(label, L"右边");
    EXPECT_EQ(Common().LeftEdit().GetText(), box->GetMarginRightText());
}

// ---- Identity and tag ----

constexpr int kNoParent = -1;

// The answer is used only when a question is expected. A cancelled question leaves the kind a DIV,
// while Ok carries the change through in spite of the warning.
struct TagCase {
    const char* what;
    int parentKind;  // kNoParent: at the top of the page
    std::vector<int> childKinds;
    int newKind;
    os::PromptAnswer answer;
    std::wstring question;  // empty: none asked
    bool changed;
};

TEST_F(PropertyPanesTest, TagChangeAsksAboutParentAndChildren)
{
    using E = ElemeKind;
    // The cases cover both directions. List items below a new UL raise no question but do below a
    // DL; a link is accepted in a SPAN but questioned in an I. UL and SPAN parents are questioned
    // for a DIV, and an LI is questioned when its parent is not a UL.
    const std::vector<TagCase> cases = {
        {"div with list items to UL", kNoParent, {E::Li, E::Li}, E::Ul, os::PromptAnswer::Ok, L"", true},
        {"div with list items to DL, cancelled", kNoParent, {E::Li, E::Li}, E::Dl, os::PromptAnswer::Cancel,
         L"不能设置为'DL'，因为它点子节点包含'LI'！确定要设置？", false},
        {"inside a UL to DIV", E::Ul, {}, E::Div, os::PromptAnswer::Ok, L"不能设置为'DIV'，因为它父节点是'UL'！确定要设置？",
         true},
        {"inside a SPAN to DIV, cancelled", E::Span, {}, E::Div, os::PromptAnswer::Cancel,
         L"不能设置为'DIV'，因为它父节点是'SPAN'！确定要设置？", false},
        {"top of the page to DIV", kNoParent, {}, E::Div, os::PromptAnswer::Ok, L"", true},
        {"SPAN takes a link child", kNoParent, {E::Link}, E::Span, os::PromptAnswer::Ok, L"", true},
        {"I asks about a link child", kNoParent, {E::Link}, E::I, os::PromptAnswer::Ok,
         L"不能设置为'I'，因为它点子节点包含'A'！确定要设置？", true},
        {"LI outside a UL, cancelled", E::Div, {}, E::Li, os::PromptAnswer::Cancel,
         L"不能设置为'LI'，因为它父节点不是'UL'！确定要设置？", false},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] {
            CElemeBaseAttrModel* parent = nullptr;
            if (c.parentKind != kNoParent) {
                parent = AddBox(0, 0, 600, 400);
                // The kind is written directly, not through the pane, so building the page asks
                // nothing and records no step.
                parent->kind = c.parentKind;
            }
            box = AddBox(10, 10, 300, 200, parent);
            int y = 20;
            for (int kind : c.childKinds) {
                AddBox(20, y, 50, 20, box)->kind = kind;
                // The children stand at y 20 and 50, each 20 px high, so they do not overlap and
                // stay inside the box, which reaches from 10 to 210.
                y += 30;
            }
        });
        Select(box);
        // Opening and selecting may already have sent notices; only those caused by the tag change
        // are to be counted.
        services_.notified.clear();
        const std::size_t asked = prompts_.Texts().size();
        // An answer queued for a case without a question would stay in the queue and answer the
        // question of a later case.
        if (!c.question.empty())
            prompts_.Queue(c.answer);
        Choose(Common(), Common().TypeEdit(), c.newKind);
        const std::vector<std::wstring> texts = prompts_.Texts();
        if (c.question.empty()) {
            EXPECT_EQ(texts.size(), asked);
        } else {
            ASSERT_EQ(texts.size(), asked + 1);
            EXPECT_EQ(texts.back(), c.question) << os::ToUtf8(texts.back());
        }
        EXPECT_EQ(box->kind, c.changed ? c.newKind : int(E::Div));
        EXPECT_EQ(History().GetCount(), c.changed ? 1 : 0);
        if (c.changed) {
            EXPECT_EQ(Renamed(), std::vector<std::wstring>{box->GetId()});
            // The draw object keeps a kind of its own and has to follow the element.
            EXPECT_EQ(box->GetDrawObject()->kind, c.newKind);
        } else {
            // After a cancelled question the edit, which already showed the chosen tag, must read
            // the old one again.
            EXPECT_EQ(Common().TypeEdit().GetText(), L"div");
            EXPECT_TRUE(Renamed().empty());
        }
    }
}

TEST_F(PropertyPanesTest, IdentityEditsStoreTheTextOnce)
{
    struct Case {
        const char* what;
        int edit;  // 0 id, 1 class, 2 name
        std::wstring typed;
        std::wstring stored;
        std::wstring secondClass;
    };
    // A class text with a leading plus is stored whole, and its first word after the plus becomes
    // the second class: "+base extra" gives base, and a plus alone gives nothing. A class loses
    // the blanks around it, while an id keeps its inner blank.
    const std::vector<Case> cases = {
        {"class with a plus", 1, L"+base extra", L"+base extra", L"base"},
        {"plus alone", 1, L"+", L"+", L""},
        {"plain class", 1, L" main ", L"main", L""},
        {"html id as typed", 0, L"Top Bar", L"Top Bar", L""},
        {"layer name", 2, L"导航", L"导航", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] { box = AddBox(10, 10, 100, 50); });
        Select(box);
        services_.notified.clear();
        // The two arrays run in parallel, id, class and name, and are both indexed by the case's
        // edit number. Changing one order without the other would compare the wrong field.
        CUIEdit* edits[] = {&Common().HtmlIdEdit(), &Common().ClassEdit(), &Common().NameEdit()};
        std::wstring* fields[] = {&box->htmlId, &box->className, &box->layerName};
        Commit(Common(), *edits[c.edit], c.typed);
        EXPECT_EQ(*fields[c.edit], c.stored);
        // For the id and the layer name this expects an empty text, so it also shows that those
        // edits leave the second class alone.
        EXPECT_EQ(box->otherClassName, c.secondClass);
        EXPECT_EQ(History().GetCount(), 1);
        EXPECT_EQ(Renamed(), std::vector<std::wstring>{box->GetId()});
        // The stored text again records nothing.
        Commit(Common(), *edits[c.edit], c.stored);
        EXPECT_EQ(History().GetCount(), 1);
    }
}

// ---- Positioning, float and centre ----

TEST_F(PropertyPanesTest, AbsoluteTakesTheMarginsAndUndoRestoresThePageFile)
{
    tavrotest::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "BIN");
    auto project = std::make_unique<CProjectModel>();
    project->folder = os::FromUtf8(dir.Path().string());
    const std::wstring pagePath = project->folder + L"\\BIN\\page.qel";
    // The project is in place before the page is opened. Its folder is the temporary one, and the
    // page's path below points into the BIN directory created there.
    CanvasServices().SetCurrentProject(std::move(project));
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] { box = AddBox(10, 20, 100, 50); });
    View().GetPageData().filePath = pagePath;
    View().GetPageData().name = L"page.qel";
    // The margins repeat the place at which the box was built, 10 and 20, so the offsets expected
    // after the switch are known.
    box->margins.left = ParseUnitValue(L"10px");
    box->margins.top = ParseUnitValue(L"20px");
    Select(box);
    // Saves the page and returns the file's bytes for comparison. The pattern keeps the prefix of
    // each row id and replaces only the 32 characters behind it. The save is checked with EXPECT,
    // because an ASSERT cannot be used in a function that returns a value.
    const auto saved = [&] {
        EXPECT_TRUE(CPageLoader(&View()).SavePage());
        std::ifstream in(dir.Path() / "BIN" / "page.qel", std::ios::binary);
        // A box put back into its row gets a new random row id.
        return std::regex_replace(std::string(std::istreambuf_iterator<char>(in), {}),
                                  std::regex("(rd|rk[0-9]+|rv[0-9]+g)[0-9A-Za-z]{32}"), "$1<row>");
    };
    // Button 1 makes the box absolute: the margins move into the position and are unset, so the
    // offset is not applied twice. Floating has no meaning for such a box, and its buttons are
    // disabled.
    Click(Common().PositioningButtons(), 1);
    ASSERT_TRUE(box->IsPositioned());
    EXPECT_EQ(box->position->left.ToCssText(), L"10px");
    EXPECT_EQ(box->position->top.ToCssText(), L"20px");
    EXPECT_TRUE(box->margins.left.IsUnset());
    EXPECT_TRUE(box->margins.top.IsUnset());
    EXPECT_FALSE(Common().FloatButtons().IsEnabled());
    EXPECT_EQ(History().GetCount(), 1);

    // Button 0 goes the opposite way: the offsets return to the margins and the position record is
    // released. This is a second step of its own, not an undo of the first.
    Click(Common().PositioningButtons(), 0);
    EXPECT_FALSE(box->IsPositioned());
    EXPECT_EQ(box->position, nullptr);
    EXPECT_EQ(box->margins.left.ToCssText(), L"10px");
    EXPECT_EQ(box->margins.top.ToCssText(), L"20px");
    EXPECT_EQ(History().GetCount(), 2);

    // Now laid out in its row as a loaded page's box is: one step undone
    // writes the page file of before it.
    const std::string before = saved();
    Click(Common().PositioningButtons(), 1);
    History().Undo();
    EXPECT_EQ(saved(), before);
    CanvasServices().SetCurrentProject(nullptr);
}

// Only the first box is selected, yet all three are turned, because they share a row id. The
// question raised by the click is answered with the fixture's Ok.
TEST_F(PropertyPanesTest, RightFloatTurnsTheRowAndUndoesInOneStep)
{
    std::vector<CElemeBaseAttrModel*> row;
    CElemeBaseAttrModel* parent = nullptr;
    OpenPage([&] {
        parent = AddBox(0, 0, 700, 300);
        for (int i = 0; i < 3; ++i) {
            // The boxes stand side by side at x 10, 120 and 230, each 100 px wide with 10 px
            // between them.
            CElemeBaseAttrModel* box = AddBox(10 + 110 * i, 10, 100, 50, parent);
            box->rowId = L"row";
            row.push_back(box);
        }
    });
    // Max and auto take their size from the surrounding layout, and the float turns both into
    // pixels. They are set here, after the page is built, so that the change of unit can be seen.
    row[0]->width.unit = UnitCode::Max;
    row[1]->width.unit = UnitCode::Auto;

    Select(row[0]);
    const std::size_t asked = prompts_.Texts().size();
    Click(Common().FloatButtons(), 2);
    EXPECT_EQ(prompts_.Texts().size(), asked + 1);
    for (CElemeBaseAttrModel* box : row)
        EXPECT_EQ(box->arrangement, Arrangement::FloatRight);
    // The max and the auto width became pixels.
    EXPECT_EQ(row[0]->width.unit, UnitCode::Px);
    EXPECT_EQ(row[1]->width.unit, UnitCode::Px);
    std::wstring label;
    Common().LeftEdit().GetLabelText(label);
    EXPECT_EQ(label, L"右边");
    // Three arrangements and two widths changed, but they make one step, so a single undo has to
    // bring back the whole row, including the max width.
    EXPECT_EQ(History().GetCount(), 1);
    History().Undo();
    for (CElemeBaseAttrModel* box : row)
        EXPECT_EQ(box->arrangement, Arrangement::Flow);
    EXPECT_EQ(row[0]->width.unit, UnitCode::Max);
}

// Centring needs a parent to centre in. For a box at the top of the page the click is refused with
// a message, the first button is selected again, and neither the flag nor the history changes.
TEST_F(PropertyPanesTest, CentreNeedsAParentAndRecordsItsMove)
{
    CElemeBaseAttrModel* top = nullptr;
    CElemeBaseAttrModel* parent = nullptr;
    CElemeBaseAttrModel* middle = nullptr;
    OpenPage([&] {
        top = AddBox(10, 10, 100, 50);
        parent = AddBox(0, 100, 600, 300);
        middle = AddBox(250, 120, 100, 50, parent);
    });
    Select(top);
    Click(Common().FloatButtons(), 1);
    EXPECT_EQ(prompts_.Texts().back(), L"没有父元素，无法设置为居中。");
    EXPECT_TRUE(Common().FloatButtons().GetItem(0)->selected);
    EXPECT_FALSE(top->centred);
    EXPECT_EQ(History().GetCount(), 0);

    Select(middle);
    const int left = middle->GetLeft();
    // The box is placed in the middle from the start: 250 px in, 100 px wide, in a parent of 600
    // px, which leaves 250 px on both sides. Centring therefore must not move it, but the step is
    // recorded all the same.
    ASSERT_EQ(left - parent->GetContentLeft(), parent->GetContentRight() - middle->GetRight());
    Click(Common().FloatButtons(), 1);
    EXPECT_TRUE(middle->centred);
    EXPECT_EQ(middle->GetLeft(), left);
    ASSERT_EQ(History().GetCount(), 1);
    // The type of the step is checked as well as the number: centring has an action of its own.
    EXPECT_NE(dynamic_cast<CActionCenter*>(History().GetAction(0)), nullptr);
}

TEST_F(PropertyPanesTest, OpacityAndBackgroundRecordOneStepPerChange)
{
    CElemeBaseAttrModel* box = nullptr;
    OpenPage([&] { box = AddBox(10, 10, 100, 50); });
    Select(box);
    // The element has no font record yet. The opacity is kept there, so the first move of the
    // slider has to create the record.
    ASSERT_EQ(box->GetFont(), nullptr);
    CUISplit& slider = Common().OpacitySlider();
    for (int percent : {50, 40}) {
        slider.SetValue(percent);
        // The value is set on the control and also sent with the message, as both belong to one
        // move of the slider. Each of the two values, 50 and then 40, counts as a step of its own.
        Common().SendMessage(ToolkitMsg::SliderValue, percent, os::LPARAM(&slider));
    }
    ASSERT_NE(box->GetFont(), nullptr);
    EXPECT_EQ(box->GetFont()->opacity, 40);
    EXPECT_EQ(History().GetCount(), 2);

    CUIColorButtom& colour = Common().ColourButton();
    // The name is only a label: this is whatever colour the box has now. Choosing it again must
    // leave the history at 2, and only the really different green raises it to 3.
    const CColorRGBA red = box->GetBackgroundColor();
    colour.SetColor(red);
    Common().SendMessage(ToolkitMsg::ColorChosen, 0, os::LPARAM(&colour));
    EXPECT_EQ(History().GetCount(), 2);
    colour.SetColor(CColorRGBA::FromRGBA(0, 128, 0, 255));
    Common().SendMessage(ToolkitMsg::ColorChosen, 0, os::LPARAM(&colour));
    EXPECT_EQ(History().GetCount(), 3);
    EXPECT_TRUE(box->GetBackgroundColor().Equals(CColorRGBA::FromRGBA(0, 128, 0, 255)));
}

// ---- The font pane ----

struct FontCase {
    const char* what;
    bool parentWeight;  // the parent's font sets bold
    std::function<void(CFontStyle&)> own;  // the element's own record before
    std::function<void(PropertyPanesTest&)> act;
    std::function<bool(const CFontStyle&)> stored;
    int steps;
};

// The helpers are public because the table's lambdas call them through a FontPaneTest reference.
// Protected members could not be reached that way from the class that a test body belongs to.
class FontPaneTest : public PropertyPanesTest {
public:
    void Size(const std::wstring& text) { Commit(Font(), Font().SizeEdit(), text); }
    void LineHeight(const std::wstring& text) { Commit(Font(), Font().LineHeightEdit(), text); }
    void ClickStyle(int index) { Click(Font().StyleButtons(), index); }
    void ClickAlign(int index) { Click(Font().AlignButtons(), index); }
    void Face(const std::wstring& face)
    {
        // The face is set on the box first, since the notice carries only the box's address and
        // the pane has to read the name from it.
        Font().FaceBox().SetFontName(face);
        Font().SendMessage(ToolkitMsg::FontChosen, 0, os::LPARAM(&Font().FaceBox()));
    }
};

TEST_F(FontPaneTest, ValuesEqualToTheParentsAreStoredAsInherited)
{
    // A size of -1 means inherited. It is also what a new font record holds, so the check works
    // for an element without a record too.
    const auto size = [](int v) { return [v](const CFontStyle& f) { return f.size == v; }; };
    // Typing the parent's 14 stores -1 and still counts as a step, while 9em is refused and counts
    // as none. Switching bold off stores Normal under a bold parent, since Unset would inherit the
    // bold again; under a parent without a weight Unset is enough. A line height of -3 becomes a
    // set value of 0, which is not the same as an emptied one.
    const std::vector<FontCase> cases = {
        {"parent's size", true, {}, [](auto& t) { static_cast<FontPaneTest&>(t).Size(L"14"); }, size(-1), 1},
        {"size in px", true, {}, [](auto& t) { static_cast<FontPaneTest&>(t).Size(L"18px"); }, size(18), 1},
        {"bare size", true, {}, [](auto& t) { static_cast<FontPaneTest&>(t).Size(L"18"); }, size(18), 1},
        {"em is refused", true, {}, [](auto& t) { static_cast<FontPaneTest&>(t).Size(L"9em"); }, size(-1), 0},
        {"below -1", true, [](CFontStyle& f) { f.size = 20; },
         [](auto& t) { static_cast<FontPaneTest&>(t).Size(L"-5"); }, size(-1), 1},
        {"bold off under a bold parent", true, {},
         [](auto& t) { static_cast<FontPaneTest&>(t).ClickStyle(CUIFontProperty::kBold); },
         [](const CFontStyle& f) { return f.weight == FontWeight::Normal; }, 1},
        {"bold off under a parent without weight", false, [](CFontStyle& f) { f.weight = FontWeight::Bold; },
         [](auto& t) { static_cast<FontPaneTest&>(t).ClickStyle(CUIFontProperty::kBold); },
         [](const CFontStyle& f) { return f.weight == FontWeight::Unset; }, 1},
        {"selected alignment clicked", true, [](CFontStyle& f) { f.alignment = TextAlign::Center; },
         [](auto& t) { static_cast<FontPaneTest&>(t).ClickAlign(1); },
         [](const CFontStyle& f) { return f.alignment == TextAlign::None; }, 1},
        {"empty line height", true, [](CFontStyle& f) { f.lineHeight = ParseUnitValue(L"20px"); },
         [](auto& t) { static_cast<FontPaneTest&>(t).LineHeight(L""); },
         [](const CFontStyle& f) { return f.lineHeight.IsUnset(); }, 1},
        {"negative line height", true, {}, [](auto& t) { static_cast<FontPaneTest&>(t).LineHeight(L"-3"); },
         [](const CFontStyle& f) { return f.lineHeight.value == 0 && !f.lineHeight.IsUnset(); }, 1},
        {"default face", true, [](CFontStyle& f) { f.family = L"Arial"; },
         [](auto& t) { static_cast<FontPaneTest&>(t).Face(L"(默认)"); },
         [](const CFontStyle& f) { return f.family.empty(); }, 1},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] {
            CElemeBaseAttrModel* parent = AddBox(0, 0, 600, 400);
            auto font = std::make_unique<CFontStyle>();
            font->size = 14;
            if (c.parentWeight)
                font->weight = FontWeight::Bold;
            parent->SetFont(std::move(font));
            box = AddBox(10, 10, 200, 50, parent);
            // The record is made only for cases that prepare one, and before the selection, so
            // that the pane shows the prepared values when the action starts.
            if (c.own) {
                box->SetFont(std::make_unique<CFontStyle>());
                c.own(*box->GetFont());
            }
        });
        canvas_->Invalidate(false);
        harness_.Pump();
        Select(box);
        c.act(*this);
        harness_.Pump();
        // Stands for an element that still has no font record, as one may after a refused entry;
        // its defaults then count as the stored values.
        const CFontStyle none;
        EXPECT_TRUE(c.stored(box->GetFont() ? *box->GetFont() : none));
        EXPECT_EQ(History().GetCount(), c.steps);
    }
}

TEST_F(FontPaneTest, InheritedSizeReadsDefaultNextTime)
{
    CElemeBaseAttrModel* box = nullptr;
    CElemeBaseAttrModel* other = nullptr;
    OpenPage([&] {
        CElemeBaseAttrModel* parent = AddBox(0, 0, 600, 400);
        parent->SetFont(std::make_unique<CFontStyle>());
        parent->GetFont()->size = 14;
        box = AddBox(10, 10, 200, 50, parent);
        other = AddBox(10, 100, 200, 50, parent);
    });
    harness_.Pump();
    Select(box);
    Size(L"14");
    // Selecting another box in between makes the pane fill its edits again for the first one. Only
    // then does the stored -1 show as the default text.
    Select(other);
    Select(box);
    EXPECT_EQ(Font().SizeEdit().GetText(), L"(默认)");
}

// A page has no parent to inherit from, so the values are stored as chosen. Bold clicked twice
// ends as Normal and not as Unset. The size and the two clicks make three steps.
TEST_F(FontPaneTest, PageModeStoresWhatIsChosen)
{
    OpenPage();
    View().GetPageData().font = std::make_unique<CFontStyle>();
    View().NotifySelection(CPageSide::kSelectionEmptied);
    ASSERT_TRUE(Font().IsPageMode());
    Size(L"14");
    ClickStyle(CUIFontProperty::kBold);
    ClickStyle(CUIFontProperty::kBold);
    ASSERT_NE(View().GetPageData().font, nullptr);
    EXPECT_EQ(View().GetPageData().font->size, 14);
    EXPECT_EQ(View().GetPageData().font->weight, FontWeight::Normal);
    EXPECT_EQ(History().GetCount(), 3);
}

TEST_F(FontPaneTest, ImagesDisableAndCollapsingHidesTheControls)
{
    CElemeBaseAttrModel* image = nullptr;
    OpenPage([&] {
        image = AddBox(10, 10, 100, 50);
        image->kind = ElemeKind::Image;
    });
    Select(image);
    // An image has no font to edit, so the controls are disabled but stay in view. Hiding them is
    // a separate matter that depends only on the pane being collapsed by a click on its caption.
    EXPECT_FALSE(Font().SizeEdit().IsEnabled());
    EXPECT_TRUE(Font().SizeEdit().IsWindowVisible());
    harness_.Click(Font().m_hWnd, os::POINT{40, 15});
    harness_.Pump();
    EXPECT_FALSE(Font().SizeEdit().IsWindowVisible());
}

// ---- The object pane ----

std::wstring UpperAZ(std::wstring text)
{
    // Only a to z are shifted, so @, the brackets, the comma and the underscore of a call stay as
    // they are and the result does not depend on a locale.
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    return text;
}

TEST_F(PropertyPanesTest, ObjectControlsFollowTheElement)
{
    struct Case {
        const char* what;
        int kind;
        int pageType;
        bool child;
        // border, input type, hyperlink, data value, container, picture
        std::array<bool, 6> enabled;
    };
    // The kind of element comes first and the page type second. A DIV offers the container choice
    // on master and template pages, but the data value only on the template page. The border
    // buttons are enabled in just one case, the DIV that has a child.
    const std::vector<Case> cases = {
        {"image", ElemeKind::Image, PageType::Normal, false, {false, false, false, false, false, true}},
        {"link", ElemeKind::Link, PageType::Normal, false, {false, false, true, false, false, false}},
        {"input", ElemeKind::TextInput, PageType::Normal, false, {false, true, false, false, false, false}},
        {"div with a child", ElemeKind::Div, PageType::Normal, true, {true, false, false, false, false, false}},
        {"div on a master page", ElemeKind::Div, PageType::Master, false, {false, false, false, false, true, false}},
        {"div on a template page", ElemeKind::Div, PageType::Template, false,
         {false, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] {
            canvas_->GetPageData()->pageType = c.pageType;
            box = AddBox(10, 10, 200, 100);
            box->kind = c.kind;
            if (c.kind == ElemeKind::Image) {
                // The picture's texts come from this record: a width of 64 reads 64px, and a
                // length of 2048 bytes is divided by 1024 and reads 2.00KB. The bitmap has the
                // same size, so both sources agree.
                box->imageAttr = std::make_unique<CImageAttr>();
                box->imageAttr->width = 64;
                box->imageAttr->height = 48;
                box->imageAttr->length = 2048;
                box->imageHolder = std::make_shared<CD2DImageHolder>();
                box->imageHolder->gdiImage = std::make_unique<gfx::Bitmap>(64, 48);
            }
            if (c.child)
                AddBox(20, 20, 20, 20, box);
        });
        Select(box);
        // The order has to match the one given at the case's field, as the two arrays are compared
        // as a whole.
        const std::array<bool, 6> enabled{Object().BorderButtons().IsEnabled(), Object().InputTypeEdit().IsEnabled(),
                                          Object().HrefEdit().IsEnabled(), Object().DataValueEdit().IsEnabled(),
                                          Object().ContainerButtons().IsEnabled(), Object().Picture().IsEnabled()};
        EXPECT_EQ(enabled, c.enabled);
        if (c.kind == ElemeKind::Image) {
            EXPECT_EQ(Object().Picture().WidthText(), L"宽度：64px");
            EXPECT_EQ(Object().Picture().SizeText(), L"大小：2.00KB");
        }
    }
}

// A malformed call is still stored, in lower case and as one step, but it raises the message and
// leaves calls null. Only a well-formed call fills calls as well. A plain value is stored without
// a message and without calls.
TEST_F(PropertyPanesTest, DataValueIsStoredInLowerCaseWithItsCall)
{
    struct Case {
        const char* what;
        std::wstring typed;
        std::wstring stored;
        bool parsed;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        {"plain value", L"MyValue", L"myvalue", false, L""},
        {"malformed call", L"@fun(ft_show", L"@fun(ft_show", false, L"无效函数！"},
        {"well-formed call", L"@fun(ft_show,Price)", L"@fun(ft_show,price)", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] {
            canvas_->GetPageData()->pageType = PageType::Template;
            box = AddBox(10, 10, 200, 100);
        });
        Select(box);
        const std::size_t asked = prompts_.Texts().size();
        Commit(Object(), Object().DataValueEdit(), c.typed);
        EXPECT_EQ(box->dataTextTemplate, c.stored);
        EXPECT_EQ(box->calls != nullptr, c.parsed);
        EXPECT_EQ(History().GetCount(), 1);
        const std::vector<std::wstring> texts = prompts_.Texts();
        EXPECT_EQ(texts.size(), asked + (c.message.empty() ? 0 : 1));
        if (!c.message.empty() && !texts.empty())
            EXPECT_EQ(texts.back(), c.message);
        // The same text in another case records nothing.
        Commit(Object(), Object().DataValueEdit(), UpperAZ(c.typed));
        EXPECT_EQ(History().GetCount(), 1);
    }
}

TEST_F(PropertyPanesTest, ContainerIsADivWithoutContent)
{
    struct Case {
        const char* what;
        int pageType;
        int kind;
        std::wstring text;
        std::wstring message;
        bool container;
    };
    // Only an empty DIV on a master page becomes a container. A wrong tag and a DIV with text are
    // each refused with their own message, a template page without any.
    const std::vector<Case> cases = {
        {"span", PageType::Master, ElemeKind::Span, L"", L"容器元素名称必须为DIV！", false},
        {"div with text", PageType::Master, ElemeKind::Div, L"hello", L"容器不能拥有子节点或文本", false},
        {"template page", PageType::Template, ElemeKind::Div, L"", L"", false},
        {"empty div on a master page", PageType::Master, ElemeKind::Div, L"", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElemeBaseAttrModel* box = nullptr;
        OpenPage([&] {
            canvas_->GetPageData()->pageType = c.pageType;
            box = AddBox(10, 10, 200, 100);
            box->kind = c.kind;
            box->SetText(c.text);
        });
        Select(box);
        const std::size_t asked = prompts_.Texts().size();
        Click(Object().ContainerButtons(), 0);
        const std::vector<std::wstring> texts = prompts_.Texts();
        EXPECT_EQ(texts.size(), asked + (c.message.empty() ? 0 : 1));
        if (!c.message.empty() && !texts.empty())
            EXPECT_EQ(texts.back(), c.message);
        // The flag is a number, so any value but zero counts as a container.
        EXPECT_EQ(box->masterContainer != 0, c.container);
        // Button 0 is yes and button 1 is no. After a refusal the selection must be back on no,
        // although the click landed on yes.
        EXPECT_EQ(Object().ContainerButtons().GetItem(c.container ? 0 : 1)->selected, 1);
        if (c.container) {
            // The container takes no text.
            Commit(Object(), Object().DataValueEdit(), L"x");
            EXPECT_EQ(prompts_.Texts().back(), L"容器节点不能添加文本！");
            EXPECT_EQ(Object().DataValueEdit().GetText(), L"");
            EXPECT_TRUE(box->dataTextTemplate.empty());
        }
    }
}

TEST_F(PropertyPanesTest, HyperlinkAndInputTypeCommits)
{
    CElemeBaseAttrModel* link = nullptr;
    CElemeBaseAttrModel* input = nullptr;
    OpenPage([&] {
        link = AddBox(10, 10, 200, 30);
        link->kind = ElemeKind::Link;
        link->attributes[L"href"] = L"a.html";
        input = AddBox(10, 100, 200, 30);
        input->kind = ElemeKind::TextInput;
    });
    Select(link);
    EXPECT_EQ(Object().HrefEdit().GetText(), L"a.html");
    // Emptying the edit removes the attribute altogether instead of storing an empty address.
    Commit(Object(), Object().HrefEdit(), L"");
    EXPECT_FALSE(link->attributes.contains(L"href"));
    EXPECT_EQ(History().GetCount(), 1);

    Select(input);
    // Cleared so that the rename notice below can come only from the change of the input type.
    services_.notified.clear();
    Choose(Object(), Object().InputTypeEdit(), 2);
    EXPECT_EQ(input->GetInputType(), 2);
    EXPECT_EQ(Renamed(), std::vector<std::wstring>{input->GetId()});
    // Both elements are on the same page and share its history, so the step of the link is counted
    // here too.
    EXPECT_EQ(History().GetCount(), 2);
}

}
