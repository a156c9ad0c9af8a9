// A page shown in its master page: clones of the master as fixed decoration,
// the page's content holders in the places of the master's containers,
// parking of holders whose container went away, and the page font taken
// from the master.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CMasterPageContent.h"
#include "model/CPageData.h"
#include "model/CUnitValue.h"
#include "model/helpers/ElementList.h"

#include <gtest/gtest.h>

#include <memory>

namespace master_page_content_test {

// Attaches a small master and some content holders to a page view, then checks the element tree
// that results. The fixture keeps the master in its own list, and a holder belongs to the
// container whose htmlId equals the holder's text4. AttachMasterPage brings in the record, the
// master and the holders; Rebuild then puts the holders into the cloned tree, and AttachAndRebuild
// does this again after the master has changed. The last test goes through a work view, which also
// takes over the master's font and key.
CUnitValue Unit(std::int32_t unit, float pixels = 100.0f)
{
    CUnitValue length;
    length.value = pixels;
    length.pixel = pixels;
    length.intPart = int(pixels);
    length.unit = unit;
    return length;
}

// Attaches the new element to the parent if there is one and ignores the list; without a parent
// the list must not be null. Elements are appended, so the order of the calls is the order on the
// page.
CElemeBaseAttrModel* Element(const std::wstring& id, CElemeBaseAttrModel* parent, CElementList* list)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = id;
    element->width = Unit(UnitCode::Px);
    element->height = Unit(UnitCode::Px);
    element->SetRect(0, 0, 100, 40);
    if (parent)
        element->AttachAsChild(parent);
    else
        list->push_back(element);
    return element;
}

class MasterPageContentTest : public testing::Test {
protected:
    // Master: header, frame { slot (the container) }, footer.
    MasterPageContentTest()
    {
        record_->font = std::make_unique<CFontStyle>();
        record_->font->family = L"Serif";
        record_->font->size = 20;
        Element(L"header", nullptr, &master_);
        CElemeBaseAttrModel* frame = Element(L"frame", nullptr, &master_);
        slot_ = Element(L"slot", frame, nullptr);
        // Both settings matter: the flag makes the box a container, and its htmlId is the name by
        // which a holder finds it.
        slot_->masterContainer = 1;
        slot_->htmlId = L"main";
        Element(L"footer", nullptr, &master_);
    }
    // The page shows clones, so the master's own elements still belong to the fixture and are
    // freed here.
    ~MasterPageContentTest() override { DeleteElementList(&master_, false); }

    CMasterPageContent& content() { return view_.GetDocument().GetMasterPageContent(); }
    CElementList& page() { return view_.GetElements(); }

    // The page file's content: one holder of the container "main" with text in it.
    void Load(CElementList holders = {})
    {
        // An empty list stands for the default holder, so a test cannot use Load to attach a page
        // without holders.
        if (holders.empty()) {
            CElemeBaseAttrModel* holder = Element(L"slot", nullptr, &holders);
            holder->text4 = L"main";
            Element(L"text", holder, nullptr);
        }
        view_.GetDocument().AttachMasterPage(record_, master_, &holders);
    }

    CElemeBaseAttrModel* PageElement(int index)
    {
        // The index must be below the page's size, as nothing stops the iterator at the end. With
        // the fixture's master, 0 is the header, 1 the frame and 2 the footer.
        auto it = page().begin();
        std::advance(it, index);
        return *it;
    }

    CPageView view_;
    std::shared_ptr<CPageData> record_ = std::make_shared<CPageData>();
    CElementList master_;
    CElemeBaseAttrModel* slot_ = nullptr;
};

TEST_F(MasterPageContentTest, HoldersStandInTheContainersAndTheClonesAreFixedDecoration)
{
    Load();
    // The header, frame and footer clones are there right after attaching, before Rebuild. The
    // slot is not counted, since it is inside the frame.
    ASSERT_EQ(page().size(), 3u);
    content().Rebuild();

    CElemeBaseAttrModel* frame = PageElement(1);
    // A single child means that the holder took the place of the slot's clone and does not stand
    // beside it.
    ASSERT_EQ(frame->children.size(), 1u);
    CElemeBaseAttrModel* holder = frame->children.front();
    EXPECT_EQ(holder, content().GetHolders().front());
    EXPECT_EQ(holder->parent, frame);
    EXPECT_EQ(holder->parentId, L"frame");
    EXPECT_EQ(holder->text4, L"main");
    // The holder is page content and not a master copy, yet it cannot be moved and carries the
    // container flag of the slot it fills.
    EXPECT_EQ(holder->masterCopy, 0);
    EXPECT_EQ(holder->movable, 0);
    EXPECT_EQ(holder->masterContainer, 1);
    ASSERT_EQ(holder->children.size(), 1u);
    EXPECT_EQ(holder->children.front()->elementId, L"text");
    for (CElemeBaseAttrModel* clone : page()) {
        EXPECT_EQ(clone->masterCopy, 1) << clone->elementId;
        EXPECT_NE(clone, master_.front());
    }
    // The master itself is untouched.
    EXPECT_EQ(master_.front()->masterCopy, 0);
    // The holder went into the cloned frame; the master's own frame still has its slot.
    EXPECT_EQ(slot_->parent->children.front(), slot_);
    EXPECT_EQ(content().GetFont().family, L"Serif");
    // A second rebuild without a new master changes nothing.
    content().Rebuild();
    EXPECT_EQ(content().GetHolderCount(), 1);
    EXPECT_EQ(frame->children.front(), holder);
}

TEST_F(MasterPageContentTest, ClonesAreNeitherSelectedNorMovedAndHoldersAreNotMoved)
{
    Load();
    content().Rebuild();
    CElemeBaseAttrModel* header = PageElement(0);
    CElemeBaseAttrModel* holder = content().GetHolders().front();
    for (CElemeBaseAttrModel* element : {header, holder}) {
        // No frame is painted in this test, so the header and the holder are given draw objects
        // and bounds by hand.
        auto draw = std::make_unique<CPageDraw>();
        draw->SetBounds(0, 0, 100, 40);
        element->SetDrawObject(std::move(draw));
    }
    CPageSelection& selection = view_.GetSelection();
    selection.Add(header, false);
    EXPECT_EQ(selection.GetCount(), 0);
    // The band takes the holder inside the cloned frame, no clone.
    selection.SelectInRect(page(), {-10, -10, 500, 500});
    // The band also encloses the header at (0, 0) to (100, 40), so a count of 1 shows that the
    // clone was passed over.
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetLast(), holder);

    ASSERT_EQ(selection.GetCount(), 1);
    selection.MoveBy(15, 5);
    CIntRect out;
    // Being selected does not make the holder movable: after a move by (15, 5) the drag reports no
    // change and x is still 0.
    EXPECT_FALSE(selection.EndDrag(out, false));
    EXPECT_EQ(holder->GetDrawObject()->x, 0.0f);
    selection.Clear(false);
}

TEST_F(MasterPageContentTest, AContainerIdChangeParksTheHolderAndChangingBackRestoresIt)
{
    Load();
    content().Rebuild();
    CElemeBaseAttrModel* original = content().GetHolders().front();

    slot_->htmlId = L"side";
    // Editing the master's slot does not reach the page by itself; attaching again does. The frame
    // is looked up anew after each attach instead of being kept across it.
    content().AttachAndRebuild(record_, master_);
    ASSERT_EQ(content().GetHolderCount(), 1);
    CElemeBaseAttrModel* fresh = content().GetHolders().front();
    EXPECT_NE(fresh, original);
    // The new holder takes the container's name in text4 while its own htmlId stays empty, and it
    // starts without children.
    EXPECT_EQ(fresh->text4, L"side");
    EXPECT_TRUE(fresh->htmlId.empty());
    EXPECT_TRUE(fresh->children.empty());
    EXPECT_EQ(PageElement(1)->children.front(), fresh);
    EXPECT_TRUE(content().IsParked(L"main"));
    // A save in between keeps the parked content.
    EXPECT_EQ(content().GetSavedHolders().size(), 2u);

    slot_->htmlId = L"main";
    content().AttachAndRebuild(record_, master_);
    ASSERT_EQ(content().GetHolderCount(), 1);
    // The same object comes back with its text still inside, not a new holder of the same name. In
    // turn the "side" holder is parked, even though it is empty.
    EXPECT_EQ(content().GetHolders().front(), original);
    EXPECT_EQ(PageElement(1)->children.front(), original);
    ASSERT_EQ(original->children.size(), 1u);
    EXPECT_EQ(original->children.front()->elementId, L"text");
    EXPECT_TRUE(content().IsParked(L"side"));
    EXPECT_FALSE(content().IsParked(L"main"));
}

TEST_F(MasterPageContentTest, AMasterWithoutElementsMakesNoClonesAndKeepsTheHolders)
{
    const CElementList none;
    CElementList holders;
    Element(L"slot", nullptr, &holders)->text4 = L"main";
    // Load always passes the fixture's master, so this test attaches the empty one itself.
    view_.GetDocument().AttachMasterPage(record_, none, &holders);
    EXPECT_TRUE(page().empty());
    EXPECT_EQ(content().GetHolderCount(), 1);
    EXPECT_NE(view_.GetDocument().GetMasterPageData(), nullptr);
}

struct RelayoutCase {
    const char* name;
    std::int32_t widthUnit;
    std::int32_t heightUnit;
    bool withChild;
    std::size_t posted;
};

// The fixture already derives from testing::Test. WithParamInterface adds the parameter without a
// second Test base, which TestWithParam would bring in.
class HolderRelayout : public MasterPageContentTest, public testing::WithParamInterface<RelayoutCase> {};

TEST_P(HolderRelayout, IsPostedForItsFirstChildOnlyWhenItsSizeFollowsTheContent)
{
    const RelayoutCase& c = GetParam();
    // The units are set on the master's slot before attaching. The holder made below keeps its
    // fixed pixel size, so a posted relayout comes from the container's sizing and not from the
    // holder's original one.
    slot_->width = Unit(c.widthUnit);
    slot_->height = Unit(c.heightUnit);
    CElementList holders;
    CElemeBaseAttrModel* holder = Element(L"slot", nullptr, &holders);
    holder->text4 = L"main";
    if (c.withChild)
        Element(L"text", holder, nullptr);
    Load(std::move(holders));
    content().Rebuild();
    EXPECT_EQ(view_.GetQueue().PendingCount(), c.posted);
}

// One size that follows the content is enough, in width or in height. Without a child there is
// nothing to post the relayout for, so the first case expects 0.
INSTANTIATE_TEST_SUITE_P(Sizing, HolderRelayout,
                         testing::Values(RelayoutCase{"MinWithoutChildren", UnitCode::Min, UnitCode::Px, false, 0},
                                         RelayoutCase{"MinWithAChild", UnitCode::Min, UnitCode::Px, true, 1},
                                         RelayoutCase{"AutoHeightWithAChild", UnitCode::Px, UnitCode::Auto, true,
                                                      1},
                                         RelayoutCase{"FixedWithAChild", UnitCode::Px, UnitCode::Px, true, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MasterPageContentTest, TheCanvasTakesTheMastersFontAndKeyOnce)
{
    record_->storedText = L"Serif20";
    CGDIWorkView canvas;
    canvas.BindPageView(std::make_unique<CPageView>());
    CPageView& view = *canvas.GetPageView();
    view.GetPageData().masterPagePath = L"\\m.mqel";
    CElementList holders;
    Element(L"slot", nullptr, &holders)->text4 = L"main";
    view.GetDocument().AttachMasterPage(record_, master_, &holders);
    // Rebuild is not called in this test; attaching through the canvas already puts the holder
    // under the cloned frame, as the parent check below shows.
    canvas.AttachMasterContent();
    canvas.SyncMasterAndFont();

    EXPECT_EQ(canvas.GetPageFont().family, L"Serif");
    EXPECT_EQ(canvas.GetPageFont().size, 20);
    EXPECT_EQ(view.GetPageData().storedText, L"Serif20");
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(view.GetQueue().IsRemeasurePending());
    EXPECT_EQ(view.GetDocument().GetMasterPageContent().GetHolders().front()->parent->elementId, L"frame");

    // Clearing both flags makes a second takeover visible. The page now holds the same storedText
    // as the record, so another sync must leave them clear.
    view.modified = 0;
    view.GetQueue().SetRemeasurePending(false);
    canvas.SyncMasterAndFont();
    EXPECT_FALSE(view.IsModified());
    EXPECT_FALSE(view.GetQueue().IsRemeasurePending());
}

}
