// Copy and paste through the clipboard with the canvas's keys: elements,
// text, image files and bitmaps put there by other programs.
#include "CanvasCommandFixture.h"

#include <cstring>
#include <fstream>
#include <filesystem>
#include <set>

#include "canvas/CClipImport.h"
#include "model/CImageAttr.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/Clipboard.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WinPath.h"
#include "support/KeptPlaces.h"

namespace clip_import_test {

using tavrotest::CanvasCommandFixture;
namespace fs = std::filesystem;

// Drives copy and paste with the canvas's keys and checks the elements, ids, rectangles, selection
// and image files that come out. The clipboard is filled by Ctrl+C, by plain text, or by a data
// object injected as if another program had put it there. Each test opens a page before it pastes,
// and image pastes are followed further, into the project's image folder. Helpers build bitmap
// blocks whose header may promise more than the block holds, which feeds the tests of refused
// input. Rectangles are compared as text so that a failure prints readable edges.
std::string Text(const CIntRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A bottom-up 24-bit bitmap block as the clipboard holds it: info header,
// then rows of 8 pixels (24 bytes, already a multiple of four).
std::string Dib24(int width, int height, std::size_t pixelBytes)
{
    // The fill leaves the header fields not set below at zero, among them the compression, which
    // means plain uncompressed pixels.
    std::string block(40, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(&block[at], &value, 4); };
    put32(0, 40);
    put32(4, std::uint32_t(width));
    put32(8, std::uint32_t(height));
    // Planes and bit count are 16-bit little-endian fields, so setting the low byte is enough
    // while the high byte stays zero.
    block[12] = 1;
    block[14] = 24;
    // The pixel bytes are counted apart from width and height, so a caller can make a header that
    // disagrees with its data.
    block.append(pixelBytes, '\x80');
    return block;
}

class ClipImport : public CanvasCommandFixture {
protected:
    void Paste()
    {
        // A paste leaves its copy selected, and a selected element steers where the next paste
        // goes. Clearing first keeps repeated pastes at the top level; tests that need a target
        // press the key themselves.
        Selection().Clear(false);
        Key('V', true);
    }
    std::set<std::wstring> Ids() const
    {
        std::set<std::wstring> ids;
        // Walks the top-level elements; children are reached through their parents and are not
        // counted here.
        for (const CElemeBaseAttrModel* element : const_cast<ClipImport*>(this)->Elements())
            ids.insert(element->GetId());
        return ids;
    }
    std::size_t ImageFiles() const
    {
        const fs::path folder = os::ResolveWinPath(WinPath("HTML/Images"));
        // The folder may not exist while no image has been stored, and a directory iterator on a
        // missing path would throw.
        if (!fs::exists(folder))
            return 0;
        return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

// The page width decides where the second paste lands, and the rectangle is where it is expected.
// The first paste fits in both cases.
struct PlacementCase {
    const char* name;
    int pageWidth;
    CIntRect second;
};

class PastePlacement : public ClipImport, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PastePlacement, TwoPastesMakeTwoSetsWithNewIdsAfterTheLastElement)
{
    Open();
    View().GetPageData().width = GetParam().pageWidth;
    CElemeBaseAttrModel* box = AddBox(nullptr, 0, 0, 100, 50);
    CElemeBaseAttrModel* child = AddBox(box, 10, 10, 20, 20);
    Select({box});
    Key('C', true);
    Paste();
    Paste();
    // One original and two copies; the copied children hang below their boxes and do not add to
    // this list.
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Ids().size(), 3u);
    // Copies are appended in the order of the pastes, so the first copy follows the original and
    // the second is last.
    CElemeBaseAttrModel* first = *std::next(Elements().begin());
    CElemeBaseAttrModel* second = Elements().back();
    EXPECT_EQ(Text(first->GetRect()), Text({100, 0, 200, 50}));
    EXPECT_EQ(Text(second->GetRect()), Text(GetParam().second));
    for (CElemeBaseAttrModel* copy : {first, second}) {
        ASSERT_EQ(copy->children.size(), 1u);
        CElemeBaseAttrModel* copiedChild = copy->children.front();
        EXPECT_NE(copiedChild->GetId(), child->GetId());
        EXPECT_EQ(copiedChild->parent, copy);
        EXPECT_EQ(copiedChild->parentId, copy->GetId());
        // Children keep page coordinates, so they must move along with their box: a copy at 100
        // needs its child at 110. A child left at 10 would give -90.
        EXPECT_EQ(copiedChild->GetLeft() - copy->GetLeft(), 10);
    }
    EXPECT_NE(first->children.front()->GetId(), second->children.front()->GetId());
    EXPECT_EQ(Selection().GetList(), CElementList{second});
    // Each paste is one step.
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(Elements().size(), 2u);
}

// Pasting with Ctrl+V, undoing with Ctrl+Z and redoing: the pasted copies,
// their children and the elements already there sit at the places their
// lists keep for them.
TEST_F(ClipImport, PastedElementsAndTheirChildrenAreAtTheirKeptPlaces)
{
    Open();
    CElemeBaseAttrModel* box = AddBox(nullptr, 0, 0, 100, 50);
    // Two children, and a second top-level box below, give both lists several places, so a wrong
    // place after a paste, undo or redo can show up.
    AddBox(box, 10, 10, 20, 20);
    AddBox(box, 40, 10, 20, 20);
    AddBox(nullptr, 0, 100, 100, 50);
    Select({box});
    Key('C', true);
    Paste();
    Paste();
    ASSERT_EQ(Elements().size(), 4u);
    EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(Elements())) << "after the pastes";
    EXPECT_EQ(Undo(), 1);
    EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(Elements())) << "after the undo";
    Key('Y', true);
    // The redo must bring back the copy that the undo removed, giving two originals and two copies
    // again.
    ASSERT_EQ(Elements().size(), 4u);
    EXPECT_TRUE(tavrotest::EveryElementAtItsKeptPlace(Elements())) << "after the redo";
}

// With copies 100 wide, the second would span 200 to 300. That fits a page of 1000; on a page of
// 250 it passes the edge, so it goes under the first copy instead, with the same left of 100 and a
// top of 50.
INSTANTIATE_TEST_SUITE_P(Room, PastePlacement,
                         testing::Values(PlacementCase{"RightWhenItFits", 1000, {200, 0, 300, 50}},
                                         PlacementCase{"BelowOtherwise", 250, {100, 50, 200, 100}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ClipImport, WithAnImageSelectedThePasteGoesIntoItsContainer)
{
    Open();
    CElemeBaseAttrModel* container = AddBox(nullptr, 0, 0, 500, 400);
    CElemeBaseAttrModel* image = AddBox(container, 10, 10, 50, 50, ElemeKind::Image);
    CElemeBaseAttrModel* box = AddBox(nullptr, 600, 0, 40, 30);
    Select({box});
    Key('C', true);
    Select({image});
    // The key is pressed directly because Paste() would first drop the selected image, which is
    // what picks the container.
    Key('V', true);
    ASSERT_EQ(container->children.size(), 2u);
    CElemeBaseAttrModel* pasted = container->children.back();
    EXPECT_EQ(pasted->parent, container);
    // The copy starts at the image's right edge, 10 + 50 = 60, on the image's top of 10, and keeps
    // its own size of 40 by 30.
    EXPECT_EQ(Text(pasted->GetRect()), Text({60, 10, 100, 40}));
    EXPECT_TRUE(image->children.empty());
}

// A browser ends a button where another starts: a pasted button, or a box
// holding one, goes beside the selected button (or the button around the
// selected box), while anything else still goes into it.
TEST_F(ClipImport, APasteKeepsAButtonOutOfAButton)
{
    Open();
    CElemeBaseAttrModel* container = AddBox(nullptr, 0, 0, 500, 400);
    CElemeBaseAttrModel* button = AddBox(container, 10, 10, 200, 150, ElemeKind::Button);
    CElemeBaseAttrModel* inside = AddBox(button, 20, 20, 60, 40);
    CElemeBaseAttrModel* loneButton = AddBox(container, 300, 10, 80, 40, ElemeKind::Button);
    CElemeBaseAttrModel* plainBox = AddBox(nullptr, 600, 0, 40, 30);
    CElemeBaseAttrModel* copiedButton = AddBox(nullptr, 600, 100, 40, 30, ElemeKind::Button);
    CElemeBaseAttrModel* holder = AddBox(nullptr, 600, 200, 60, 50);
    AddBox(holder, 605, 205, 20, 20, ElemeKind::Button);

    // Names the element copied, the one selected at the paste, and the parent the copy must end up
    // with.
    struct Case {
        const char* name;
        CElemeBaseAttrModel* copied;
        CElemeBaseAttrModel* selected;
        CElemeBaseAttrModel* parent;
    };
    const Case cases[] = {
        {"a button with the button selected", copiedButton, button, container},
        {"a button with a box in the button selected", copiedButton, inside, container},
        {"a box holding a button with the button selected", holder, button, container},
        {"a box holding a button with a box in the button selected", holder, inside, container},
        {"a button with a childless button selected", copiedButton, loneButton, container},
        {"a box with the button selected", plainBox, button, button},
        {"a box with a box in the button selected", plainBox, inside, inside},
    };
    // The undo closing each round takes the copy out again, so every case starts from the same
    // layout.
    for (const Case& c : cases) {
        Select({c.copied});
        Key('C', true);
        Select({c.selected});
        Key('V', true);
        // The paste selects just its copy, which makes the selection a way to find it whichever
        // parent it was given.
        ASSERT_EQ(Selection().GetCount(), 1) << c.name;
        const CElemeBaseAttrModel* pasted = Selection().GetFirst();
        EXPECT_EQ(pasted->parent, c.parent) << c.name;
        EXPECT_EQ(Undo(), 1) << c.name;
    }
}

TEST_F(ClipImport, TextReplacesTheTextOfASelectedTextBoxAsOneStep)
{
    Open();
    CElemeBaseAttrModel* text = AddBox(nullptr, 0, 0, 200, 30);
    text->SetText(L"old");
    os::Clipboard::SetText(L"新的文字");
    Select({text});
    Key('V', true);
    EXPECT_EQ(text->GetText(), L"新的文字");
    // The text went into the selected box, so no second element may appear.
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(text->GetText(), L"old");
}

TEST_F(ClipImport, TextWithoutSelectionBecomesATextElement)
{
    Open();
    os::Clipboard::SetText(L"a\tb");
    Key('V', true);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements().front()->kind, ElemeKind::Div);
    // The tab is replaced by four spaces.
    EXPECT_EQ(Elements().front()->GetText(), L"a    b");
    EXPECT_EQ(Selection().GetList(), Elements());
}

TEST_F(ClipImport, CopyWithNothingSelectedLeavesTheClipboardAlone)
{
    Open();
    AddBox(nullptr, 0, 0, 100, 50);
    os::Clipboard::SetText(L"kept");
    // An empty copy must not overwrite what the user put on the clipboard earlier.
    Key('C', true);
    EXPECT_EQ(os::Clipboard::GetText(), std::optional<std::wstring>(L"kept"));
}

TEST_F(ClipImport, AStrangeElementBlockFallsBackToTheText)
{
    Open();
    os::DataObject data;
    // Eight meaningless bytes under the canvas's own format name: the format is found, but its
    // content cannot be read as elements, so the paste has to go on to the text.
    data.SetData(os::Clipboard::RegisterFormat(CClipImport::kFormatName), std::string(8, '\x7f'));
    data.SetText(L"text");
    os::Clipboard::InjectFromDesktop(data);
    Key('V', true);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements().front()->GetText(), L"text");
}

TEST_F(ClipImport, AnImageFileImportedTwiceIsCopiedOnce)
{
    Open();
    tavrotest::TempDir outside;
    const fs::path picture = outside.Path() / "Photo.PNG";
    ASSERT_TRUE(gfx::ImageFile::Save(gfx::Bitmap(12, 9), picture, "image/png"));
    // This file is passed along with the picture and must be skipped without stopping the
    // picture's import.
    std::ofstream(outside.Path() / "notes.txt") << "not a picture";
    os::DataObject data;
    data.SetFiles({os::FromUtf8(picture.string()), os::FromUtf8((outside.Path() / "notes.txt").string())});
    os::Clipboard::InjectFromDesktop(data);
    Paste();
    Paste();
    ASSERT_EQ(Elements().size(), 2u);
    // Both elements share one stored file, so the second paste reused the first copy.
    EXPECT_EQ(ImageFiles(), 1u);
    const CElemeBaseAttrModel* first = Elements().front();
    const CElemeBaseAttrModel* second = Elements().back();
    ASSERT_TRUE(first->imageAttr && second->imageAttr);
    EXPECT_EQ(first->imageAttr->path, second->imageAttr->path);
    // Searching backwards from position 0 can match just at the start, which makes this a test of
    // the path's beginning.
    EXPECT_EQ(first->imageAttr->path.rfind(L"images\\", 0), 0u);
    EXPECT_EQ(first->imageAttr->name, L"Photo");
    EXPECT_EQ(first->kind, ElemeKind::Image);
    EXPECT_EQ(first->GetWidth(), 12);
    EXPECT_EQ(first->GetHeight(), 9);
}

TEST_F(ClipImport, OnlyFilesThatAreNotPicturesPasteNothing)
{
    Open();
    tavrotest::TempDir outside;
    std::ofstream(outside.Path() / "a.txt") << "a";
    // The extension alone must not be enough: this file is named like a picture but does not hold
    // one.
    std::ofstream(outside.Path() / "b.png") << "not really a png";
    os::DataObject data;
    data.SetFiles({os::FromUtf8((outside.Path() / "a.txt").string()), os::FromUtf8((outside.Path() / "b.png").string())});
    os::Clipboard::InjectFromDesktop(data);
    Paste();
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(ImageFiles(), 0u);
}

TEST_F(ClipImport, ABitmapBecomesAJpegAndAnImageElementOfItsSize)
{
    Open();
    os::DataObject data;
    // Eight pixels of three bytes make 24 bytes a row, and eight rows make 192, exactly what the
    // header promises.
    data.SetData(os::CF_DIB, Dib24(8, 8, 8 * 24));
    os::Clipboard::InjectFromDesktop(data);
    Paste();
    ASSERT_EQ(Elements().size(), 1u);
    const CElemeBaseAttrModel* image = Elements().front();
    EXPECT_EQ(image->kind, ElemeKind::Image);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(image->GetHeight(), 8);
    ASSERT_TRUE(image->imageAttr);
    const std::wstring& path = image->imageAttr->path;
    // After the folder come 32 characters of file name and the four of the extension.
    ASSERT_EQ(path.size(), std::wstring(L"images\\").size() + 32 + 4);
    EXPECT_EQ(path.substr(path.size() - 4), L".jpg");
    // The stored path begins with a seven-character folder part, which is cut off here and
    // replaced by the folder's place in the project.
    const fs::path file = os::ResolveWinPath(WinPath("HTML/Images/" + os::ToUtf8(path.substr(7))));
    const gfx::Bitmap saved = gfx::ImageFile::Load(file);
    EXPECT_EQ(saved.Width(), 8);
    EXPECT_EQ(saved.Height(), 8);
}

struct BadDib {
    const char* name;
    std::string block;
};

class BadBitmaps : public ClipImport, public testing::WithParamInterface<BadDib> {};

TEST_P(BadBitmaps, ThatOverrunTheirBlockWriteNothing)
{
    Open();
    // The converter is asked directly first; the paste below then shows that the refusal also
    // leaves no element and no file behind.
    EXPECT_FALSE(CClipImport::DibToBitmapFile(GetParam().block).has_value());
    os::DataObject data;
    data.SetData(os::CF_DIB, GetParam().block);
    os::Clipboard::InjectFromDesktop(data);
    Paste();
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(ImageFiles(), 0u);
}

std::string WithBitCount(std::string block, char bits)
{
    // Changes the low byte of the bit count and leaves the pixels as they were, so the rows need
    // more bytes than there are.
    block[14] = bits;
    return block;
}

std::string WithHeaderSize(std::string block, std::uint32_t size)
{
    // The header's first field is its own size, from which a reader works out where the pixels
    // start.
    std::memcpy(&block[0], &size, 4);
    return block;
}

// The blocks carry up to 192 pixel bytes. Nine rows need 216, 32-bit pixels need 256, and 191
// bytes are one short. A header size of 4000 points past the block, the huge width overflows
// 32-bit arithmetic once multiplied by the pixel size, and 20 bytes cannot hold the 40-byte
// header.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BadBitmaps,
    testing::Values(BadDib{"TallerThanItsPixels", Dib24(8, 9, 8 * 24)},
                    BadDib{"MoreBitsThanItsPixels", WithBitCount(Dib24(8, 8, 8 * 24), 32)},
                    BadDib{"PixelsCutShort", Dib24(8, 8, 8 * 24 - 1)},
                    BadDib{"HeaderLargerThanTheBlock", WithHeaderSize(Dib24(8, 8, 0), 4000)},
                    BadDib{"HugeWidth", Dib24(0x7fffffff, 8, 8 * 24)},
                    BadDib{"ShorterThanAHeader", std::string(20, '\0')}),
    [](const auto& info) { return info.param.name; });

}
