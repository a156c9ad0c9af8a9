// The style handles as the style dialogs drive them: what each target class
// answers, the kept radius, shadow and transform, the geometry engine's
// margins, background pictures and their caches, event states, the
// project's default style and the shared tag fonts.
#include "StyleHandleFixture.h"

#include <filesystem>

#include "model/animation/CAnimTriggerMap.h"
#include "model/animation/CEventStyle.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "canvas/ElementDataImages.h"
#include "editors/style/CStyleEventHandle.h"
#include "editors/style/CStyleHandle.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CStyleProjectHandle.h"
#include "editors/style/CStylePublicFontHandle.h"
#include "model/CActionElemeFont.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "platform/gfx/Bitmap.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedPrompts.h"

namespace style_handle_test {

using tavrotest::Marked;
using tavrotest::Px;

// Colours are 0xAARRGGBB, so the low byte is blue; kGreen has a green level of 0xC0, which is 192.
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00C000;

CBoxSides Sides(float pixels)
{
    CBoxSides sides;
    sides.left = sides.top = sides.right = sides.bottom = Px(pixels);
    return sides;
}

std::unique_ptr<gfx::Bitmap> Filled(int width, int height, std::uint32_t argb)
{
    auto picture = std::make_unique<gfx::Bitmap>(width, height);
    picture->Fill(argb);
    return picture;
}

// The image id is left alone here; the tests read it back from the element after the style handle
// has stored the record.
CStyleTable PictureBackground(const std::wstring& path)
{
    CStyleTable style;
    style.backgroundImage = path;
    style.backgroundRepeat = BackgroundRepeat::Repeat;
    return style;
}

bool SameRect(const CIntRect& a, const CIntRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Compares blue, green and red separately with a tolerance of 24 and ignores alpha. Against
// kGreen, a green level from 168 to 216 passes, which absorbs blending and scaling. Since alpha is
// not looked at, a fully transparent black pixel also counts as near opaque black.
bool IsNear(std::uint32_t argb, std::uint32_t expected)
{
    for (int shift : {0, 8, 16}) {
        const int a = int((argb >> shift) & 0xFF);
        const int b = int((expected >> shift) & 0xFF);
        if (std::abs(a - b) > 24)
            return false;
    }
    return true;
}

// Scans the whole picture, so the result covers everything painted on the page and not just one
// box.
int CountNear(const gfx::Bitmap& picture, std::uint32_t argb)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            count += IsNear(picture.GetPixel(x, y), argb) ? 1 : 0;
    }
    return count;
}

class StyleHandles : public tavrotest::StyleHandleFixture {
protected:
    // Dereferences the current view's picture cache, so a page must be open before this is called.
    CImageCache& Cache() { return *View().GetPictures(); }

    // Binds to the fixture's View(), so a page must be open first. The caller owns the handle;
    // when a test uses the result inline, the handle is gone at the end of that statement and the
    // change must stand without it.
    std::unique_ptr<CStyleModelHandle> ElementHandle(CElemeBaseAttrModel* element)
    {
        auto handle = std::make_unique<CStyleModelHandle>();
        handle->BindPage(element, &View());
        return handle;
    }
};

// ---- What each class answers ----

TEST_F(StyleHandles, ThePageHandleHoldsOnlyTheFontAndTheBackground)
{
    CPageView& view = OpenPage();
    AddBox(40, 40, 120, 80);
    CStyleHandle page;
    // A null element makes the page itself the target.
    page.BindPage(nullptr, &view);
    EXPECT_EQ(page.GetPadding(), nullptr);
    EXPECT_EQ(page.GetMargin(), nullptr);
    EXPECT_EQ(page.GetPosition(), nullptr);
    EXPECT_EQ(page.GetShadow(), nullptr);
    EXPECT_EQ(page.GetBorderRadius(), nullptr);
    EXPECT_EQ(page.GetTransform(), nullptr);

    // Taken after the getters and before the setters, so the comparison at the end covers what the
    // setters do to the page's bytes.
    const std::string before = PageBytes();
    const CBoxSides sides = Sides(9);
    CShadowStyle shadow;
    shadow.offsetX = Px(3);
    CRadiusStyle radius;
    radius.topLeft = Px(5);
    CTransformStyle transform;
    transform.rotate = 10;
    CBorderStyle border;
    border.defaultBorder = 0;
    // All these setters get a filled, non-null argument, so the unchanged page shows that the page
    // target refuses the kind of value and not a missing one.
    page.SetPadding(&sides);
    page.SetMargin(&sides);
    page.SetPosition(&sides);
    page.SetShadow(&shadow);
    page.SetBorderRadius(&radius);
    page.SetTransform(&transform);
    page.SetBorder(&border);
    page.SetScript(L"color:red");
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
    EXPECT_FALSE(Marked(view));
    EXPECT_TRUE(PageBytes() == before);
}

TEST_F(StyleHandles, OnlyTheElementHandleAnswersFromTheElementsPositionedFlag)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 120, 80);
    // The flag is cleared first because the other classes are expected to answer true; a cleared
    // flag is what tells the element handle apart from them.
    box->positioned = 0;
    std::vector<std::unique_ptr<CStyleHandle>> handles;
    handles.push_back(std::make_unique<CStyleHandle>());
    handles.push_back(std::make_unique<CStyleModelHandle>());
    handles.push_back(std::make_unique<CStyleEventHandle>());
    handles.push_back(std::make_unique<CStyleProjectHandle>());
    handles.push_back(std::make_unique<CStylePublicFontHandle>());
    // The indexes follow the push order above: 1 is the element handle and 2 the event handle.
    // Both are bound to the same unpositioned box, yet just index 1 answers false. Inserting a
    // class in the list shifts these numbers.
    for (size_t i = 0; i < handles.size(); ++i) {
        handles[i]->BindPage(i == 1 || i == 2 ? box : nullptr, &view);
        EXPECT_EQ(handles[i]->IsPositioned(), i != 1) << i;
        EXPECT_EQ(handles[i]->GetTransformOption(), 0) << i;
    }
    // The handle is not bound again, so the true answer shows that the flag is read from the
    // element at the time of the call.
    box->positioned = 1;
    EXPECT_TRUE(handles[1]->IsPositioned());
}

TEST_F(StyleHandles, AnUnsetFontSizeIsReportedAsTwelve)
{
    OpenPage();
    // Only the family is set; the size keeps its default, which is the unset case under test.
    CFontStyle font;
    font.family = L"Serif";
    Canvas().SetPageFont(font);
    CStyleHandle page;
    page.BindPage(nullptr, &View());
    // Starts at 0 so that the 12 can only have been written by the call.
    int size = 0;
    EXPECT_EQ(page.GetFontNameSize(&size), L"Serif");
    EXPECT_EQ(size, 12);
}

TEST_F(StyleHandles, TheScriptIsOneUndoStepAndMarksThePage)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 120, 80);
    ElementHandle(box)->SetScript(L"cursor:pointer");
    EXPECT_EQ(box->styleText, L"cursor:pointer");
    EXPECT_EQ(view.GetHistory().GetCount(), 1);
    EXPECT_TRUE(Marked(view));
    // The temporary handle that made the change no longer exists here, so the undo step has to
    // work without it.
    view.GetHistory().Undo();
    EXPECT_EQ(box->styleText, L"");
}

TEST_F(StyleHandles, AHandleWithoutAViewChangesNothing)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 120, 80);
    CStyleModelHandle handle;
    // The element is valid and only the view is missing, so the refusal comes from the view and
    // not from the target.
    handle.BindPage(box, nullptr);
    CFontStyle font;
    font.size = 30;
    const CStyleTable background = PictureBackground(L"images/a.png");
    std::unique_ptr<gfx::Bitmap> picture = Filled(8, 8, kBlue);
    handle.SetFont(&font);
    handle.SetStyleRecord(&background, &picture);
    handle.SetScript(L"x");
    EXPECT_EQ(box->font, nullptr);
    EXPECT_EQ(box->style, nullptr);
    // SetStyleRecord takes the picture by address and empties the pointer when it accepts it. A
    // refused call must leave ownership with the caller.
    EXPECT_NE(picture, nullptr);
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
}

// ---- Radius, shadow and transform outlive the background ----

TEST_F(StyleHandles, UnsettingBackgroundAndBorderKeepsRadiusShadowAndRotation)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(200, 120, 160, 100);
    auto handle = ElementHandle(box);
    CStyleTable red;
    red.backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    handle->SetStyleRecord(&red, nullptr);
    // Radius, shadow and transform are set after the colour, on the same style record that the
    // later unset background is written to.
    CRadiusStyle radius;
    radius.allCorners = 1;
    radius.topLeft = radius.topRight = radius.bottomRight = radius.bottomLeft = Px(8);
    handle->SetBorderRadius(&radius);
    CShadowStyle shadow;
    shadow.offsetX = shadow.offsetY = Px(12);
    shadow.blur = Px(2);
    shadow.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    handle->SetShadow(&shadow);
    CTransformStyle rotation;
    rotation.rotate = 30;
    handle->SetTransform(&rotation);
    // The sample point is the middle of the box: 200 + 160 / 2 = 280 and 120 + 100 / 2 = 170. It
    // stays inside the box after the 30 degree turn.
    ASSERT_TRUE(IsNear(Picture()->GetPixel(280, 170), 0xFFFF0000));

    // A default record clears the background. It carries no radius, shadow or transform either, so
    // the handle must keep those from the old record instead of copying the new one over it whole.
    const CStyleTable unset;
    handle->SetStyleRecord(&unset, nullptr);
    const CBorderStyle noBorder;
    handle->SetBorder(&noBorder);
    ASSERT_NE(box->style, nullptr);
    EXPECT_NE(box->style->radius, nullptr);
    EXPECT_NE(box->style->shadow, nullptr);
    ASSERT_NE(box->style->transform, nullptr);
    EXPECT_EQ(box->style->transform->rotate, 30.0f);
    // The draw object refers to the style table by address, so it has to point at the element's
    // current record once that has been rewritten.
    EXPECT_EQ(box->GetDrawObject()->GetStyleTable(), box->style.get());

    // The shadow is still painted where the red box was.
    const std::unique_ptr<gfx::Bitmap> after = Picture();
    EXPECT_FALSE(IsNear(after->GetPixel(280, 170), 0xFFFF0000));
    // The box covers 160 * 100 = 16000 pixels and the shadow is shifted by 12 both ways, so 1000
    // dark pixels is a low bar that leaves room for rotation and blur.
    EXPECT_GT(CountNear(*after, 0xFF000000), 1000);

    // Two steps back reach past the change that cleared the background, so the middle of the box
    // is red again.
    view.GetHistory().Undo();
    view.GetHistory().Undo();
    EXPECT_TRUE(IsNear(Picture()->GetPixel(280, 170), 0xFFFF0000));
}

// ---- Margins through the geometry engine ----

TEST_F(StyleHandles, MarginsArePushedAfterTheEngineRanAndUndoneWithTheNeighbours)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* parent = AddBox(20, 20, 400, 300);
    CElemeBaseAttrModel* first = AddFlowBox(parent, 120, 50);
    CElemeBaseAttrModel* second = AddFlowBox(parent, 120, 50);
    // Both rectangles are kept because a margin on the first flow box can also move the one after
    // it.
    const CIntRect firstBefore = first->GetRect();
    const CIntRect secondBefore = second->GetRect();

    CBoxSides margins;
    margins.bottom = Px(20);
    margins.right = Px(10);
    // The new margins and whatever the layout moved must fit in a single history entry; the one
    // Undo below has to bring back both boxes.
    ElementHandle(first)->SetMargin(&margins);
    EXPECT_EQ(view.GetHistory().GetCount(), 1);
    EXPECT_TRUE(Marked(view));
    EXPECT_EQ(first->margins.bottom.pixel, 20.0f);

    view.GetHistory().Undo();
    EXPECT_TRUE(SameRect(first->GetRect(), firstBefore));
    EXPECT_TRUE(SameRect(second->GetRect(), secondBefore));
    EXPECT_TRUE(first->margins.bottom.IsUnset());
}

TEST_F(StyleHandles, RefusedMarginsRecordNothingAndLeaveThePageUnmarked)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* parent = AddBox(20, 20, 400, 300);
    CElemeBaseAttrModel* child = AddFlowBox(parent, 120, 50);
    // With the Max unit on its width, the child's right margin is refused. The checks below show
    // that the refusal comes before anything is recorded, marked or stored.
    child->width.unit = UnitCode::Max;
    CBoxSides margins;
    margins.right = Px(12);
    ElementHandle(child)->SetMargin(&margins);
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
    EXPECT_FALSE(Marked(view));
    EXPECT_TRUE(child->margins.right.IsUnset());
}

// ---- Background pictures and their caches ----

TEST_F(StyleHandles, AnEqualBackgroundTouchesNoCacheAndLeavesThePictureWithTheCaller)
{
    OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 200, 100);
    auto handle = ElementHandle(box);
    const CStyleTable background = PictureBackground(L"images/a.png");
    std::unique_ptr<gfx::Bitmap> first = Filled(64, 64, kBlue);
    handle->SetStyleRecord(&background, &first);
    // The id stored in the record is the key of the composed image in the view's cache, while the
    // project keeps the source picture under its path.
    const std::wstring key = box->style->backgroundImageId;
    // Kept as an address: if the handle stored the picture again, the later lookup would be
    // expected to give another bitmap, even with the same path.
    const gfx::Bitmap* stored = Project().FindCachedImage(L"images/a.png");
    const auto composed = Cache().GetImage(key);
    ASSERT_NE(composed, nullptr);

    CStyleTable same;
    // Copied from the element's own record, so it compares equal to what is already stored.
    CopyStyleTable(&same, box->style.get());
    // The picture is green on purpose. The record is equal but the pixels are not, so the test
    // shows that the record decides and the picture is not looked at.
    std::unique_ptr<gfx::Bitmap> again = Filled(64, 64, kGreen);
    handle->SetStyleRecord(&same, &again);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(box->style->backgroundImageId, key);
    EXPECT_EQ(Project().FindCachedImage(L"images/a.png"), stored);
    EXPECT_EQ(Cache().GetImage(key), composed);
    // The caller still owns the refused picture and can free it without disturbing the cached
    // ones.
    again.reset();
}

TEST_F(StyleHandles, AnotherColourGivesANewKeyAndDropsTheOldComposedImage)
{
    OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 200, 100);
    auto handle = ElementHandle(box);
    const CStyleTable background = PictureBackground(L"images/a.png");
    std::unique_ptr<gfx::Bitmap> picture = Filled(64, 64, kBlue);
    handle->SetStyleRecord(&background, &picture);
    const std::wstring oldKey = box->style->backgroundImageId;
    ASSERT_NE(Cache().GetImage(oldKey), nullptr);

    CStyleTable coloured;
    CopyStyleTable(&coloured, box->style.get());
    coloured.backgroundColor = CColorRGBA::FromRGBA(0, 200, 0, 255);
    // No picture is passed because the path is the same. The colour alone has to change the key,
    // since the composed image depends on it, and the image under the old key must leave the
    // cache.
    handle->SetStyleRecord(&coloured, nullptr);
    EXPECT_NE(box->style->backgroundImageId, oldKey);
    EXPECT_FALSE(box->style->backgroundImageId.empty());
    EXPECT_EQ(Cache().GetImage(oldKey), nullptr);
}

TEST_F(StyleHandles, ALoadedPictureGoesToTheProjectAndIsComposedAtTheBoxSize)
{
    OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 200, 100);
    // A width of 0 leaves no area to compose an image for.
    CElemeBaseAttrModel* flat = AddBox(300, 40, 0, 100);
    const CStyleTable background = PictureBackground(L"images/a.png");
    std::unique_ptr<gfx::Bitmap> picture = Filled(64, 64, kBlue);
    ElementHandle(box)->SetStyleRecord(&background, &picture);
    // Taking the picture empties the caller's pointer; the project's cache now holds it.
    EXPECT_EQ(picture, nullptr);
    const gfx::Bitmap* stored = Project().FindCachedImage(L"images/a.png");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), 64);
    const auto composed = Cache().GetImage(box->style->backgroundImageId);
    ASSERT_NE(composed, nullptr);
    // The source stays 64 by 64 in the project, while the composed image is tiled to the box, here
    // 200 by 100.
    EXPECT_EQ(composed->width, 200);
    EXPECT_EQ(composed->height, 100);

    const CStyleTable other = PictureBackground(L"images/b.png");
    std::unique_ptr<gfx::Bitmap> second = Filled(64, 64, kGreen);
    ElementHandle(flat)->SetStyleRecord(&other, &second);
    // The source picture is stored even though the box is flat; only the composing step is
    // skipped, so there is neither a cached image nor a holder.
    EXPECT_NE(Project().FindCachedImage(L"images/b.png"), nullptr);
    EXPECT_EQ(Cache().GetImage(flat->style->backgroundImageId), nullptr);
    EXPECT_EQ(flat->style->backgroundHolder, nullptr);
}

TEST_F(StyleHandles, ABoxSharingAPictureKeepsShowingItAfterTheOtherChangesAndAfterAResize)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* first = AddBox(40, 40, 100, 100);
    CElemeBaseAttrModel* second = AddBox(200, 40, 100, 100);
    const CStyleTable shared = PictureBackground(L"images/a.png");
    std::unique_ptr<gfx::Bitmap> picture = Filled(64, 64, kBlue);
    ElementHandle(first)->SetStyleRecord(&shared, &picture);
    std::unique_ptr<gfx::Bitmap> same = Filled(64, 64, kBlue);
    ElementHandle(second)->SetStyleRecord(&shared, &same);

    const CStyleTable other = PictureBackground(L"images/b.png");
    std::unique_ptr<gfx::Bitmap> green = Filled(64, 64, kGreen);
    // The first box leaves the shared picture. Whatever is dropped for it must not take away the
    // image that the second box still shows.
    ElementHandle(first)->SetStyleRecord(&other, &green);
    EXPECT_TRUE(IsNear(Picture()->GetPixel(90, 90), kGreen));
    EXPECT_TRUE(IsNear(Picture()->GetPixel(250, 90), kBlue));

    // The arguments are added to the size: 100 + 60 gives 160 and 100 + 40 gives 140, so the box
    // now ends at x 360 and y 180.
    second->Resize(60, 40, false);
    // Composed images are made for one box size, so a resized element needs new ones, built here
    // from the picture the project still holds.
    RefreshElementStyleImages(second, &view);
    view.SetModified(false);
    // The point (340, 170) lies outside the old box, which ended at (300, 140), and inside the new
    // one. Blue here means the picture fills the added area.
    EXPECT_TRUE(IsNear(Picture()->GetPixel(340, 170), kBlue));
}

TEST_F(StyleHandles, APictureThatDidNotDecodeLeavesTheRecordAndRecordsNothing)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 200, 100);
    const CStyleTable background = PictureBackground(L"images/a.png");
    // A default-constructed bitmap has no pixels and plays the part of a failed decode. The
    // pointer itself is not null, so a null check alone would not catch it.
    auto broken = std::make_unique<gfx::Bitmap>();
    ElementHandle(box)->SetStyleRecord(&background, &broken);
    EXPECT_EQ(box->style, nullptr);
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
    EXPECT_FALSE(Marked(view));
    EXPECT_EQ(Project().FindCachedImage(L"images/a.png"), nullptr);
}

// ---- Event states ----

TEST_F(StyleHandles, TheFirstHoverChangeInsertsTheStateAndTheNextEditsIt)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(40, 40, 200, 100);
    const CIntRect rect = box->GetRect();
    CStyleEventHandle handle;
    handle.BindPage(box, &view);
    // The handle gets the state's name as well as the lookup result, because the state may have to
    // be created under that name at the first change.
    handle.SetEventState(L"onhover", box->triggers.Find(L"onhover"));
    CFontStyle font;
    font.size = 20;
    handle.SetFont(&font);
    CEventStyle* state = box->triggers.Find(L"onhover");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->font, nullptr);
    EXPECT_EQ(state->font->size, 20);

    CStyleTable background;
    background.backgroundColor = CColorRGBA::FromRGBA(0, 200, 0, 255);
    handle.SetStyleRecord(&background, nullptr);
    // The second change must edit the same object: the address is unchanged and the trigger map
    // still holds one event.
    EXPECT_EQ(box->triggers.Find(L"onhover"), state);
    ASSERT_NE(state->styleTable, nullptr);
    EXPECT_EQ(state->styleTable->backgroundColor.green, 200);
    EXPECT_EQ(box->triggers.events.size(), 1u);
    // Event state changes mark the page as modified but add no undo step, unlike changes to the
    // element itself.
    EXPECT_EQ(view.GetHistory().GetCount(), 0);
    EXPECT_TRUE(SameRect(box->GetRect(), rect));
    EXPECT_TRUE(Marked(view));
}

// ---- The project's default style ----

class ProjectDefaults : public StyleHandles {
protected:
    // Opens three pages, each with one text box and one history entry. The entry makes a cleared
    // history (0) distinguishable from an untouched one (1).
    void OpenThree()
    {
        for (const wchar_t* name : {L"a.qel", L"b.qel", L"c.qel"}) {
            CPageView& view = OpenPage(name);
            CElemeBaseAttrModel* text = AddBox(20, 20, 40, 20, &view);
            text->SetText(L"Some words of text");
            // With the Min unit the width follows the text, so a larger font shows up as a wider
            // box.
            text->width.unit = UnitCode::Min;
            view.GetHistory().AddBackground(text);
            texts_.push_back(text);
        }
        // The second page is made active, which is why the tests expect index 1 to be the marked
        // one.
        TheApp().SetActiveView(&View(1));
        Project().defaultFont.size = 12;
        // The default font was changed directly on the project, so the canvases have to take it
        // over by hand before a test starts.
        for (auto& canvas : canvases_)
            canvas->SyncMasterAndFont();
    }

    // Reads the project file into a separate model, so checks on the result show what reached the
    // disk and not what is in memory.
    std::unique_ptr<CProjectModel> Reopen()
    {
        auto model = std::make_unique<CProjectModel>();
        model->projectFilePath = Project().projectFilePath;
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(CProjectLoader().ReadProject(*model, Project().folder));
        return model;
    }

    // Every canvas paints, which lays out the text waiting for it.
    void PaintAll()
    {
        for (auto& canvas : canvases_)
            canvas->Redraw();
        harness_.Pump();
    }

    // Not owned; texts_[i] is the text box on View(i), so the order of opening must be kept.
    std::vector<CElemeBaseAttrModel*> texts_;
};

TEST_F(ProjectDefaults, ANewSizeIsSavedClearsEveryHistoryAndMarksOnlyTheActivePage)
{
    OpenThree();
    // Lays the text out at size 12 first; without it the widths kept below would not be the ones
    // to compare with.
    PaintAll();
    std::vector<int> widths;
    for (CElemeBaseAttrModel* text : texts_)
        widths.push_back(text->GetWidth());
    CStyleProjectHandle handle;
    handle.BindPage(nullptr, &View(1));
    CFontStyle font = *handle.GetFont();
    font.size = 20;
    handle.SetFont(&font);

    EXPECT_EQ(Reopen()->defaultFont.size, 20);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(View(i).GetHistory().GetCount(), 0) << i;
        EXPECT_EQ(Marked(View(i)), i == 1) << i;
        EXPECT_EQ(Canvas(i).GetPageFont().size, 20) << i;
        // The old lines are dropped at once, but the new layout waits for a paint. This has to be
        // checked before PaintAll fills them again.
        EXPECT_TRUE(CPageDraw::Of(texts_[i]->GetDrawObject())->lines.empty()) << i;
    }
    PaintAll();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(texts_[i]->GetWidth(), widths[i]) << i;
}

TEST_F(ProjectDefaults, AChangeKeepingSizeAndFamilyLaysNothingOut)
{
    OpenThree();
    for (auto& canvas : canvases_)
        canvas->GetPageView()->SetModified(false);
    harness_.Pump();
    for (CElemeBaseAttrModel* text : texts_)
        CPageDraw::Of(text->GetDrawObject())->lines.resize(1);
    CStyleProjectHandle handle;
    handle.BindPage(nullptr, &View(1));
    CFontStyle font = *handle.GetFont();
    font.color = CColorRGBA::FromRGBA(0, 0, 200, 255);
    handle.SetFont(&font);
    for (CElemeBaseAttrModel* text : texts_)
        EXPECT_EQ(CPageDraw::Of(text->GetDrawObject())->lines.size(), 1u);
}

TEST_F(ProjectDefaults, AFontTheFileCannotTakeIsToldAndNoPageFollows)
{
    OpenThree();
    // Puts size 12 in the file before the failure, so reading it again has a known state to show.
    ASSERT_TRUE(Project().Save());
    // Must exist before the failing call, because it takes the message the handle shows and
    // records it.
    tavrotest::ScriptedPrompts prompts;
    CStyleProjectHandle handle;
    handle.BindPage(nullptr, &View(1));
    CFontStyle font = *handle.GetFont();
    font.size = 20;
    {
        // Fails the first write and is limited to this block, so the retry further down can write
        // normally.
        recordtest::FailNthFileOp fullDisk(os::FileOp::Write, 1);
        handle.SetFont(&font);
    }
    EXPECT_TRUE(handle.SaveFailed());
    EXPECT_FALSE(prompts.Asked().empty());
    // The failed save must leave the old font in memory too; otherwise the project and its file
    // would disagree.
    EXPECT_EQ(Project().defaultFont.size, 12);
    EXPECT_EQ(Reopen()->defaultFont.size, 12);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(View(i).GetHistory().GetCount(), 1) << i;
        EXPECT_EQ(Canvas(i).GetPageFont().size, 12) << i;
    }
    // The same handle is used again: a successful save has to clear the failure flag left by the
    // first attempt.
    handle.SetFont(&font);
    EXPECT_FALSE(handle.SaveFailed());
    EXPECT_EQ(Reopen()->defaultFont.size, 20);
}

TEST_F(ProjectDefaults, AnUnsetFontPutsBackANewDefaultFontThatIsSavedAndFollowed)
{
    OpenThree();
    Project().defaultFont.family = L"Arial";
    Project().defaultFont.color = CColorRGBA::FromRGBA(0, 0, 200, 255);
    ASSERT_TRUE(Project().Save());
    // Gives the pages the Arial font first, so the check that it is gone at the end means
    // something.
    for (auto& canvas : canvases_)
        canvas->SyncMasterAndFont();
    ASSERT_EQ(Canvas(0).GetPageFont().family, L"Arial");
    CStyleProjectHandle handle;
    handle.BindPage(nullptr, &View(1));
    const CFontStyle unset;
    // An unset font is not refused here. The project falls back to a freshly constructed font,
    // which is saved and passed on to the pages like any other change.
    handle.SetFont(&unset);

    const CFontStyle fresh;
    EXPECT_FALSE(handle.SaveFailed());
    EXPECT_TRUE(IsSameFontStyle(&Project().defaultFont, &fresh));
    EXPECT_TRUE(IsSameFontStyle(&Reopen()->defaultFont, &fresh));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(View(i).GetHistory().GetCount(), 0) << i;
        EXPECT_EQ(Marked(View(i)), i == 1) << i;
        EXPECT_NE(Canvas(i).GetPageFont().family, L"Arial") << i;
    }
}

// ---- Shared tag fonts ----

TEST_F(StyleHandles, APageMapInTheNormalStateIsOneUndoStep)
{
    CPageView& view = OpenPage();
    CStylePublicFontHandle handle;
    // The second argument is 1 for the normal state and 0 for hover; the third is 0 for the page's
    // map and 1 for the project's. Null means there is no font for this tag yet.
    handle.SetPublicFont(nullptr, 1, 0);
    handle.SetFontKey(1, &view.GetPageData().pageFonts);
    handle.BindPage(nullptr, &view);
    CFontStyle font;
    font.size = 20;
    handle.SetFont(&font);
    ASSERT_EQ(view.GetPageData().pageFonts.count(1), 1u);
    EXPECT_EQ(view.GetPageData().pageFonts.at(1).size, 20);
    ASSERT_EQ(view.GetHistory().GetCount(), 1);
    EXPECT_NE(dynamic_cast<CActionElemeFont*>(view.GetHistory().GetAction(0)), nullptr);
    EXPECT_TRUE(Marked(view));
    view.GetHistory().Undo();
    // The key did not exist before the change, so undo has to remove the entry and not just reset
    // its values.
    EXPECT_EQ(view.GetPageData().pageFonts.count(1), 0u);
}

TEST_F(StyleHandles, TheProjectMapInTheHoverStateIsSavedAndRefreshesNoPage)
{
    CPageView& first = OpenPage(L"a.qel");
    CPageView& second = OpenPage(L"b.qel");
    // One entry per page, so the counts at the end show both a cleared history and an added step.
    first.GetHistory().AddBackground(AddBox(10, 10, 50, 50, &first));
    second.GetHistory().AddBackground(AddBox(10, 10, 50, 50, &second));
    CStylePublicFontHandle handle;
    handle.SetPublicFont(nullptr, 0, 1);
    handle.SetFontKey(1, &Project().GetPublicStyles());
    handle.BindPage(nullptr, &second);
    CFontStyle font;
    font.size = 20;
    handle.SetFont(&font);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "site.snx"));
    EXPECT_EQ(Project().GetPublicStyles().at(1).size, 20);
    EXPECT_EQ(first.GetHistory().GetCount(), 1);
    EXPECT_EQ(second.GetHistory().GetCount(), 1);
}

TEST_F(StyleHandles, DeletingAMissingSharedFontChangesNothing)
{
    CPageView& view = OpenPage();
    view.GetHistory().AddBackground(AddBox(10, 10, 50, 50));
    ASSERT_TRUE(Project().Save());
    const auto written = std::filesystem::last_write_time(Folder() / "site.snx");
    CStylePublicFontHandle handle;
    CFontStyle font;
    font.size = 20;
    handle.SetPublicFont(&font, 1, 1);
    // Key 7 has no entry in the map, so there is nothing to delete.
    handle.SetFontKey(7, &Project().GetPublicFonts());
    handle.BindPage(nullptr, &view);
    handle.DeletePublicFont();
    // An unchanged write time shows that the file was not saved again, which a check of its
    // contents could not tell.
    EXPECT_EQ(std::filesystem::last_write_time(Folder() / "site.snx"), written);
    EXPECT_EQ(view.GetHistory().GetCount(), 1);
    EXPECT_FALSE(Marked(view));
    // The handle still reports the font it was given, since the deletion did not take place.
    EXPECT_EQ(handle.GetFont()->size, 20);
}

TEST_F(StyleHandles, ASharedFontTheFileCannotTakeIsToldAndKept)
{
    CPageView& view = OpenPage();
    view.GetHistory().AddBackground(AddBox(10, 10, 50, 50));
    CFontStyle kept;
    kept.size = 14;
    Project().GetPublicFonts()[1] = kept;
    ASSERT_TRUE(Project().Save());
    tavrotest::ScriptedPrompts prompts;
    CStylePublicFontHandle handle;
    handle.SetPublicFont(&kept, 1, 1);
    handle.SetFontKey(1, &Project().GetPublicFonts());
    handle.BindPage(nullptr, &view);
    CFontStyle font;
    font.size = 20;
    {
        recordtest::FailNthFileOp fullDisk(os::FileOp::Write, 1);
        handle.SetFont(&font);
    }
    EXPECT_TRUE(handle.SaveFailed());
    // After the failed save the handle itself must report the old size, or a dialog reading it
    // would show a value that was not stored.
    EXPECT_EQ(handle.GetFont()->size, 14);
    {
        // A second failure is set up because the first covered one write in its own block.
        // Deleting must also put the entry back when the file cannot be written.
        recordtest::FailNthFileOp fullDisk(os::FileOp::Write, 1);
        handle.DeletePublicFont();
    }
    EXPECT_TRUE(handle.SaveFailed());
    // One message for the failed change and one for the failed deletion.
    EXPECT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(Project().GetPublicFonts().at(1).size, 14);
    CProjectModel reopened;
    reopened.projectFilePath = Project().projectFilePath;
    ASSERT_TRUE(CProjectLoader().ReadProject(reopened, Project().folder));
    EXPECT_EQ(reopened.GetPublicFonts().at(1).size, 14);
    EXPECT_EQ(view.GetHistory().GetCount(), 1);
}

TEST_F(StyleHandles, EveryClassIsDeletedThroughTheBase)
{
    CPageView& view = OpenPage();
    CElemeBaseAttrModel* box = AddBox(10, 10, 50, 50);
    CFontStyle font;
    font.size = 20;
    std::vector<std::unique_ptr<CStyleHandle>> handles;
    handles.push_back(std::make_unique<CStyleHandle>());
    handles.push_back(std::make_unique<CStyleModelHandle>());
    auto state = std::make_unique<CStyleEventHandle>();
    // The state is set through the concrete type before the move, because the list holds only base
    // pointers.
    state->SetEventState(L"onhover", nullptr);
    handles.push_back(std::move(state));
    handles.push_back(std::make_unique<CStyleProjectHandle>());
    auto shared = std::make_unique<CStylePublicFontHandle>();
    shared->SetPublicFont(&font, 1, 0);
    handles.push_back(std::move(shared));
    for (auto& handle : handles)
        handle->BindPage(box, &view);
    // Destroys the five handles through CStyleHandle pointers, which is defined behaviour only
    // while the base destructor is virtual. They are bound to a box and a view first, so
    // destruction runs with their links in place.
    handles.clear();
    SUCCEED();
}

}
