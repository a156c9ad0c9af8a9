// The layer pane of the running main window: labels, icons and badges, the
// hub's changes to the tree, selection both ways with the canvas, the reveal
// setting, the keys it passes to the canvas, its toggles and its picture.
#include "support/MainWindowRun.h"
#include "PlacedBox.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/CUILayer.h"
#include "model/animation/CAnimationData.h"
#include "model/CBoxSides.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "store/CConfigStore.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace layer_pane_test {

using Pane = CUILayer;
using Elements = std::vector<CElemeBaseAttrModel*>;

// Harness time let pass before a simulated click, so that it counts as a new single click and not
// as the second half of a double click.
constexpr std::uint64_t kApartMs = 1000;

// Pads the decimal number with zeros on the left to 32 characters, so 12 becomes thirty zeros and
// then "12". Different numbers give different ids, and a test must not use one number twice on a
// page. An int has too few digits for the subtraction to go below zero.
std::wstring Id(int n)
{
    std::wstring id = std::to_wstring(n);
    return std::wstring(32 - id.size(), L'0') + id;
}

// The fixture for tests that need a live pane. Run builds a fresh project, window and page, and
// the helpers then put elements on that page. They do not tell the pane: a test follows them with
// Show or with the hub notification it is about.
class LayerPaneTest : public tavrotest::MainWindowFixture {
protected:
    // The body runs with page.qel open in the main window.
    void Run(const std::function<void(CTAVROSoftDlg&, Pane&, CPageView&)>& body)
    {
        // Declared outside the window's run, so the project outlives the window that has its page
        // open.
        tavrotest::PageProject project({L"page.qel"});
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            // The panels are shown before the page opens, so the pane already exists and has the
            // page by the time the body starts.
            window.ShowProjectPanels();
            auto page = std::make_unique<CPageData>();
            page->filePath = project.PagePath(L"page.qel");
            window.GetMainView().OpenDocument(std::move(page), false);
            harness_.Pump();
            // A failed ASSERT leaves just this lambda: the body is skipped and the test is marked
            // as failed.
            ASSERT_NE(window.GetLayer(), nullptr);
            body(window, *window.GetLayer(), *TheApp().GetCurrentView());
        });
    }

    // Boxes share one size and left edge, so tests with several pass a different top to keep them
    // apart. The element id and the row id both come from n.
    CElemeBaseAttrModel* Box(CPageView& view, int n, int top = 20)
    {
        return tavrotest::PlaceBox(view, {.elementId = Id(n), .left = 20, .top = top, .width = 80, .height = 30,
                                          .rowId = L"row" + std::to_wstring(n)});
    }

    // Places an 18 by 10 element just inside the parent's top left corner: for a parent at 20, 20
    // it covers 22, 22 to 40, 32. The page and rectangle are set before it is attached and its
    // draw object is asked for.
    static CElemeBaseAttrModel* Child(CPageView& view, CElemeBaseAttrModel* parent, int n)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = Id(n);
        element->page = &view.GetPageData();
        element->SetRect(parent->GetLeft() + 2, parent->GetTop() + 2, parent->GetLeft() + 20, parent->GetTop() + 12);
        element->AttachAsChild(parent);
        view.GetDrawObject(*element);
        return element;
    }

    // Reloads the pane from the page, as switching to the page does.
    static void Show(CPageView& view) { view.NotifyPage(kNotifyLayerShowView); }

    // The x is a fixed 40 pixels in from the row's left edge; just the y is a true middle. The
    // item must not be null and its rowRect must be current, which is why callers redraw the tree
    // and pump first.
    static os::POINT RowCentre(const TreeItem* item)
    {
        return {item->rowRect.left + 40, (item->rowRect.top + item->rowRect.bottom) / 2};
    }

    // Shared by all the Runs of one test, so a test that loops over Run opens its windows one
    // after another on the same harness.
    os::TestHarness harness_;
};

// BuildLabel needs no window, so this is a plain test without the fixture.
TEST(LayerLabels, NameTagAttributesAndMarks)
{
    // The index is the element's place among its siblings and shows up just in unnamed labels: the
    // link with index 5 is simply "导航", while the unnamed div with index 2 is "图层 2".
    struct Case {
        const char* what;
        std::function<void(CElemeBaseAttrModel&)> make;
        int index;
        std::wstring label;
    };
    // The spacing in the expected labels is exact: two spaces stand before the first id or class,
    // one before marks such as <Padding>. Plus signs at either end of a class name are dropped, so
    // "+main" gives "main" and "side++" gives "side".
    const std::vector<Case> cases = {
        {"unnamed div with id and class",
         [](CElemeBaseAttrModel& e) {
             e.htmlId = L"top";
             e.className = L"+main";
         },
         2, L"图层 2 [div  <id=\"top\"> <class=\"main\">]"},
        {"password input with padding",
         [](CElemeBaseAttrModel& e) {
             e.kind = ElemeKind::TextInput;
             e.inputType = 9;
             e.padding = std::make_unique<CBoxSides>();
         },
         0, L"图层 0 [input type=\"password\" <Padding>]"},
        {"input of an unknown type",
         [](CElemeBaseAttrModel& e) {
             e.kind = ElemeKind::TextInput;
             // A type number without a text keeps the attribute with an empty value; it is not
             // left out of the label.
             e.inputType = 4;
         },
         1, L"图层 1 [input type=\"\"]"},
        {"named link with an animation and its own border",
         [](CElemeBaseAttrModel& e) {
             e.kind = ElemeKind::Link;
             e.layerName = L"导航";
             e.animation = std::make_unique<CAnimationData>();
             // A defaultBorder of 0 earns the Border mark. The last case sets 1 and expects a bare
             // [div], so having a style table is not enough by itself.
             e.GetStyleTable(true)->border.defaultBorder = 0;
         },
         5, L"导航 [a <动画> <Border>]"},
        {"class without an id", [](CElemeBaseAttrModel& e) { e.className = L"side++"; }, 3,
         L"图层 3 [div  <class=\"side\">]"},
        {"named text input with an id",
         [](CElemeBaseAttrModel& e) {
             e.kind = ElemeKind::TextInput;
             e.inputType = 1;
             e.layerName = L"姓名";
             e.htmlId = L"who";
         },
         0, L"姓名 [input type=\"text\"  <id=\"who\">]"},
        {"default border is no mark",
         [](CElemeBaseAttrModel& e) { e.GetStyleTable(true)->border.defaultBorder = 1; }, 0, L"图层 0 [div]"},
    };
    for (const Case& c : cases) {
        // A new element for each case, so no attribute carries over from the case before.
        CElemeBaseAttrModel element;
        c.make(element);
        EXPECT_EQ(Pane::BuildLabel(element, c.index), c.label) << c.what;
    }
}

TEST(LayerLabels, IconsAndBadges)
{
    struct Case {
        int kind;
        int container;
        int icon;
        int selected;
    };
    // The selected icon is not at one fixed distance: the first five kinds add 12, as in 0 to 12,
    // but the template and the master container add 1, as in 23 to 24. Span shares the div's pair,
    // and a div with masterContainer set leaves that pair for 26 and 27.
    for (const Case& c : std::vector<Case>{{ElemeKind::Image, 0, 0, 12},
                                           {ElemeKind::Div, 0, 1, 13},
                                           {ElemeKind::Link, 0, 2, 14},
                                           {ElemeKind::TextInput, 0, 4, 16},
                                           {ElemeKind::Form, 0, 3, 15},
                                           {ElemeKind::Template, 0, 23, 24},
                                           {ElemeKind::Span, 0, 1, 13},
                                           {ElemeKind::Div, 1, 26, 27}}) {
        CElemeBaseAttrModel element;
        element.kind = c.kind;
        element.masterContainer = c.container;
        EXPECT_EQ(Pane::GetItemIcon(element), c.icon) << c.kind;
        EXPECT_EQ(Pane::GetItemSelectedIcon(element), c.selected) << c.kind;
    }
    CElemeBaseAttrModel element;
    // A new element counts as visible and unlocked, so it has no badges.
    EXPECT_TRUE(Pane::BadgesOf(element).empty());
    element.visible = 0;
    element.locked = 1;
    // The comparison fixes the order as well as the set: 11 stands before 10, and the badges added
    // below come after both.
    EXPECT_EQ(Pane::BadgesOf(element), (std::vector<int>{11, 10}));
    element.prioritySelect = 1;
    element.dataBinding = std::make_unique<CDataSourceBinding>();
    EXPECT_EQ(Pane::BadgesOf(element), (std::vector<int>{11, 10, 25, 22}));
}

TEST_F(LayerPaneTest, ThePaneFillsTheBottomBerthAndItsCommandTogglesIt)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        EXPECT_EQ(TheApp().GetPaneById(Pane::kPaneId), &pane);
        EXPECT_EQ(pane.GetParent(), &window.BottomBerth());
        EXPECT_TRUE(os::IsWindowVisible(pane.m_hWnd));
        EXPECT_EQ(pane.View(), &view);

        // Yields null if the control is missing or is of another class, which the ASSERT below
        // catches before the first message is sent.
        auto* commands = dynamic_cast<CUITopSysEnum*>(os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId)));
        ASSERT_NE(commands, nullptr);
        // The same command is sent twice: the first closes the pane, the second opens it again.
        // The pane object has to survive being closed, because the same reference is asked after
        // both.
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdLayerPane));
        harness_.Pump();
        EXPECT_TRUE(pane.IsClosed());
        commands->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdLayerPane));
        harness_.Pump();
        EXPECT_FALSE(pane.IsClosed());
    });
}

// The pane is made when a project's panels first show, after its pages
// were reopened: the project's announcement fills it.
TEST_F(LayerPaneTest, APageReopenedBeforeThePanelsShowIsInTheTreeOnceTheyDo)
{
    // Run is not used here because it shows the panels before it opens the page, and this test
    // needs the opposite order.
    tavrotest::PageProject project({L"page.qel"});
    tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness_.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        Child(view, Box(view, 1), 2);
        // Makes sure the elements above were placed while there was no pane to hear of them, so
        // what the tree holds later must have been read from the page.
        ASSERT_EQ(window.GetLayer(), nullptr);

        window.ShowOpenedProject();
        harness_.Pump();

        ASSERT_NE(window.GetLayer(), nullptr);
        const Pane& pane = *window.GetLayer();
        EXPECT_EQ(pane.View(), &view);
        EXPECT_EQ(pane.Index().size(), 2u);
        ASSERT_NE(pane.ItemOf(Id(2)), nullptr);
        EXPECT_EQ(pane.ItemOf(Id(2))->parent, pane.ItemOf(Id(1)));
    });
}

TEST_F(LayerPaneTest, TheTreeFollowsThePageThroughTheHub)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* first = Box(view, 1);
        CElemeBaseAttrModel* second = Box(view, 2, 60);
        CElemeBaseAttrModel* third = Box(view, 3, 100);
        third->htmlId = L"top";
        third->className = L"+main";
        CElemeBaseAttrModel* child = Child(view, second, 4);
        CElemeBaseAttrModel* grandchild = Child(view, child, 5);
        // The expanded flags are set on the elements before Show, since the reload carries them
        // over to the items.
        second->layerExpanded = true;
        child->layerExpanded = true;
        Show(view);
        // Three roots but five index entries: the child and the grandchild are indexed by id as
        // well, though they hang below the second box.
        ASSERT_EQ(pane.Tree().GetRoots().size(), 3u);
        EXPECT_EQ(pane.Index().size(), 5u);
        EXPECT_EQ(pane.ItemOf(third->GetId())->text, L"图层 2 [div  <id=\"top\"> <class=\"main\">]");
        EXPECT_EQ(pane.ItemOf(second->GetId())->expanded, 1);
        EXPECT_EQ(pane.ItemOf(first->GetId())->children.size(), 0u);

        // A relabel keeps the unnamed element's place among its siblings.
        const std::wstring thirdId = third->GetId();
        third->className = L"side";
        // A rename carries the element's id, while the state change below carries the element
        // itself. The string is const and the cast just fits the payload's type, so a receiver may
        // read it but must not write to it.
        TheApp().Notify(kNotifyElementRenamed, const_cast<std::wstring*>(&thirdId));
        EXPECT_EQ(pane.ItemOf(thirdId)->text, L"图层 2 [div  <id=\"top\"> <class=\"side\">]");

        // Badges follow the element's state.
        third->visible = 0;
        third->locked = 1;
        TheApp().Notify(kNotifyElementStateChanged, third);
        ASSERT_TRUE(pane.ItemOf(thirdId)->extraIcons);
        EXPECT_EQ(*pane.ItemOf(thirdId)->extraIcons, (std::vector<int>{11, 10}));

        // Hub 10 re-reads the tree: the same elements, one item each.
        TheApp().Notify(kNotifyTreeChanged, nullptr);
        EXPECT_EQ(pane.Index().size(), 5u);
        EXPECT_EQ(pane.Tree().GetRoots().size(), 3u);

        // Removing the expanded parent drops its descendants' entries too.
        Elements removed{second};
        TheApp().Notify(kNotifyElementsRemoved, &removed);
        EXPECT_EQ(pane.ItemOf(second->GetId()), nullptr);
        EXPECT_EQ(pane.ItemOf(child->GetId()), nullptr);
        EXPECT_EQ(pane.ItemOf(grandchild->GetId()), nullptr);
        EXPECT_EQ(pane.Index().size(), 2u);
        EXPECT_EQ(pane.Tree().GetRoots().size(), 2u);

        // Hub 4 stops at the first element with the data mark.
        CElemeBaseAttrModel* a = Box(view, 6, 140);
        CElemeBaseAttrModel* b = Box(view, 7, 180);
        CElemeBaseAttrModel* c = Box(view, 8, 220);
        // The mark sits on the middle element, to tell stopping from skipping: c has no mark, yet
        // it gets no item because the walk ends at b.
        b->preview = 1;
        Elements moved{a, b, c};
        TheApp().Notify(kNotifyElementMoved, &moved);
        EXPECT_NE(pane.ItemOf(a->GetId()), nullptr);
        EXPECT_EQ(pane.ItemOf(b->GetId()), nullptr);
        EXPECT_EQ(pane.ItemOf(c->GetId()), nullptr);
        // The new item stands after its previous sibling's.
        const auto& roots = pane.Tree().GetRoots();
        // The page's roots are now first, third and a, so the new item belongs at the end.
        EXPECT_EQ(roots.back(), pane.ItemOf(a->GetId()));
        b->preview = 0;
    });
}

// Every label in tree order, children after their parent.
void CollectLabels(const std::vector<TreeItem*>& items, std::vector<std::wstring>& labels)
{
    // Goes down into collapsed items too, so the list does not depend on what is expanded.
    for (const TreeItem* item : items) {
        labels.push_back(item->text);
        CollectLabels(item->children, labels);
    }
}

std::vector<std::wstring> Labels(Pane& pane)
{
    std::vector<std::wstring> labels;
    CollectLabels(pane.Tree().GetRoots(), labels);
    return labels;
}

TEST_F(LayerPaneTest, LabelsWhileEditingEqualThoseOfAReload)
{
    // After each edit the labels kept up by notifications are compared with those of a full
    // reload. The steps build on one another: the undo at the end needs the deletion before it.
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* first = Box(view, 1);
        CElemeBaseAttrModel* second = Box(view, 2, 60);
        Child(view, second, 3);
        Child(view, second, 4);
        second->layerExpanded = true;
        Show(view);
        // Starts above the ids 1 to 4 used so far, so the three elements made by the steps get 10,
        // 11 and 12.
        int next = 10;
        struct Step {
            const char* what;
            std::function<void()> edit;
        };
        const std::vector<Step> steps = {
            {"two boxes created",
             [&] {
                 for (int top : {100, 140}) {
                     CElemeBaseAttrModel* made = Box(view, next++, top);
                     TheApp().Notify(kNotifyElementCreated, made);
                 }
             }},
            {"a child inserted into the parent",
             [&] {
                 CElemeBaseAttrModel* made = Child(view, second, next++);
                 TheApp().Notify(kNotifyElementCreated, made);
             }},
            {"the first box deleted",
             [&] {
                 // Unnamed labels count siblings from zero, so deleting the first box renumbers
                 // those after it: the second box goes from "图层 1" to "图层 0". The undo has to
                 // shift them back.
                 view.GetSelection().Add(first, false);
                 CIntRect rect{};
                 view.DeleteSelection(rect, true);
             }},
            {"the deletion undone", [&] { view.GetHistory().Undo(); }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.edit();
            // Must be taken before Show, which rebuilds the tree and would hide a label left stale
            // by the edit.
            const std::vector<std::wstring> editing = Labels(pane);
            Show(view);
            EXPECT_EQ(editing, Labels(pane));
        }
    });
}

TEST_F(LayerPaneTest, UndoAndRedoOfACreateLeaveOneItemPerElement)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        Box(view, 1);
        CElemeBaseAttrModel* made = Box(view, 2, 60);
        Show(view);
        // Records the creation after the fact, so that Undo has a step that takes this element
        // away. The element itself must stay alive while undone, as its id is read below.
        view.GetHistory().AddCreate(made);
        view.GetHistory().Undo();
        EXPECT_EQ(pane.ItemOf(made->GetId()), nullptr);
        EXPECT_EQ(pane.Index().size(), 1u);
        view.GetHistory().Redo();
        EXPECT_NE(pane.ItemOf(made->GetId()), nullptr);
        EXPECT_EQ(pane.Index().size(), 2u);
        // The roots are counted besides the index, so a second item for the same element would
        // show even if the index kept one entry per id.
        EXPECT_EQ(pane.Tree().GetRoots().size(), 2u);
    });
}

TEST_F(LayerPaneTest, ClickingItemsSelectsTheirElementsOnTheCanvas)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* first = Box(view, 1);
        CElemeBaseAttrModel* second = Box(view, 2, 60);
        Show(view);
        pane.Tree().Redraw();
        harness_.Pump();
        // With nothing selected the lock command must be off. That it is on after the click then
        // shows that the panels were told of the selection.
        window.GetHead().RefreshItemStates();
        ASSERT_FALSE(window.GetHead().IsItemEnabled(CUIHead::kItemLock));

        harness_.Advance(kApartMs);
        harness_.Click(pane.Tree().m_hWnd, RowCentre(pane.ItemOf(first->GetId())));
        harness_.Pump();
        EXPECT_EQ(view.GetSelection().GetList(), (CElementList{first}));
        // One element: the panels show it.
        EXPECT_TRUE(window.GetHead().IsItemEnabled(CUIHead::kItemLock));

        // Two elements: both selected, the panels left as they were.
        view.GetSelection().Clear(false);
        window.GetHead().RefreshItemStates();
        harness_.Advance(kApartMs);
        harness_.KeyDown(os::VK_SHIFT);
        harness_.Click(pane.Tree().m_hWnd, RowCentre(pane.ItemOf(second->GetId())));
        harness_.KeyUp(os::VK_SHIFT);
        harness_.Pump();
        EXPECT_EQ(view.GetSelection().GetList(), (CElementList{first, second}));
        EXPECT_FALSE(window.GetHead().IsItemEnabled(CUIHead::kItemLock));
    });
}

TEST_F(LayerPaneTest, TheCanvasSelectionSelectsAndRevealsItsItems)
{
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "b1 on" : "b1 off");
        // Set before Run, so the window starts with the setting already in place.
        TheApp().GetConfig().followSelectionInLayers = follow ? 1 : 0;
        Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
            CElemeBaseAttrModel* last = nullptr;
            constexpr int kRoots = 30;
            // Thirty collapsed roots make a long tree, and the child goes below the last one,
            // where revealing it takes both expanding and scrolling. Its id of 100 stays clear of
            // theirs.
            for (int n = 1; n <= kRoots; ++n)
                last = Box(view, n, 10 + 12 * n);
            CElemeBaseAttrModel* child = Child(view, last, 100);
            Show(view);
            harness_.Pump();
            ASSERT_GT(pane.TreeHeight(), 0);
            ASSERT_EQ(pane.ItemOf(last->GetId())->expanded, 0);

            view.GetSelection().Add(child, false);
            // Adding to the selection is followed by this notification, at which the pane takes
            // over the canvas selection; the payload is null and names no element.
            TheApp().Notify(kNotifyElementsInserted, nullptr);
            harness_.Pump();
            // Holds with the setting on or off: the item is selected even while its collapsed
            // parent hides it.
            EXPECT_EQ(pane.Tree().GetSelectedItems(), (std::vector<TreeItem*>{pane.ItemOf(child->GetId())}));
            const int rowHeight = pane.Tree().GetRowHeight();
            if (follow) {
                EXPECT_EQ(pane.ItemOf(last->GetId())->expanded, 1);
                // With the parent expanded there are 31 rows and the child is the last, so the
                // tree scrolls to its end. With rows of 20 and a height of 200 that is 31 * 20 -
                // 200 = 420; if all rows fit, the maximum keeps it at 0.
                EXPECT_EQ(pane.Tree().GetScrollPosition().y, std::max(0, (kRoots + 1) * rowHeight - pane.TreeHeight()));
            } else {
                EXPECT_EQ(pane.ItemOf(last->GetId())->expanded, 0);
                EXPECT_EQ(pane.Tree().GetScrollPosition().y, 0);
            }
        });
    }
}

TEST_F(LayerPaneTest, CanvasKeysInThePaneReachTheCanvas)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
        Box(view, 1);
        CElemeBaseAttrModel* made = Box(view, 2, 60);
        Show(view);
        view.GetHistory().AddCreate(made);
        harness_.Pump();
        // The key has to start in the pane's tree, otherwise the undo would not show that the pane
        // passes it on.
        os::SetFocus(pane.Tree().m_hWnd);
        // Ctrl+Z pressed in the pane undoes on the canvas.
        harness_.KeyDown(os::VK_CONTROL);
        harness_.PressKey('Z');
        harness_.KeyUp(os::VK_CONTROL);
        harness_.Pump();
        EXPECT_FALSE(view.IsInTree(made));
        EXPECT_EQ(pane.ItemOf(made->GetId()), nullptr);
    });
}

TEST_F(LayerPaneTest, PictureOfTheBottomBerthWithBadgesAndASelection)
{
    constexpr tavrotest::PictureTolerance kTolerance{8, 300};
    Run([&](CTAVROSoftDlg& window, Pane& pane, CPageView& view) {
        CElemeBaseAttrModel* first = Box(view, 1);
        first->htmlId = L"top";
        first->className = L"+main";
        CElemeBaseAttrModel* second = Box(view, 2, 60);
        second->layerName = L"导航";
        // Hidden and locked are set before Show, so the reload brings in both badges without a
        // state notification.
        second->visible = 0;
        second->locked = 1;
        CElemeBaseAttrModel* child = Child(view, second, 3);
        child->kind = ElemeKind::Link;
        // Without this the child's row, which carries the selection, would be folded away and
        // missing from the picture.
        second->layerExpanded = true;
        Show(view);
        view.GetSelection().Add(child, false);
        TheApp().Notify(kNotifyElementsInserted, nullptr);
        harness_.Pump();
        // Limits the comparison to the berth, so changes elsewhere in the window do not affect
        // this picture.
        const os::RECT berth = window.BottomBerth().GetWindowRect();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "layer-pane", kTolerance, berth));
    });
}

TEST_F(LayerPaneTest, TheLayerMenuRunsItsCommandsOnTheCanvas)
{
    struct Case {
        const wchar_t* label;
        std::function<bool(const CElemeBaseAttrModel&)> done;
        int badge;
    };
    const std::vector<Case> cases = {
        {L"隐藏(H)", [](const CElemeBaseAttrModel& e) { return e.visible == 0; }, Pane::kBadgeHidden},
        {L"锁定(L)", [](const CElemeBaseAttrModel& e) { return e.locked != 0; }, Pane::kBadgeLocked},
    };
    // Each command gets a window and box of its own, so the box starts without badges and must end
    // with exactly one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.label)));
        Run([&](CTAVROSoftDlg&, Pane& pane, CPageView& view) {
            CElemeBaseAttrModel* box = Box(view, 1);
            Show(view);
            pane.Tree().Redraw();
            harness_.Pump();
            const os::POINT row = RowCentre(pane.ItemOf(box->GetId()));
            harness_.Advance(kApartMs);
            harness_.Click(pane.Tree().m_hWnd, row, os::MouseButton::Right);
            harness_.Pump();
            // The menu is looked up under the canvas's work view, although the right click landed
            // in the pane.
            const CUIMenu* menu = TheApp().GetMenuTools().OpenMenu(view.GetWorkView());
            ASSERT_NE(menu, nullptr);
            const CUIMenuItem* chosen = nullptr;
            for (const CUIMenuItem* item : menu->Items())
                if (!item->IsSeparator() && item->label == c.label)
                    chosen = item;
            ASSERT_NE(chosen, nullptr);
            // In the menu's own coordinates, at the middle of the chosen item's height. The menu
            // is a separate window, so the point is turned into a screen position for the click.
            const os::POINT at{60, (chosen->rect.top + chosen->rect.bottom) / 2};
            harness_.Advance(kApartMs);
            harness_.ClickAt(harness_.ScreenPoint(menu->m_hWnd, at));
            harness_.Pump();
            EXPECT_TRUE(c.done(*box));
            // Looked up again by id after the command, not kept from before it, since the pane may
            // have replaced the item.
            const TreeItem* item = pane.ItemOf(box->GetId());
            ASSERT_TRUE(item->extraIcons);
            EXPECT_EQ(*item->extraIcons, std::vector<int>{c.badge});
        });
    }
}

}
