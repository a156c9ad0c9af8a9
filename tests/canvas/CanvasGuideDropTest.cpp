// Guides pulled from a ruler, dragged and deleted on the canvas, the rubber
// band's geometry, and components dropped on the canvas.
#include "canvas/CCanvasServices.h"
#include "canvas/CDragRecord.h"
#include "canvas/CPageAuxiliaryLines.h"
#include "canvas/CPageSelectNode.h"
#include "canvas/CPageTemplateDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CRulerDragRecord.h"
#include "canvas/CUOleDropTarget.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/helpers/TemplateFields.h"
#include "platform/os/CodePage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/DataObject.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/CanvasFixture.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUIBaseWnd.h"

#include <gtest/gtest.h>

#include <functional>

using tavrotest::CanvasFixture;

namespace canvas_guide_drop_test {

using namespace os;

// Passed to CRulerDragRecord; a drop of that record creates a horizontal guide.
constexpr int kHorizontalRuler = 1;

// A stand-in ruler: a press on it starts dragging a guide onto the canvas.
class RulerStub : public os::TypedWnd<CWnd> {
public:
    explicit RulerStub(const RECT& rect)
    {
        // The window class outlives a single stub, so only the first one registers it.
        if (!IsClassRegistered(L"RulerStub")) {
            WNDCLASS cls;
            cls.lpfnWndProc = DefWindowProc;
            cls.lpszClassName = L"RulerStub";
            RegisterClass(cls);
        }
        // A popup without a parent takes rect as screen coordinates, so tests can aim the pointer
        // at it directly.
        CreateEx(0, L"RulerStub", L"ruler", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    ~RulerStub() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    // Set after construction and allowed to stay empty, in which case a press does nothing.
    std::function<void()> onPress;

protected:
    void OnLButtonDown(MouseFlags, POINT) override
    {
        if (onPress)
            onPress();
    }
};

class CanvasGuides : public CanvasFixture {
protected:
    // Looked up through the page view on each call, so the canvas has to be open first.
    CPageAuxiliaryLines& Guides() { return canvas_->GetPageView()->GetGuides(); }

    // A horizontal guide at page y, painted so the canvas knows where it is.
    void AddGuide(int pageY)
    {
        Guides().AddLine({0, pageY, CPageAuxiliaryLineDraw::kHorizontal, L"guide-1"});
        canvas_->InvalidatePage();
        harness_.Pump();
    }

    // Press on the guide at page y, move dy window pixels, release.
    void DragGuide(int pageY, int dy)
    {
        // Only y comes from the page. A horizontal guide crosses the view, so a fixed window x of
        // 400 meets it at any zoom.
        const POINT on = ScreenOfWindow({400, WindowOf(0, pageY).y});
        harness_.Advance(1000);
        // The pointer rests on the guide before the press, so the canvas handles the hover first.
        harness_.MoveTo(on);
        harness_.Pump();
        harness_.Press(on);
        // The move is split into quarters, multiplied before dividing so that the last step is
        // exactly dy: for 30 the steps are 7, 15, 22 and 30. The release then happens where the
        // last move ended.
        for (int i = 1; i <= 4; ++i)
            harness_.MoveTo({on.x, on.y + dy * i / 4});
        harness_.Release({on.x, on.y + dy});
        harness_.Pump();
    }
};

TEST_F(CanvasGuides, ARulerDragDroppedOnTheCanvasCreatesAGuideThereAsOneUndoStep)
{
    Open(400, 300);
    RulerStub ruler{RECT{1000, 100, 1200, 130}};
    // The handler must be in place before the drag below, as the press on the ruler is what starts
    // it. The point (1100, 110) lies inside the ruler's rectangle.
    ruler.onPress = [&] { canvas_->StartDrag(std::make_unique<CRulerDragRecord>(kHorizontalRuler)); };
    harness_.Pump();
    harness_.Drag({1100, 110}, ScreenOf(50, 120), 6);
    // A failed size check ends the test here, before front() would be called on an empty list.
    ASSERT_EQ(Guides().GetLines().size(), 1u);
    const CPageAuxiliaryLineDraw& guide = *Guides().GetLines().front();
    EXPECT_EQ(guide.GetOrientation(), CPageAuxiliaryLineDraw::kHorizontal);
    EXPECT_EQ(int(guide.y), 120);
    EXPECT_EQ(History().GetCount(), 1);
    // The star in the title marks the page as changed.
    EXPECT_NE(canvas_->GetPageView()->GetTitle().find(L'*'), std::wstring::npos);
    History().Undo();
    EXPECT_TRUE(Guides().GetLines().empty());
}

TEST_F(CanvasGuides, ADragAtTwiceTheZoomMovesTheGuideHalfThePointerDistance)
{
    // The third argument is the zoom in percent.
    Open(400, 300, 200);
    AddGuide(100);
    harness_.MoveTo(ScreenOfWindow({400, WindowOf(0, 100).y}));
    harness_.Pump();
    EXPECT_EQ(canvas_->GetCursorKind(), CPageAuxiliaryLines::kHorizontalGuideCursor);
    // At 200 % the 20 window pixels are 10 page units, so the guide goes from 100 to 110.
    DragGuide(100, 20);
    ASSERT_EQ(Guides().GetLines().size(), 1u);
    EXPECT_EQ(int(Guides().GetLines().front()->y), 110);
    EXPECT_EQ(History().GetCount(), 1);
    History().Undo();
    EXPECT_EQ(int(Guides().GetLines().front()->y), 100);
}

TEST_F(CanvasGuides, AGuideReleasedOverTheScrollBarStripIsDeletedAndUndoBringsItBack)
{
    Open(400, 300);
    AddGuide(100);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The middle of the strip along the lower edge of the 600 pixel high window. The vertical
    // bar's width serves as the strip's height: a bar of 17 gives 600 - 8 = 592.
    const int strip = 600 - bar / 2;
    // DragGuide takes a distance, so the guide's own window position is subtracted from the
    // target.
    DragGuide(100, strip - WindowOf(0, 100).y);
    EXPECT_TRUE(Guides().GetLines().empty());
    History().Undo();
    ASSERT_EQ(Guides().GetLines().size(), 1u);
    // Undo restores the guide with its name and position, not just some guide in its place.
    EXPECT_EQ(Guides().GetLines().front()->GetName(), L"guide-1");
    EXPECT_EQ(int(Guides().GetLines().front()->y), 100);
}

TEST_F(CanvasGuides, TheHandToolNeitherHighlightsNorDragsAGuide)
{
    Open(400, 300);
    AddGuide(100);
    // The H key switches the canvas to the hand tool, which is why the cursor below is the grab
    // hand and not the guide cursor.
    CanvasKey('H');
    harness_.MoveTo(ScreenOfWindow({400, WindowOf(0, 100).y}));
    harness_.Pump();
    EXPECT_EQ(canvas_->GetCursorKind(), kCursorGrab);
    DragGuide(100, 30);
    EXPECT_EQ(int(Guides().GetLines().front()->y), 100);
    // Not even an empty undo step may be recorded for the attempted drag.
    EXPECT_EQ(History().GetCount(), 0);
}

TEST_F(CanvasGuides, TheBandNormalisesAndScalesWithTheZoom)
{
    // The band's geometry needs no page view, so this part runs before a canvas is opened.
    CPageSelectNode band(nullptr);
    const CIntRect origin{0, 0, 0, 0};
    band.SetOrigin(&origin);
    band.x = 100;
    band.y = 100;
    // The pointer ends left of the start and below it. The horizontal edges are swapped, giving
    // left 60 and right 100, while top 100 and bottom 130 keep their order.
    band.SizeToPoint(60, 130);
    const CIntRect r = band.GetNormalizedRect();
    EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.right, r.bottom}), (std::array<int, 4>{60, 100, 100, 130}));

    // At 200 % a 10 x 10 band covers 20 x 20 window pixels of its blue.
    Open(400, 300, 200);
    const POINT from = ScreenOf(100, 100);
    harness_.MoveTo(from);
    harness_.Press(from);
    harness_.MoveTo({from.x + 10, from.y + 10});
    harness_.MoveTo({from.x + 20, from.y + 20});
    harness_.Pump();
    // A pixel counts as tinted when its blue exceeds its red. White and grey have equal channels
    // and so count as untinted.
    auto tinted = [&](int dx, int dy) {
        const std::uint32_t pixel = harness_.ScreenPixel(from.x + dx, from.y + dy);
        return (pixel & 0xFF) > ((pixel >> 16) & 0xFF);
    };
    // The band reaches 20 window pixels from the start, so 18 is still inside and 21 is just
    // outside on either axis.
    EXPECT_TRUE(tinted(1, 1));
    EXPECT_TRUE(tinted(18, 18));
    EXPECT_FALSE(tinted(21, 10));
    EXPECT_FALSE(tinted(10, 21));
    // The button is released only now, so that the pixels above are read while the band is still
    // being dragged.
    harness_.Release({from.x + 20, from.y + 20});
    harness_.Pump();
}

// ---- Drop target ----

class CanvasDrop : public CanvasFixture {
protected:
    CanvasDrop()
    {
        auto project = std::make_unique<CProjectModel>();
        // Taken before the move below, which empties the unique_ptr. The canvas services own the
        // project; project_ only points to it.
        project_ = project.get();
        CanvasServices().SetCurrentProject(std::move(project));
    }
    ~CanvasDrop() override
    {
        // The undo history goes first, then the canvas, and the project last, so a current project
        // still exists while the canvas is torn down. The check covers a test that never opened a
        // canvas.
        if (canvas_ && canvas_->GetPageView())
            canvas_->GetPageView()->GetHistory().Clear();
        canvas_.reset();
        CanvasServices().SetCurrentProject(nullptr);
    }

    // A template page under its key (its path below BIN), or a plug-in under
    // its component id, as the project keeps them.
    CTemplateRecord* AddTemplate(const std::wstring& key, bool withPicture, bool plugin = false)
    {
        auto record = std::make_unique<CTemplateRecord>();
        // For "blocks\card.tqel" this gives "card.tqel". Without a backslash rfind returns npos,
        // and npos + 1 wraps to 0, so the whole key is kept.
        const std::wstring file = key.substr(key.rfind(L'\\') + 1);
        // Without a dot, as in a component id, find returns npos and the full text becomes the
        // name.
        record->name = file.substr(0, file.find(L'.'));
        record->key = key;
        record->pageData = std::make_shared<CPageData>();
        record->pageData->name = file;
        record->pageData->pageType = PageType::Template;
        // The root is handed to the record's element list. Its 120 x 80 is the size a dropped
        // instance takes.
        auto* root = new CElemeBaseAttrModel();
        root->SetRect(0, 0, 120, 80);
        record->elements.push_back(root);
        // Without a thumbnail the component has no preview, and moving it over the canvas is
        // refused.
        if (withPicture)
            record->thumbnail = std::make_unique<gfx::Bitmap>(16, 16);
        // Kept because the record is moved into the project; the caller may still change it
        // through this pointer, for example to swap the thumbnail.
        CTemplateRecord* added = record.get();
        if (plugin)
            project_->AddPlugin(key, std::move(record));
        else
            project_->SetTemplate(key, std::move(record));
        return added;
    }

    // Gives the target a drag of this kind and the data that drag carries.
    DataObject Arm(int kind, const std::wstring& name = L"", int source = CDragRecord::kTemplateSource)
    {
        // The 7 is the drag's serial and has to match the one in the data block below, or the
        // target refuses the data.
        canvas_->GetDropTarget()->SetPayload(std::make_unique<CDragRecord>(source, name, kind),
                                             canvas_->GetPageView(), 7);
        DataObject data;
        data.SetData(CUOleDropTarget::PrivateFormat(), CUOleDropTarget::MakeBlock(kind, 7));
        return data;
    }

    // Valid only after Open, since the canvas provides the target.
    CUOleDropTarget& Target() { return *canvas_->GetDropTarget(); }
    CProjectModel* project_ = nullptr;
};

TEST_F(CanvasDrop, CtrlOnEnterAnswersCopyThenMovingAnswersMoveAndLeavingCreatesNothing)
{
    Open(400, 300);
    const DataObject data = Arm(CDragRecord::kHorizontalGuide);
    const POINT at = ScreenOf(50, 50);
    // Ctrl changes only the answer on entering; the next move with the same key answers move
    // again.
    EXPECT_EQ(Target().DragEnter(data, MK_CONTROL, at, DROPEFFECT_MOVE), DROPEFFECT_COPY);
    EXPECT_EQ(Target().DragOver(MK_CONTROL, at, DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    // Entering with a guide payload already starts the guide drag, so leaving has to end it
    // without adding a line or an undo step.
    EXPECT_TRUE(canvas_->GetPageView()->GetGuides().IsRulerDragActive());
    Target().DragLeave();
    EXPECT_FALSE(canvas_->GetPageView()->GetGuides().IsRulerDragActive());
    EXPECT_TRUE(canvas_->GetPageView()->GetGuides().GetLines().empty());
    EXPECT_EQ(History().GetCount(), 0);
}

TEST_F(CanvasDrop, DataTheProgramDidNotStartIsRefused)
{
    Open(400, 300);
    const POINT at = ScreenOf(50, 50);
    // The target holds a horizontal guide drag with serial 7, and each block departs from that in
    // one way.
    struct Case {
        const char* what;
        std::string block;
    } cases[] = {
        {"no private format", ""},
        {"another drag's serial", CUOleDropTarget::MakeBlock(CDragRecord::kHorizontalGuide, 8)},
        {"unknown kind", CUOleDropTarget::MakeBlock(5, 7)},
        {"short block", std::string(4, '\1')},
    };
    for (const Case& c : cases) {
        // The target is armed again for each case, so a refusal comes from the data and not from
        // the leave before it. The valid data that Arm returns is dropped on purpose.
        Arm(CDragRecord::kHorizontalGuide);
        DataObject data;
        // An empty block stands for data without the private format, so nothing is stored under
        // it.
        if (!c.block.empty())
            data.SetData(CUOleDropTarget::PrivateFormat(), c.block);
        EXPECT_EQ(Target().DragEnter(data, 0, at, DROPEFFECT_MOVE), DROPEFFECT_NONE) << c.what;
        Target().DragLeave();
    }
}

TEST_F(CanvasDrop, ATemplateOnItsOwnPageIsRefused)
{
    AddTemplate(L"banner.tqel", true);
    // The callback gives the page the template's name while it is being set up. Dropping that
    // template here would make the page contain itself.
    Open(400, 300, 100, [&] { canvas_->GetPageData()->name = L"banner.tqel"; });
    const DataObject data = Arm(CDragRecord::kComponent, L"banner.tqel");
    EXPECT_EQ(Target().DragEnter(data, 0, ScreenOf(50, 50), DROPEFFECT_MOVE), DROPEFFECT_NONE);
    EXPECT_EQ(Target().DragOver(0, ScreenOf(60, 60), DROPEFFECT_MOVE), DROPEFFECT_NONE);
    // The drop is tried in spite of the earlier refusals, to show that it checks for itself and
    // adds nothing.
    EXPECT_EQ(Target().Drop(data, 0, ScreenOf(60, 60), DROPEFFECT_MOVE), DROPEFFECT_NONE);
    EXPECT_TRUE(Elements().empty());
}

TEST_F(CanvasDrop, AComponentWithoutPreviewCannotBeDropped)
{
    AddTemplate(L"plain.tqel", false);
    Open(400, 300);
    const DataObject data = Arm(CDragRecord::kComponent, L"plain.tqel");
    // Entering is still accepted here, unlike for a template on its own page; the missing preview
    // is refused from the first move on.
    EXPECT_EQ(Target().DragEnter(data, 0, ScreenOf(50, 50), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    EXPECT_EQ(Target().DragOver(0, ScreenOf(60, 60), DROPEFFECT_MOVE), DROPEFFECT_NONE);
    EXPECT_EQ(Target().Drop(data, 0, ScreenOf(60, 60), DROPEFFECT_MOVE), DROPEFFECT_NONE);
    EXPECT_TRUE(Elements().empty());
}

// The instance names its template by the key the project finds it under
// (a plug-in by its component id), so it draws the template's content.
TEST_F(CanvasDrop, ADroppedComponentBecomesASelectedInstanceOfItsRootsSizeAtThePoint)
{
    // The id has neither a dot nor a backslash, so AddTemplate uses all of it as the name.
    const std::wstring componentId = L"0123456789abcdef0123456789abcdef";
    AddTemplate(L"blocks\\card.tqel", true);
    AddTemplate(componentId, true, true);
    Open(400, 300);
    const struct {
        std::wstring key;
        int source;
        bool plugin;
    } cases[] = {{L"blocks\\card.tqel", CDragRecord::kTemplateSource, false}, {componentId, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(os::ToUtf8(c.key));
        // Both cases drop onto the same page, so the expected counts build on what is already
        // there: the second drop starts with 1 element and ends with 2 elements and 2 undo steps.
        const size_t before = Elements().size();
        const DataObject data = Arm(CDragRecord::kComponent, c.key, c.source);
        EXPECT_EQ(Target().DragEnter(data, 0, ScreenOf(40, 40), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
        EXPECT_EQ(Target().DragOver(0, ScreenOf(50, 60), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
        EXPECT_EQ(Target().Drop(data, 0, ScreenOf(50, 60), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
        ASSERT_EQ(Elements().size(), before + 1);
        // A dropped instance is appended, so it is the last element.
        CElemeBaseAttrModel* instance = Elements().back();
        EXPECT_EQ(instance->kind, ElemeKind::Template);
        EXPECT_EQ(TemplateNameOf(*instance), c.key);
        EXPECT_EQ(IsPluginInstance(*instance), c.plugin);
        const auto* draw = dynamic_cast<const CPageTemplateDraw*>(instance->GetDrawObject());
        ASSERT_NE(draw, nullptr);
        EXPECT_FALSE(draw->IsMissing()) << "the instance finds its template";
        const CIntRect r = instance->GetRect();
        // The drop point becomes the top-left corner and the root's 120 x 80 is added: 50 + 120 =
        // 170 and 60 + 80 = 140. The entry point (40, 40) has no influence.
        EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.right, r.bottom}), (std::array<int, 4>{50, 60, 170, 140}));
        // The new instance is the whole selection, so the second drop replaces the first one's.
        EXPECT_EQ(Selection().GetList(), (CElementList{instance}));
        EXPECT_EQ(instance->elementId.size(), 32u);
        EXPECT_EQ(History().GetCount(), int(before) + 1);
        harness_.Pump();
    }
}

// Two templates of one base name in different folders keep a drag picture
// each on the page.
TEST_F(CanvasDrop, TemplatesOfOneBaseNameShowTheirOwnDragPicture)
{
    constexpr std::uint32_t kGreen = 0xFF20A040u;
    constexpr std::uint32_t kBlue = 0xFF2040C0u;
    const struct {
        std::wstring key;
        std::uint32_t colour;
    } cases[] = {{L"card.tqel", kGreen}, {L"shop\\card.tqel", kBlue}};
    for (const auto& c : cases) {
        CTemplateRecord* record = AddTemplate(c.key, true);
        // Replaces the 16 x 16 picture from AddTemplate with one in a colour of its own, so a
        // single pixel tells which template is shown.
        record->thumbnail = std::make_unique<gfx::Bitmap>(60, 40, gfx::PixelFormat::Argb32);
        record->thumbnail->Fill(c.colour);
    }
    Open(400, 300);
    const POINT at = WindowOf(60, 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(os::ToUtf8(c.key));
        const DataObject data = Arm(CDragRecord::kComponent, c.key);
        ASSERT_EQ(Target().DragEnter(data, 0, ScreenOfWindow(at), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
        ASSERT_EQ(Target().DragOver(0, ScreenOfWindow(at), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
        harness_.Pump();
        // The picture's top-left corner sits at the pointer, so 5 pixels in is well inside it.
        EXPECT_EQ(harness_.WindowPixel(canvas_->m_hWnd, at.x + 5, at.y + 5), c.colour);
        // The picture is taken away and the canvas repainted before the next case, so a leftover
        // could not pass for the new one.
        Target().DragLeave();
        harness_.Pump();
    }
}

// The preview picture follows the pointer at its own size, under the guides
// and the selection's handles; each move repaints where it was and where it
// is, and leaving takes it away.
TEST_F(CanvasDrop, TheDragImageShowsUnderGuidesAndHandlesAndRepaintsWhereItWasAndIs)
{
    constexpr std::uint32_t kGreen = 0xFF20A040u;
    CTemplateRecord* card = AddTemplate(L"card.tqel", true);
    card->thumbnail = std::make_unique<gfx::Bitmap>(60, 40, gfx::PixelFormat::Argb32);
    card->thumbnail->Fill(kGreen);
    CElemeBaseAttrModel* box = nullptr;
    Open(400, 300, 100, [&] { box = AddBox(100, 100, 40, 40); });
    // At its second place the picture covers page x 80 to 140 and y 90 to 130. The guide at y 110
    // and the box's corner at (100, 100) both fall inside it, so the paint order shows.
    canvas_->GetPageView()->GetGuides().AddLine({0, 110, CPageAuxiliaryLineDraw::kHorizontal, L"guide-1"});
    Selection().Add(box, false);
    canvas_->InvalidatePage();
    harness_.Pump();

    const DataObject data = Arm(CDragRecord::kComponent, L"card.tqel");
    const POINT first = WindowOf(60, 60);
    const POINT second = WindowOf(80, 90);
    ASSERT_EQ(Target().DragEnter(data, 0, ScreenOfWindow(first), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    ASSERT_EQ(Target().DragOver(0, ScreenOfWindow(first), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    // Painting here clears the pending area, so the rectangle checked below comes from the second
    // move alone.
    harness_.Pump();
    ASSERT_EQ(Target().DragOver(0, ScreenOfWindow(second), DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    ASSERT_TRUE(harness_.InvalidRect(canvas_->m_hWnd).has_value());
    // One rectangle spans the old and the new picture: in page units from (60, 60) to (80 + 60, 90
    // + 40) = (140, 130).
    EXPECT_EQ(*harness_.InvalidRect(canvas_->m_hWnd), (RECT{first.x, first.y, second.x + 60, second.y + 40}));
    harness_.Pump();

    const auto pixel = [&](POINT window) { return harness_.WindowPixel(canvas_->m_hWnd, window.x, window.y); };
    EXPECT_EQ(pixel({second.x, second.y}), kGreen);
    // Just inside the lower right corner, which shows that the 60 x 40 picture is neither scaled
    // nor cut.
    EXPECT_EQ(pixel({second.x + 52, second.y + 38}), kGreen);
    EXPECT_NE(pixel({second.x - 1, second.y + 5}), kGreen);
    // Row 40 is the first one below the picture.
    EXPECT_NE(pixel({second.x + 5, second.y + 40}), kGreen);
    // This point was covered at the first place but lies outside the second, so it shows that the
    // old place was repainted.
    EXPECT_NE(pixel({first.x + 2, first.y + 2}), kGreen);
    // The guide crosses the picture; the top-left handle of the box lies on it.
    EXPECT_NE(pixel(WindowOf(90, 110)), kGreen);
    EXPECT_NE(pixel(WindowOf(100, 100)), kGreen);
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "drag_image", {8, 40}, RECT{0, 0, 800, 600}));

    // The picture keeps its place on the page while the view scrolls.
    constexpr UINT kScrollPosition = 0x1433;
    // Scrolling down by 20 moves the picture up by 20 in the window, so it now covers second.y -
    // 20 to second.y + 20: the probe at -18 hits it and the one at +25 misses.
    SendMessage(canvas_->m_hWnd, kScrollPosition, 1, LPARAM(canvas_->GetScroll().y + 20));
    harness_.Pump();
    EXPECT_EQ(pixel({second.x + 2, second.y - 18}), kGreen);
    EXPECT_NE(pixel({second.x + 2, second.y + 25}), kGreen);
    // The scroll position is read afresh, so this returns the view to where it was and the window
    // points below apply again.
    SendMessage(canvas_->m_hWnd, kScrollPosition, 1, LPARAM(canvas_->GetScroll().y - 20));
    harness_.Pump();

    Target().DragLeave();
    harness_.Pump();
    EXPECT_NE(pixel({second.x + 5, second.y + 5}), kGreen);
    // Only the box is left: a drag that leaves creates no element.
    EXPECT_EQ(Elements().size(), 1u);
}

}
