// The page view's editing services and its document's row and pending
// project changes, on a small page of boxes.
#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionHideLock.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace page_view_test {

// Counts the draw objects freed, and so the elements that own them.
class CountedDraw : public CPageDraw {
public:
    // The counter is written when the draw object dies, so it must outlive the elements that own
    // such objects.
    explicit CountedDraw(int* freed) : freed_(freed) {}
    ~CountedDraw() override { ++*freed_; }

private:
    int* freed_;
};

// What the hub asked the element property pane and the layer pane to do,
// while alive.
class HubLog : public CHubPanel {
public:
    HubLog()
    {
        // One log stands in for both panes, so notices meant for either land in a single list in
        // the order they were sent.
        TheApp().SetHubPanel(HubPanel::ElementProperty, this);
        TheApp().SetHubPanel(HubPanel::Layer, this);
    }
    ~HubLog() override
    {
        // Both registrations are taken back here, because the app would otherwise keep pointers to
        // a log that was a local of a finished test.
        TheApp().SetHubPanel(HubPanel::ElementProperty, nullptr);
        TheApp().SetHubPanel(HubPanel::Layer, nullptr);
    }
    int OnHubAction(HubAction action, void* argument) override
    {
        // The argument is kept as a bare address to compare with later. It is not read through, so
        // its type does not matter here.
        notices.emplace_back(action, argument);
        return 0;
    }
    os::HWND HubWindow() const override { return nullptr; }
    std::vector<std::pair<HubAction, void*>> notices;
};

// The fixture holds one view, and elements made by Box belong to that view's tree. Tests therefore
// do not delete them; they go with the view.
class PageViewTest : public testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the undo history is emptied
    // while the view and its elements still exist.
    ~PageViewTest() override { view_.GetHistory().Clear(); }

    // Makes a positioned element with its own draw object and hands it to the tree. The
    // coordinates are the page's even for a nested box: "b" at 110, 10 with size 60 by 40 covers
    // 110, 10 to 170, 50 inside a parent that starts at 100, 0.
    CElemeBaseAttrModel* Box(const std::wstring& id, int left, int top, int width = 60, int height = 40,
                             CElemeBaseAttrModel* parent = nullptr)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = id;
        auto draw = std::make_unique<CPageDraw>();
        draw->SetBounds(left, top, left + width, top + height);
        element->SetDrawObject(std::move(draw));
        element->SetRect(left, top, left + width, top + height);
        element->ResetLocalRect();
        element->page = &view_.GetPageData();
        element->positioned = 1;
        // Only a box without a parent enters the view's own list. A nested one is reached, and
        // freed, through its parent, so listing it as well would give it two owners.
        if (parent)
            element->AttachAsChild(parent);
        else
            view_.GetElements().push_back(element);
        return element;
    }

    // Replaces the selection and keeps the order of the arguments. The last one named becomes the
    // last selected element, the one that the notices and the hide and lock toggle act on.
    void Select(std::initializer_list<CElemeBaseAttrModel*> elements)
    {
        view_.GetSelection().Clear(false);
        for (CElemeBaseAttrModel* element : elements)
            view_.GetSelection().Add(element, false);
    }

    CPageView view_;
};

// Argument 1 reports the view itself and argument 2 the last selected element, here b. Three calls
// give two notices because the last finds an empty selection. The whole list is compared, so
// selecting and clearing with false must post nothing either.
TEST_F(PageViewTest, SelectionNoticesNameTheViewOrTheLastSelectedElement)
{
    CElemeBaseAttrModel* a = Box(L"a", 0, 0);
    CElemeBaseAttrModel* b = Box(L"b", 100, 0);
    HubLog hub;
    view_.NotifySelection(1);
    Select({a, b});
    view_.NotifySelection(2);
    view_.GetSelection().Clear(false);
    view_.NotifySelection(2);  // nothing selected: nothing to show
    const std::vector<std::pair<HubAction, void*>> expected = {{HubAction::SetPage, &view_}, {HubAction::SetElement, b}};
    EXPECT_EQ(hub.notices, expected);
}

TEST_F(PageViewTest, HideAndLockToggleTheLastSelectedElementOnly)
{
    // The pointer to member lets one body check both toggles: hiding works on visible and records
    // code 14, locking works on locked and records code 13.
    struct Case {
        bool hide;
        int code;
        std::int32_t CElemeBaseAttrModel::*flag;
    };
    for (const Case& c : {Case{true, 14, &CElemeBaseAttrModel::visible}, Case{false, 13, &CElemeBaseAttrModel::locked}}) {
        SCOPED_TRACE(c.code);
        // The title is set again on each pass, since the toggle before left it as "page*". The
        // star checked below must come from this pass.
        view_.SetTitle(L"page");
        CElemeBaseAttrModel* first = Box(L"first", 0, 0);
        CElemeBaseAttrModel* last = Box(L"last", 100, 0);
        // Read from last but also compared with first, which works because both boxes are new and
        // start with the same flag value.
        const std::int32_t before = last->*c.flag;
        Select({first, last});
        HubLog hub;

        view_.ToggleHideLock(c.hide, true);
        EXPECT_NE(last->*c.flag, before);
        EXPECT_EQ(first->*c.flag, before);
        EXPECT_FALSE(view_.GetSelection().HasSelection());
        EXPECT_EQ(view_.GetTitle(), L"page*");
        ASSERT_EQ(view_.GetHistory().GetCount(), 1);
        auto* action = dynamic_cast<CActionHideLock*>(view_.GetHistory().GetAction(0));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetCode(), c.code);
        ASSERT_FALSE(hub.notices.empty());
        // Only the first notice is pinned down. It must name the toggled element; others may
        // follow it.
        EXPECT_EQ(hub.notices.front(), std::make_pair(HubAction::UpdateNodeState, static_cast<void*>(last)));

        // Undo and redo must move the flag of last alone. Checking first each time shows that the
        // action did not record the whole selection.
        view_.GetHistory().Undo();
        EXPECT_EQ(last->*c.flag, before);
        EXPECT_EQ(first->*c.flag, before);
        view_.GetHistory().Redo();
        EXPECT_NE(last->*c.flag, before);
        EXPECT_EQ(first->*c.flag, before);
        // Empties the history so that the next pass again finds exactly one action in it.
        view_.GetHistory().Clear();
    }
}

// The page has a box, but it is not selected, so the toggle must neither record an action nor mark
// the page as modified.
TEST_F(PageViewTest, NothingSelectedNothingToggled)
{
    Box(L"a", 0, 0);
    view_.ToggleHideLock(true, false);
    EXPECT_EQ(view_.GetHistory().GetCount(), 0);
    EXPECT_FALSE(view_.IsModified());
}

// Follows one id through the page: a gets the first id, is renamed to number 07 and gives it up,
// and b then receives 07 instead of a fresh 01. The refused attempt in between must leave b
// untouched and ask nothing more than the one message.
TEST_F(PageViewTest, OneContainerPerPageWithARememberedId)
{
    tavrotest::ScriptedPrompts prompts;
    CElemeBaseAttrModel* a = Box(L"a", 0, 0);
    CElemeBaseAttrModel* parent = Box(L"p", 100, 0, 200, 200);
    CElemeBaseAttrModel* b = Box(L"b", 110, 10, 60, 40, parent);

    ASSERT_TRUE(view_.SetContainer(*a, true));
    EXPECT_EQ(a->htmlId, L"_container01_");
    EXPECT_EQ(a->masterContainer, 1);
    EXPECT_TRUE(view_.IsModified());

    // A nested element finds the container too; nothing changes.
    EXPECT_FALSE(view_.SetContainer(*b, true));
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"母版页面中只能拥有一个容器元素！"});
    EXPECT_EQ(b->masterContainer, 0);
    EXPECT_TRUE(b->htmlId.empty());

    a->htmlId = L"_container07_";
    ASSERT_TRUE(view_.SetContainer(*a, false));
    EXPECT_TRUE(a->htmlId.empty());
    EXPECT_EQ(a->masterContainer, 0);
    ASSERT_TRUE(view_.SetContainer(*b, true));
    EXPECT_EQ(b->htmlId, L"_container07_");

    b->htmlId = L"_container07_x";  // no whole match: the id stays
    ASSERT_TRUE(view_.SetContainer(*b, false));
    EXPECT_EQ(b->htmlId, L"_container07_x");
    // The remembered id still comes from a's release. Releasing b with an id that does not match
    // the pattern neither clears b's id nor replaces what is remembered.
    EXPECT_EQ(view_.rememberedContainerId, L"_container07_");
    // Four changes were accepted: a set, a released, b set, b released. The refused one on b left
    // no action.
    EXPECT_EQ(view_.GetHistory().GetCount(), 4);
    EXPECT_EQ(prompts.Texts().size(), 1u);
}

// The two templates differ only after the 32 characters of the prefix, so both are filed under it
// in the order they were registered. The plain element goes through the same call but adds no key.
TEST_F(PageViewTest, InstancesSharingAnIdPrefixShareAKey)
{
    const std::wstring prefix = L"0123456789abcdef0123456789abcdef";
    CElemeBaseAttrModel* one = Box(prefix + L"_1", 0, 0);
    CElemeBaseAttrModel* two = Box(prefix + L"_2", 100, 0);
    CElemeBaseAttrModel* plain = Box(L"plain", 200, 0);
    one->kind = two->kind = ElemeKind::Template;
    for (CElemeBaseAttrModel* element : {one, two, plain})
        view_.RegisterTemplateInstance(element);
    ASSERT_EQ(view_.GetTemplateInstances().size(), 1u);
    EXPECT_EQ(view_.GetTemplateInstances().at(prefix), (CElementList{one, two}));

    view_.UnregisterTemplateInstance(one);
    EXPECT_EQ(view_.GetTemplateInstances().at(prefix), CElementList{two});
    // Removing the last instance must remove the key too, not leave an empty list behind.
    view_.UnregisterTemplateInstance(two);
    EXPECT_TRUE(view_.GetTemplateInstances().empty());
}

// A row stays as long as one of its members still exists on the page: r1 has "kept", r2 names only
// a missing element and r3 names none, so one row of three is left.
TEST_F(PageViewTest, RowsWithoutElementsAreDropped)
{
    CElemeBaseAttrModel* kept = Box(L"kept", 0, 0);
    CRowTable& rows = view_.GetDocument().GetRows();
    CRowIdEntry held;
    held.members = {{L"kept", {}}, {L"gone", {}}};
    CRowIdEntry orphan;
    orphan.members = {{L"gone", {}}};
    rows.InsertRow(L"r1", held);
    rows.InsertRow(L"r2", orphan);
    rows.InsertRow(L"r3", CRowIdEntry());
    view_.DropEmptyRows();
    EXPECT_NE(rows.FindRow(L"r1"), nullptr);
    EXPECT_EQ(rows.Size(), 1u);

    // The last member leaving a row removes it.
    kept->rowId = L"r1";
    // Takes the missing element's name out so that "kept" is the row's sole member and its removal
    // is what empties the row.
    rows.FindRow(L"r1")->members.erase(L"gone");
    rows.RemoveRowMember(*kept);
    EXPECT_EQ(rows.Size(), 0u);
}

// Only the parent is in the view's list, so a count of 2 shows that the child is freed through it.
// The counter is declared outside the inner scope because it is written while the view is being
// destroyed.
TEST(PageViewLifetime, AViewFreesTheElementsItHolds)
{
    int freed = 0;
    {
        CPageView view;
        auto* parent = new CElemeBaseAttrModel();
        parent->SetDrawObject(std::make_unique<CountedDraw>(&freed));
        auto* child = new CElemeBaseAttrModel();
        child->SetDrawObject(std::make_unique<CountedDraw>(&freed));
        child->AttachAsChild(parent);
        view.GetElements().push_back(parent);
    }
    EXPECT_EQ(freed, 2);
}

// Only the picture is selected, yet the data binding of its child must be queued as well, since
// deletion covers the whole subtree. Image changes and data source changes wait in separate queues
// until the project takes them.
TEST_F(PageViewTest, DeleteAndItsUndoQueueTheTreesProjectData)
{
    CElemeBaseAttrModel* picture = Box(L"pic", 0, 0, 100, 100);
    picture->imageAttr = std::make_unique<CImageAttr>();
    picture->imageAttr->imageId = L"img1";
    CElemeBaseAttrModel* listed = Box(L"list", 10, 10, 20, 20, picture);
    listed->dataBinding = std::make_unique<CDataSourceBinding>();
    listed->dataBinding->guid = L"g1";
    CPageDocument& document = view_.GetDocument();

    Select({picture});
    CIntRect rect;
    view_.DeleteSelection(rect, true);
    ASSERT_EQ(document.GetPendingChanges().size(), 1u);
    EXPECT_EQ(document.GetPendingChanges()[0].operation, CPageDocument::kRemove);
    ASSERT_EQ(document.GetPendingDataSourceChanges().size(), 1u);
    EXPECT_EQ(document.GetPendingDataSourceChanges()[0].name, L"list");

    // Undo appends a put behind the remove instead of cancelling it, so the queue must be applied
    // in order for the picture to survive.
    view_.GetHistory().Undo();
    ASSERT_EQ(document.GetPendingChanges().size(), 2u);
    EXPECT_EQ(document.GetPendingChanges()[1].operation, CPageDocument::kPut);
    EXPECT_EQ(document.GetPendingDataSourceChanges()[1].operation, CPageDocument::kPut);

    CProjectModel project;
    project.GetImages()[L"other"] = CImageAttr();
    // The remove of img1 finds nothing in this fresh project, then the put adds it. Together with
    // "other" that makes two images. Flushing also empties the queues, so a second flush would not
    // repeat the changes.
    project.FlushPendingChanges(document);
    project.FlushPendingDataSourceChanges(document);
    EXPECT_EQ(document.projectChanged, 1);
    EXPECT_EQ(project.GetImages().size(), 2u);
    EXPECT_EQ(project.GetImages().count(L"img1"), 1u);
    EXPECT_EQ(project.dataLists.at(L"list").guid, L"g1");
    EXPECT_TRUE(document.GetPendingChanges().empty());
    EXPECT_TRUE(document.GetPendingDataSourceChanges().empty());
}

TEST(PageDocumentPending, FlushesChangeOnlyWhatIsQueued)
{
    CPageDocument document;
    CProjectModel project;
    project.GetImages()[L"kept"] = CImageAttr();
    project.FlushPendingChanges(document);
    project.FlushPendingDataSourceChanges(document);
    EXPECT_EQ(document.projectChanged, 0);  // the project file is not rewritten

    CImageAttr absent;
    absent.imageId = L"absent";
    // Removing an id the project does not have must leave its other images alone.
    document.AddPendingChange(CPageDocument::kRemove, absent);
    project.FlushPendingChanges(document);
    EXPECT_EQ(project.GetImages().size(), 1u);
    EXPECT_EQ(project.GetImages().count(L"kept"), 1u);
}

// Undo of a picture-bearing style brings the pictures of the restored
// style back at once, through the page's image cache.
class StylePictureUndoTest : public PageViewTest {
protected:
    static constexpr std::uint32_t kRed = 0xFFFF0000u;
    static constexpr std::uint32_t kBlue = 0xFF0000FFu;

    // Writes two plain pictures below the project's HTML folder, which is where the relative paths
    // used by the tests, such as img/red.png, are looked up. The project folder must be set before
    // a picture is asked for.
    void SetUp() override
    {
        project_.folder = os::FromUtf8(dir_.Path().string());
        std::filesystem::create_directories(dir_.Path() / "HTML" / "img");
        for (const auto& [name, colour] : {std::pair{"red.png", kRed}, std::pair{"blue.png", kBlue}}) {
            gfx::Bitmap picture(30, 20, gfx::PixelFormat::Argb32);
            picture.Fill(colour);
            ASSERT_TRUE(gfx::ImageFile::Save(picture, dir_.Path() / "HTML" / "img" / name, "image/png"));
        }
        view_.SetImageCache(std::make_unique<CImageCache>(&draw_, &project_));
        element_ = Box(L"0123456789abcdef0123456789abcdef", 0, 0, 60, 40);
    }

    CImageCache& Cache() { return *view_.GetPictures(); }

    // Reads the middle of a 60 by 40 picture, the size of the element. A missing holder or image
    // gives 0, which equals neither test colour, so a lost picture fails the comparison instead of
    // crashing.
    static std::uint32_t Centre(const std::shared_ptr<CD2DImageHolder>& holder)
    {
        return holder && holder->gdiImage ? holder->gdiImage->GetPixel(30, 20) : 0u;
    }

    // The hue of a blurred shadow's edge: red or blue, whatever its alpha.
    static std::uint32_t ShadowHue(const std::shared_ptr<CD2DImageHolder>& holder)
    {
        if (!holder || !holder->gdiImage)
            return 0u;
        // Samples near the left edge at half height and compares the red and blue channels instead
        // of the exact value, because blur changes the alpha. Equal channels count as blue.
        const std::uint32_t pixel = holder->gdiImage->GetPixel(2, 20);
        return ((pixel >> 16) & 0xFF) > (pixel & 0xFF) ? kRed : kBlue;
    }

    tavrotest::TempDir dir_;
    GDIDraw draw_;
    CProjectModel project_;
    CElemeBaseAttrModel* element_ = nullptr;
};

TEST_F(StylePictureUndoTest, BackgroundUndoComposesTheRestoredPicture)
{
    CStyleTable* style = element_->GetStyleTable(true);
    style->backgroundImage = L"img/red.png";
    Cache().GetBackgroundImage(style, 60, 40);
    // The action has to be added while red is still set, since that is the state Undo returns to.
    // The change to blue comes after it.
    view_.GetHistory().AddBackground(element_);
    style->backgroundImage = L"img/blue.png";
    Cache().GetBackgroundImage(style, 60, 40);
    ASSERT_EQ(Centre(style->backgroundHolder), kBlue);

    view_.GetHistory().Undo();
    // The style table is asked for again instead of using the earlier pointer, so the check holds
    // even if undo puts another table in its place.
    EXPECT_EQ(Centre(element_->GetStyleTable(false)->backgroundHolder), kRed);
    view_.GetHistory().Redo();
    EXPECT_EQ(Centre(element_->GetStyleTable(false)->backgroundHolder), kBlue);
}

// The test never renders the red shadow itself, so red after Undo can only come from a rendering
// made for the restored style.
TEST_F(StylePictureUndoTest, ShadowUndoRendersTheRestoredShadow)
{
    CStyleTable* style = element_->GetStyleTable(true);
    style->shadow = std::make_unique<CShadowStyle>();
    style->shadow->blur = ParseUnitValue(L"4px");
    style->shadow->color = CColorRGBA::FromRGBA(255, 0, 0, 255);
    view_.GetHistory().AddShadow(element_);
    style->shadow->color = CColorRGBA::FromRGBA(0, 0, 255, 255);
    element_->shadowImageHolder = Cache().RenderShadowImage(element_, true, true);
    ASSERT_EQ(ShadowHue(element_->shadowImageHolder), kBlue);

    view_.GetHistory().Undo();
    EXPECT_EQ(ShadowHue(element_->shadowImageHolder), kRed);
    // The draw object must share the element's new holder, or it would go on holding the shadow
    // from before the undo.
    EXPECT_EQ(CPageDraw::Of(*element_)->shadowImage, element_->shadowImageHolder);
    view_.GetHistory().Redo();
    EXPECT_EQ(ShadowHue(element_->shadowImageHolder), kBlue);
}

TEST_F(StylePictureUndoTest, ImageUndoLoadsTheRestoredPicture)
{
    element_->imageAttr = std::make_unique<CImageAttr>();
    element_->imageAttr->imageId = L"photo";
    element_->imageAttr->path = L"img/red.png";
    view_.GetHistory().AddImage(element_);
    element_->imageAttr->path = L"img/blue.png";
    element_->imageHolder = Cache().LoadElementImage(element_);
    ASSERT_EQ(Centre(element_->imageHolder), kBlue);

    view_.GetHistory().Undo();
    EXPECT_EQ(Centre(element_->imageHolder), kRed);
    // Both paths use the id "photo", so the cache entry for that id must be replaced as well.
    // Otherwise a later lookup would return the blue picture.
    EXPECT_EQ(Cache().GetImage(L"photo"), element_->imageHolder);
    view_.GetHistory().Redo();
    EXPECT_EQ(Centre(element_->imageHolder), kBlue);
}

}

namespace page_view_test {

// The point of the drop, 80 to 90, lies in all four boxes. Upper was added after lower and so
// wins, and inside it the search goes down to worded, which refuses children, leaving inner as the
// deepest box that accepts.
TEST_F(PageViewTest, InsertionPrefersTheTopmostThenTheDeepestContainer)
{
    CElemeBaseAttrModel* lower = Box(L"lower", 0, 0, 300, 300);
    CElemeBaseAttrModel* upper = Box(L"upper", 50, 50, 200, 200);
    CElemeBaseAttrModel* inner = Box(L"inner", 60, 60, 100, 100, upper);
    CElemeBaseAttrModel* worded = Box(L"worded", 70, 70, 50, 50, inner);
    worded->SetText(L"text");  // text refuses children
    for (CElemeBaseAttrModel* element : {lower, upper, inner, worded})
        element->SetLocalRect(0, 0, element->GetWidth(), element->GetHeight());

    // Made by hand, not with Box, because it must not belong to the tree yet. Once inserted, it is
    // freed with its new parent.
    auto* dropped = new CElemeBaseAttrModel();
    dropped->elementId = L"dropped";
    dropped->SetRect(80, 80, 90, 90);
    ASSERT_TRUE(view_.InsertIntoContainer(*dropped, false));
    ASSERT_NE(dropped->parent, nullptr);
    EXPECT_EQ(dropped->parent, inner) << os::ToUtf8(dropped->parent->elementId);

    auto* outside = new CElemeBaseAttrModel();
    outside->elementId = L"outside";
    // Upper spans 50 to 250 both ways, so this rectangle lies to its right and above its top edge.
    // Only lower covers it.
    outside->SetRect(260, 10, 270, 20);
    ASSERT_TRUE(view_.InsertIntoContainer(*outside, false));
    EXPECT_EQ(outside->parent, lower);

    // This one can be a local because no box reaches 900, 900 and so nothing takes ownership of
    // it.
    CElemeBaseAttrModel nowhere;
    nowhere.SetRect(900, 900, 910, 910);
    EXPECT_FALSE(view_.InsertIntoContainer(nowhere, false));
}

// A browser ends a button where another starts: a button, or a box holding
// one, put over a button or over a box inside it stays beside the button.
TEST_F(PageViewTest, AButtonGoesBesideAButtonNotIntoIt)
{
    CElemeBaseAttrModel* page = Box(L"page", 0, 0, 400, 300);
    CElemeBaseAttrModel* button = Box(L"button", 50, 50, 200, 150, page);
    button->kind = ElemeKind::Button;
    CElemeBaseAttrModel* inside = Box(L"inside", 60, 60, 100, 100, button);
    for (CElemeBaseAttrModel* element : {page, button, inside})
        element->SetLocalRect(0, 0, element->GetWidth(), element->GetHeight());

    // The x value picks the target. At 200 the new element lies in the button (50 to 250) but past
    // the inner box, which ends at 160; at 80 it lies in the inner box too.
    struct Case {
        const char* name;
        int kind;
        bool holdsButton;
        int x;
        CElemeBaseAttrModel* parent;
    };
    const Case cases[] = {
        {"a button over the button", ElemeKind::Button, false, 200, page},
        {"a button over a box in the button", ElemeKind::Button, false, 80, page},
        {"a box holding a button over the button", ElemeKind::Div, true, 200, page},
        {"a box over a box in the button", ElemeKind::Div, false, 80, inside},
        {"a box over the button", ElemeKind::Div, false, 200, button},
    };
    for (const Case& c : cases) {
        auto* put = new CElemeBaseAttrModel();
        put->kind = c.kind;
        put->SetRect(c.x, 80, c.x + 10, 90);
        // The put element is itself a plain box here, so its kind alone would let it into the
        // button. The third and fifth cases differ only in this child, and end in the page and in
        // the button.
        if (c.holdsButton) {
            auto* held = new CElemeBaseAttrModel();
            held->kind = ElemeKind::Button;
            held->AttachAsChild(put);
        }
        ASSERT_TRUE(view_.InsertIntoContainer(*put, false)) << c.name;
        EXPECT_EQ(put->parent, c.parent) << c.name;
    }
}

}

namespace page_view_test {

TEST(ElementView, AnElementPostsToTheViewThatDrewItNotToTheActiveOne)
{
    CPageView drawing;
    CPageView active;
    TheApp().SetActiveView(&active);
    auto* element = new CElemeBaseAttrModel();
    element->SetRect(0, 0, 50, 20);
    drawing.GetElements().push_back(element);
    // Asking this view for the draw object is what ties the element to it, although another view
    // is the active one.
    drawing.GetDrawObject(*element);
    EXPECT_EQ(element->GetPageView(), &drawing);

    auto move = std::make_unique<CTChangeInfo>();
    move->positionDelta = std::make_unique<CIntPair>(5, 0);
    element->MoveBy(5, 0, std::move(move));
    EXPECT_EQ(drawing.GetQueue().PendingCount(), 1u);
    EXPECT_EQ(active.GetQueue().PendingCount(), 0u);

    // An element that no view has drawn falls back to the active view.
    CElemeBaseAttrModel undrawn;
    EXPECT_EQ(undrawn.GetPageView(), &active);
    // Takes the local view out of the app before it is destroyed, so that later tests do not meet
    // a dangling active view.
    TheApp().RemoveView(&active);
}

}
