// An element shown as a sample row makes it: shown or hidden, coloured, with
// a picture from the HTML folder, and the class entries the page writer
// reads; paths that leave the HTML folder and unreadable values change
// nothing on the element.
#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/ElementDataCalls.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CStyleTable.h"
#include "model/CTEventQueue.h"
#include "model/ElemeKind.h"
#include "model/helpers/HideDelta.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/CanvasFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using tavrotest::CanvasFixture;

namespace element_data_calls_test {

// The one column name used for the call record, the sample row and the class entry, so that the
// three meet.
constexpr wchar_t kColumn[] = L"c";

class ElementDataCalls : public CanvasFixture {
protected:
    ElementDataCalls()
    {
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(dir_.Path().string());
        CanvasServices().SetCurrentProject(std::move(project));
        const std::filesystem::path html = dir_.Path() / "HTML";
        std::filesystem::create_directories(html / "images");
        SavePicture(html / "images" / "a.png", 30, 20);
        // These two files exist so that the templates a.png and a@@b.png cannot fail for want of a
        // picture: a refusal there comes from the template rule.
        SavePicture(html / "a.png", 5, 5);
        SavePicture(html / "a@b.png", 5, 5);
        Open(400, 300);
    }
    // The current project is process-wide, so it is dropped here. This body runs before dir_ is
    // destroyed, so the project is let go while its folder still exists.
    ~ElementDataCalls() override { CanvasServices().SetCurrentProject(nullptr); }

    static void SavePicture(const std::filesystem::path& path, int width, int height)
    {
        gfx::Bitmap picture(width, height, gfx::PixelFormat::Argb32);
        picture.Fill(0xFF0000FFu);
        ASSERT_TRUE(gfx::ImageFile::Save(picture, path, "image/png"));
    }
    CPageView* View() { return canvas_->GetPageView(); }
    static void Call(CElemeBaseAttrModel* element, int kind)
    {
        element->calls = std::make_unique<CFunCallRecord>();
        element->calls->Add(kind, kColumn);
    }
    // Returns null when the element has no classes or none under kColumn. The result points into
    // the view's map, so tests look it up again after a change instead of keeping it.
    const CCssClassTable::Entry* EntryOf(const CElemeBaseAttrModel* element)
    {
        const CCssClassTable::ClassMap* classes = View()->GetClassMap().FindClasses(element->GetId());
        if (!classes || !classes->count(kColumn))
            return nullptr;
        return &classes->at(kColumn);
    }

    tavrotest::TempDir dir_;
};

TEST_F(ElementDataCalls, ShowValuesTrueAndOneOnlyAndAHiddenElementFreesItsRow)
{
    struct Case {
        const wchar_t* value;
        bool shown;
    };
    // Case does not matter, but a blank before the word does, and an empty value hides the
    // element.
    const Case cases[] = {{L"TRUE", true}, {L"1", true}, {L" true", false}, {L"yes", false}, {L"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.value));
        View()->GetClassMap().Clear();
        CElemeBaseAttrModel* box = AddBox(0, 0 + 200 * 0, 100, 50);
        CElemeBaseAttrModel* below = AddBox(0, 50, 100, 50);
        box->rowId = L"r1";
        below->rowId = L"r2";
        Call(box, kFunCallShow);
        // The height to be freed is worked out before the call changes the box, and the top of the
        // box below is read before the queue can move it.
        const CIntPair delta = ComputeHideDelta(*box, View());
        const int belowTop = below->GetTop();
        ApplyElementDataCalls(box->GetId(), *box, {{kColumn, c.value}}, View());
        // Shown equals the visible mark: no layout event is waiting.
        EXPECT_EQ(View()->GetQueue().Run(), !c.shown);
        EXPECT_EQ(box->visible != 0, c.shown);
        ASSERT_NE(EntryOf(box), nullptr);
        EXPECT_EQ(EntryOf(box)->className, c.shown ? L"" : L"_none");
        // Hiding moves the box below through the event that the queue ran above, upwards by
        // delta.second; a shown box leaves it in place.
        EXPECT_EQ(below->GetTop(), c.shown ? belowTop : belowTop - delta.second);
        // The page's list is emptied before the boxes are deleted, so that it holds no pointers to
        // freed elements.
        Elements().clear();
        delete box;
        delete below;
    }
}

TEST_F(ElementDataCalls, ColoursAreKeywordsHexOrRgbWithoutBlanks)
{
    struct Case {
        const wchar_t* value;
        bool accepted;
        CColorRGBA colour;
    };
    // Components run to 255, alpha included, so 256 and 300 are refused; a blank after a comma, a
    // missing component or a hex value without # is refused too.
    const Case cases[] = {
        {L"rgb(255,0,0)", true, CColorRGBA::FromRGBA(255, 0, 0, 255)},
        {L"RGB(255,0,0,128)", true, CColorRGBA::FromRGBA(255, 0, 0, 128)},
        {L"red", true, CColorRGBA::FromRGBA(255, 0, 0, 255)},
        {L"#f00", true, CColorRGBA::FromRGBA(255, 0, 0, 255)},
        {L"rgb(255, 0, 0)", false, {}},
        {L"rgb(256,0,0)", false, {}},
        {L"rgb(1,2,3,300)", false, {}},
        {L"rgb(1,2)", false, {}},
        {L"f00", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.value));
        CElemeBaseAttrModel* box = AddBox(0, 0, 100, 50);
        // Starting without a style table shows that the call makes one, even when the colour is
        // then refused.
        box->SetStyleTable(nullptr);
        Call(box, kFunCallBgColor);
        // An accepted colour takes the next class number, so with a counter of 4 the class is s5.
        const int counter = View()->GetClassMap().GetCounter();
        ApplyElementDataCalls(box->GetId(), *box, {{kColumn, c.value}}, View());
        ASSERT_NE(box->GetStyleTable(), nullptr);
        ASSERT_NE(EntryOf(box), nullptr);
        const CColorRGBA& got = box->GetStyleTable()->backgroundColor;
        if (c.accepted) {
            EXPECT_TRUE(got.Equals(c.colour));
            EXPECT_EQ(EntryOf(box)->className, L"s" + std::to_wstring(counter + 1));
            EXPECT_EQ(EntryOf(box)->declarations, L"background-color:" + c.colour.ToCssString());
        } else {
            // A refused value still leaves an entry, with an empty class name and no declarations,
            // and the background stays unset.
            EXPECT_FALSE(got.IsSet());
            EXPECT_EQ(*EntryOf(box), (CCssClassTable::Entry{L"", L""}));
        }
        Elements().clear();
        delete box;
    }
}

TEST_F(ElementDataCalls, PicturesComeOnlyFromInsideTheHtmlFolder)
{
    struct Case {
        const wchar_t* value;
        bool loads;
    };
    const Case cases[] = {
        {L"images/a.png", true},
        {L"images\\a.png", true},
        {L"../../etc/hostname", false},
        {L"/etc/hostname", false},
        {L"C:\\a.png", false},
        {L"images/missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.value));
        CElemeBaseAttrModel* image = AddBox(0, 0, 60, 40);
        image->kind = ElemeKind::Image;
        Call(image, kFunCallImage);
        ApplyElementDataCalls(image->GetId(), *image, {{kColumn, c.value}}, View());
        // The value is recorded whether or not the picture came.
        ASSERT_NE(EntryOf(image), nullptr);
        // The entry holds the value as given, so a backslash stays in it, while the path stored
        // with the picture has a forward slash.
        EXPECT_EQ(EntryOf(image)->className, c.value);
        ASSERT_EQ(image->imageAttr != nullptr, c.loads);
        if (c.loads) {
            const CImageAttr& a = *image->imageAttr;
            EXPECT_EQ(a.imageId, image->GetId() + L"5");
            EXPECT_EQ(a.path, L"images/a.png");
            EXPECT_EQ(a.type, 3);
            EXPECT_EQ(a.extension, L".png");
            // xValue and yValue are the picture's own 30 by 20 pixels, while width and height are
            // those of the element's box.
            EXPECT_EQ(a.xValue, 30);
            EXPECT_EQ(a.yValue, 20);
            EXPECT_EQ(a.width, 60);
            EXPECT_EQ(a.height, 40);
        }
        Elements().clear();
        delete image;
    }
}

TEST_F(ElementDataCalls, AnImageTemplateNeedsAReferenceAndTakesTheRowsValues)
{
    struct Case {
        const wchar_t* imageTemplate;
        const wchar_t* loaded;  // null: no picture
    };
    // With pic = a, images/@pic.png becomes images/a.png. A template without a reference loads
    // nothing, a doubled @ does not count as a reference, and a path out of the HTML folder is
    // refused even with one.
    const Case cases[] = {
        {L"images/@pic.png", L"images/a.png"},
        {L"a.png", nullptr},
        {L"a@@b.png", nullptr},
        {L"../@pic.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << os::ToUtf8(c.imageTemplate));
        CElemeBaseAttrModel* image = AddBox(0, 0, 60, 40);
        image->kind = ElemeKind::Image;
        image->imageDataTemplate = c.imageTemplate;
        ApplyElementDataCalls(image->GetId(), *image, {{L"pic", L"a"}}, View());
        ASSERT_EQ(image->imageAttr != nullptr, c.loaded != nullptr);
        if (c.loaded) {
            EXPECT_EQ(image->imageAttr->path, c.loaded);
        }
        Elements().clear();
        delete image;
    }
}

TEST_F(ElementDataCalls, TextCallsTakeTheValueOrRecordTheCurrentText)
{
    CElemeBaseAttrModel* box = AddBox(0, 0, 100, 50);
    box->SetText(L"before");
    Call(box, kFunCallText);
    // The row has no value for the column, so the text stays and the entry takes the current one.
    // The same call record then serves the second row, whose value replaces both.
    ApplyElementDataCalls(box->GetId(), *box, {{L"other", L"x"}}, View());
    EXPECT_EQ(box->GetText(), L"before");
    EXPECT_EQ(EntryOf(box)->className, L"before");
    ApplyElementDataCalls(box->GetId(), *box, {{kColumn, L"after"}}, View());
    EXPECT_EQ(box->GetText(), L"after");
    EXPECT_EQ(EntryOf(box)->className, L"after");
}

}
