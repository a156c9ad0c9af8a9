// A template instance shows a copy of its template: slots keep the user's
// content across template changes, the width rule holds, the hub hears of
// new versions once, and a missing or self-containing template shows a
// notice without touching the model.
#include "canvas/CPageCanvas.h"
#include "canvas/CPageTemplateDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CTEventQueue.h"
#include "model/ElemeKind.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/TemplateFields.h"
#include "platform/gfx/MemoryDC.h"
#include "shell/CHubPanel.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/FixedMetricsDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace template_draw_test {

// Colours are written as 0xAARRGGBB with full alpha. The bitmap used below has 24-bit pixels, so a
// pixel read from it has the alpha byte set before the comparison.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// Coordinates are absolute even for a child, and the offset in the parent is worked out from them:
// a box at left 110 in a parent at left 100 gets offset 10. A box made without a parent belongs to
// nobody until the caller puts it into a list.
CElemeBaseAttrModel* Box(const std::wstring& id, int left, int top, int width, int height,
    CElemeBaseAttrModel* parent = nullptr)
{
    auto* e = new CElemeBaseAttrModel();
    e->elementId = id;
    e->SetRect(left, top, left + width, top + height);
    if (parent) {
        e->offsetInParent = {float(left - parent->GetLeft()), float(top - parent->GetTop())};
        e->AttachAsChild(parent);
    }
    return e;
}

// Counts the layer pane's re-add requests (hub 34).
class LayerLog : public CHubPanel {
public:
    // The panel puts itself on the hub, so it has to exist before the first draw object is made or
    // that request goes uncounted. The destructor takes it off again, because the app would
    // otherwise keep a pointer to a dead local.
    LayerLog() { TheApp().SetHubPanel(HubPanel::Layer, this); }
    ~LayerLog() override { TheApp().SetHubPanel(HubPanel::Layer, nullptr); }
    int OnHubAction(HubAction action, void*) override
    {
        readds += action == HubAction::ReAddNode ? 1 : 0;
        return 0;
    }
    os::HWND HubWindow() const override { return nullptr; }
    int readds = 0;
};

// The fixture runs a view and its painter without a window. AddTemplate fills the project,
// Instance puts an element on the page, and asking the view for that element's draw object is what
// loads the template into it.
class TemplateInstance : public testing::Test {
protected:
    TemplateInstance()
    {
        auto project = std::make_unique<CProjectModel>();
        // The raw pointer is taken before the move because the app becomes the owner. It stays
        // good until the destructor takes the current project away.
        project_ = project.get();
        TheApp().SetCurrentProject(std::move(project));
        view_.GetPageData().width = 800;
        view_.GetPageData().height = 600;
        painter_.SetContext(&view_.GetPageData(), &pageRect_, &view_.GetElements(), &view_.GetSelection());
        painter_.SetOptions(&options_);
        painter_.SetPageView(&view_);
        painter_.SetViewSize(&viewSize_);
        painter_.SetDraw(&draw_);
        // View and painter refer to each other and each keeps its own pointer to the draw target,
        // so a test that swaps the target has to swap it in both.
        view_.SetPainter(&painter_);
        view_.SetDraw(&draw_);
    }
    ~TemplateInstance() override
    {
        // The history goes first, while the elements it may refer to are still alive. The list is
        // emptied after the deletes so the view is not left with dangling pointers, and the
        // project with its templates goes last.
        view_.GetHistory().Clear();
        for (CElemeBaseAttrModel* e : view_.GetElements())
            delete e;
        view_.GetElements().clear();
        TheApp().SetCurrentProject(nullptr);
    }

    // A template whose root (200 x 100) holds the given containers, each
    // 50 x 20 in a row.
    CTemplateRecord& AddTemplate(const std::wstring& name, const std::vector<std::wstring>& containers,
        int rootWidth = 200, int version = 1)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = name;
        record->pageData = std::make_shared<CPageData>();
        record->pageData->contentVersion = version;
        FillTemplate(*record, containers, rootWidth);
        // The record lives on the heap, so this reference survives the move of the pointer. Tests
        // edit the template through it later; after the same name is added again, use the newer
        // reference.
        CTemplateRecord& stored = *record;
        project_->SetTemplate(name, std::move(record));
        return stored;
    }
    static void FillTemplate(CTemplateRecord& record, const std::vector<std::wstring>& containers, int rootWidth)
    {
        // The containers start at left 10 and step by 60, so three of them lie at 10, 70 and 130
        // and end at 180, inside the default root width of 200.
        CElemeBaseAttrModel* root = Box(L"root", 0, 0, rootWidth, 100);
        root->widthResizable = false;
        root->heightResizable = false;
        int left = 10;
        for (const std::wstring& id : containers) {
            // This mark is what turns a box of the template into a slot of the instance.
            Box(id, left, 10, 50, 20, root)->masterContainer = 1;
            left += 60;
        }
        record.elements.push_back(root);
    }

    CElemeBaseAttrModel* Instance(const std::wstring& name, int width = 300)
    {
        // The id takes the current list size, giving inst0, inst1 and so on, which stays unique
        // while nothing is removed from the page. The default width of 300 differs from the
        // default root width of 200 on purpose: loading then has a width to change.
        CElemeBaseAttrModel* e = Box(L"inst" + std::to_wstring(view_.GetElements().size()), 100, 100, width, 100);
        e->kind = ElemeKind::Template;
        TemplateNameOf(*e) = name;
        view_.GetElements().push_back(e);
        return e;
    }
    static CPageTemplateDraw& DrawOf(CElemeBaseAttrModel* e)
    {
        // The cast result is dereferenced unchecked, so the draw object must have been made
        // through the view first.
        return *dynamic_cast<CPageTemplateDraw*>(e->GetDrawObject());
    }
    static std::vector<std::wstring> SlotIds(CElemeBaseAttrModel* e)
    {
        std::vector<std::wstring> ids;
        for (CElemeBaseAttrModel* slot : e->instanceContent)
            ids.push_back(slot->elementId);
        return ids;
    }

    CProjectModel* project_ = nullptr;
    tavrotest::FixedMetricsDraw draw_;
    CPageView view_;
    CPageCanvas painter_;
    CConfigColors options_;
    CIntRect pageRect_{0, 0, 800, 600};
    CViewSize viewSize_{800, 600};
};

TEST_F(TemplateInstance, ContainersBecomeSlotsHoldingTheUsersContent)
{
    AddTemplate(L"card", {L"s1", L"s2"});
    CElemeBaseAttrModel* e = Instance(L"card");
    view_.GetDrawObject(*e);
    ASSERT_EQ(SlotIds(e), (std::vector<std::wstring>{L"s1", L"s2"}));
    CElemeBaseAttrModel* slot = e->instanceContent.front();
    EXPECT_EQ(slot->parent, e);
    // The container lies at 10 in the template and the instance at 100 on the page.
    EXPECT_EQ(slot->GetLeft(), 110);  // placed inside the instance
    EXPECT_EQ(slot->masterCopy, 0);
    // Two children for two containers: the slots hang directly on the instance, with no element
    // for the template's root between them.
    EXPECT_EQ(e->children.size(), 2u);
}

TEST_F(TemplateInstance, ReloadKeepsSlotContentByIdInOrderAndDropsRenamedSlots)
{
    // The counts stand in the order of the expected slots. In the third case s0 comes before any
    // handled slot and so goes to the end; in the fourth, s1 has been handled, so s0 lands right
    // behind it. In the second, s2 goes with its content and s9 starts empty.
    struct Case {
        std::vector<std::wstring> newContainers;
        std::vector<std::wstring> slots;
        std::vector<std::size_t> childCounts;
    };
    const Case cases[] = {
        {{L"s1", L"s2"}, {L"s1", L"s2"}, {1, 1}},
        {{L"s1", L"s9"}, {L"s1", L"s9"}, {1, 0}},
        // A new slot joins after the last one handled, at the end before any.
        {{L"s0", L"s1", L"s2"}, {L"s1", L"s2", L"s0"}, {1, 1, 0}},
        {{L"s1", L"s0", L"s2"}, {L"s1", L"s0", L"s2"}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots.size());
        CTemplateRecord& record = AddTemplate(L"card", {L"s1", L"s2"});
        CElemeBaseAttrModel* e = Instance(L"card");
        view_.GetDrawObject(*e);
        // One marked child per slot shows afterwards whose content was kept.
        for (CElemeBaseAttrModel* slot : e->instanceContent)
            Box(L"mine-" + slot->elementId, slot->GetLeft(), slot->GetTop(), 10, 10, slot);

        // Filling appends a root, so the old one has to go first. The new containers are new
        // objects, which leaves the id as the only link to the old slots.
        DeleteElementList(&record.elements, false);
        FillTemplate(record, c.newContainers, 200);
        DrawOf(e).ReloadContent(record.elements);
        EXPECT_EQ(SlotIds(e), c.slots);
        std::vector<std::size_t> counts;
        for (CElemeBaseAttrModel* slot : e->instanceContent)
            counts.push_back(slot->children.size());
        EXPECT_EQ(counts, c.childCounts);
        if (!e->instanceContent.empty() && c.childCounts[0] == 1) {
            EXPECT_EQ(e->instanceContent.front()->children.front()->elementId, L"mine-s1");
        }
    }
}

TEST_F(TemplateInstance, KeepOwnWidthHoldsTheInstanceWidthWhenTheRootChanges)
{
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        CTemplateRecord& record = AddTemplate(L"card", {L"s1"}, 200);
        // The flag sits on the template's root, not on the instance, and has to be set before the
        // instance loads.
        record.elements.front()->widthResizable = keep;
        CElemeBaseAttrModel* e = Instance(L"card", 300);
        view_.GetDrawObject(*e);
        EXPECT_EQ(e->GetWidth(), keep ? 300 : 200);
        record.elements.front()->SetRect(0, 0, 250, 100);
        DrawOf(e).ReloadContent(record.elements);
        EXPECT_EQ(e->GetWidth(), keep ? 300 : 250);
    }
}

TEST_F(TemplateInstance, ASizeChangeOfTheInstanceAndTheContentOfFilledSlotsAreLaidOutAgain)
{
    struct Case {
        const char* what;
        int instanceWidth;
        bool slotFilled;
        std::size_t postedOnLoad;
        std::size_t postedOnReload;
    };
    for (const Case& c : {Case{"same width, empty slot", 200, false, 0, 0},
                          Case{"root narrower than the instance", 300, false, 1, 0},
                          Case{"same width, filled slot", 200, true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        CTemplateRecord& record = AddTemplate(L"card", {L"s1"}, 200);
        CElemeBaseAttrModel* e = Instance(L"card", c.instanceWidth);
        CTEventQueue& queue = view_.GetQueue();
        // The cases share one view and nothing empties its queue between them, so only differences
        // count. In the second case loading shrinks the instance from 300 to 200 and posts once;
        // the reload finds 200 already and posts nothing.
        std::size_t before = queue.PendingCount();
        view_.GetDrawObject(*e);
        EXPECT_EQ(queue.PendingCount() - before, c.postedOnLoad);
        if (c.slotFilled) {
            CElemeBaseAttrModel* slot = e->instanceContent.front();
            Box(L"mine", slot->GetLeft(), slot->GetTop(), 10, 10, slot);
        }
        before = queue.PendingCount();
        DrawOf(e).ReloadContent(record.elements);
        EXPECT_EQ(queue.PendingCount() - before, c.postedOnReload);
    }
}

TEST_F(TemplateInstance, TheHubHearsOfANewVersionOnce)
{
    LayerLog hub;
    CTemplateRecord& record = AddTemplate(L"card", {}, 200, 3);
    CElemeBaseAttrModel* first = Instance(L"card");
    view_.GetDrawObject(*first);
    EXPECT_EQ(hub.readds, 1);
    // The version seen is kept with the element, not with its draw object, so it outlives the
    // reset below.
    EXPECT_EQ(SeenTemplateVersion(*first), 3);
    // Dropping the draw object makes the next request load the template afresh.
    first->SetDrawObject(nullptr);
    view_.GetDrawObject(*first);  // same version again: silent
    EXPECT_EQ(hub.readds, 1);
    record.pageData->contentVersion = 4;
    first->SetDrawObject(nullptr);
    view_.GetDrawObject(*first);
    EXPECT_EQ(hub.readds, 2);
}

TEST_F(TemplateInstance, AMissingTemplateShowsTheNoticeAndLeavesTheModelAlone)
{
    gfx::Bitmap bitmap(800, 600, gfx::PixelFormat::Rgb24);
    bitmap.Fill(kWhite);
    gfx::MemoryDC dc;
    dc.SelectBitmap(&bitmap);
    GDIDraw gdi;
    gdi.SetDC(&dc);
    gdi.BeginScene();
    // The check reads real pixels, so both holders of the draw target switch to the bitmap.
    painter_.SetDraw(&gdi);
    view_.SetDraw(&gdi);

    CElemeBaseAttrModel* e = Instance(L"gone");
    e->text = L"own";
    e->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    view_.GetDrawObject(*e);
    ASSERT_TRUE(DrawOf(e).IsMissing());
    CFontStyle pageFont;
    pageFont.size = 12;
    painter_.Paint(&pageFont);
    // Shown without its style: no red background.
    EXPECT_EQ(bitmap.GetPixel(110, 190) | 0xFF000000u, kWhite);
    // Syncing back must not carry the notice or the dropped style into the element, or a save
    // would lose the user's own values.
    e->SyncFromDrawObject();
    EXPECT_EQ(e->text, L"own");
    ASSERT_NE(e->GetStyleTable(), nullptr);
    EXPECT_TRUE(e->GetStyleTable()->backgroundColor.IsSet());
    // The bitmap, its context and this draw target are locals that die before the fixture, so the
    // fixture's own target is put back.
    painter_.SetDraw(&draw_);
    view_.SetDraw(&draw_);
}

TEST_F(TemplateInstance, ATemplateContainingItselfShowsTheNoticeInsteadOfRecursing)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
    };
    for (const Case& c : {Case{L"a", L"a"}, Case{L"a", L"b"}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second);
        // a holds an instance of `second`; b holds an instance of a.
        CTemplateRecord& a = AddTemplate(L"a", {});
        Box(L"inner-a", 10, 10, 50, 50, a.elements.front())->kind = ElemeKind::Template;
        // In the first case a names itself and b stays unused; in the second a names b, which
        // names a again.
        TemplateNameOf(*a.elements.front()->children.front()) = c.second;
        CTemplateRecord& b = AddTemplate(L"b", {});
        Box(L"inner-b", 10, 10, 50, 50, b.elements.front())->kind = ElemeKind::Template;
        TemplateNameOf(*b.elements.front()->children.front()) = L"a";

        CElemeBaseAttrModel* e = Instance(L"a");
        CFontStyle pageFont;
        pageFont.size = 12;
        view_.GetDrawObject(*e);
        // Only the outer draw object is asked for by hand. Painting has to make those of the
        // nested instances, which the walk below relies on.
        painter_.Paint(&pageFont);
        painter_.Paint(&pageFont);
        // Walk down the instances until one shows the notice.
        CElemeBaseAttrModel* at = e;
        int depth = 0;
        while (at && !DrawOf(at).IsMissing()) {
            ASSERT_EQ(at->children.size(), 1u);
            at = at->children.front();
            ASSERT_NE(at->GetDrawObject(), nullptr);
            ++depth;
        }
        // For a in a, the outer instance is fine and its child shows the notice, so the depth is
        // 1. With b between them it is 2. One side is a wstring so that the text is compared and
        // not the pointers.
        EXPECT_EQ(depth, c.first == std::wstring(c.second) ? 1 : 2);
    }
}

TEST_F(TemplateInstance, PendingTemplateChangesRebuildTheListedInstances)
{
    LayerLog hub;
    CTemplateRecord& record = AddTemplate(L"card", {L"s1"});
    CElemeBaseAttrModel* e = Instance(L"card");
    view_.GetDrawObject(*e);
    // The first load may already have told the hub, so the count is taken after it.
    const int before = hub.readds;
    DeleteElementList(&record.elements, false);
    FillTemplate(record, {L"s1", L"s2"}, 200);
    view_.pendingTemplateKey = TemplateNameOf(*e);  // saving a template names it
    view_.ApplyExternalChanges();
    EXPECT_EQ(SlotIds(e), (std::vector<std::wstring>{L"s1", L"s2"}));
    // The content version stays at 1 throughout, so this request comes from the rebuild and not
    // from a new version number.
    EXPECT_EQ(hub.readds, before + 1);
    EXPECT_TRUE(view_.IsModified());
}

}
