// The in-place text editor through the canvas window: keys arrive as the
// main view forwards them (0x19F1), characters as the window's own.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CStyleTable.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/CanvasFixture.h"
#include "support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace in_place_editor_test {

using namespace os;

constexpr int kF2 = 0x71;

// Hosts a canvas with a 600 by 400 page. A test adds elements with Add, calls Show to lay out the
// page and select some of them, then drives the editor with Key, CtrlChar and the harness's
// typing. It checks the open editor through Editor, and the committed result through the element's
// text and PageSteps.
class InPlaceEditorTest : public testing::Test {
protected:
    InPlaceEditorTest()
    {
        // The draw object is set before the view is created, and the page view is bound before
        // GetPageData is used to size the page.
        canvas_.SetDraw(std::make_unique<GDIDraw>());
        canvas_.CreateView(&host_, RECT{0, 0, 800, 600}, nullptr);
        canvas_.BindPageView(std::make_unique<CPageView>());
        canvas_.GetPageData()->width = 600;
        canvas_.GetPageData()->height = 400;
    }
    ~InPlaceEditorTest() override
    {
        // An edit a test left open is dropped without committing, and the history is emptied while
        // the canvas and its page view still exist.
        canvas_.GetTextEditor().EndEdit(false);
        canvas_.GetPageView()->GetHistory().Clear();
    }

    CElemeBaseAttrModel* Add(std::int32_t kind, int left, int top, int width, int height, const std::wstring& text)
    {
        auto* element = new CElemeBaseAttrModel();
        // 28 fixed characters plus a four digit number, 1001 for the first element, give distinct
        // ids of 32 characters.
        element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
        element->kind = kind;
        element->SetRect(left, top, left + width, top + height);
        // The element sits directly on the page, so its offset in the parent equals its page
        // position.
        element->offsetInParent = {float(left), float(top)};
        element->page = canvas_.GetPageData();
        element->text = text;
        // The page's element list receives the raw pointer; the fixture itself does not delete it.
        canvas_.GetElements()->push_back(element);
        return element;
    }

    // Attaches and shows the page, then selects the elements.
    void Show(std::initializer_list<CElemeBaseAttrModel*> selected)
    {
        canvas_.AttachPage();
        canvas_.UpdateExtents(true);
        canvas_.Show(true);
        canvas_.ReloadPage(0);
        harness_.Pump();
        for (CElemeBaseAttrModel* element : selected) {
            // Called for its effect, not its result: the element should have its draw object
            // before it is selected. Tests that change the selection later repeat the same pair of
            // calls.
            canvas_.GetPageView()->GetDrawObject(*element);
            canvas_.GetSelection()->Add(element, false);
        }
        SetFocus(canvas_.m_hWnd);
    }

    // SendMessage returns only after the canvas has handled the key, so tests can check the editor
    // at once without pumping.
    void Key(int vk) { canvas_.SendMessage(CUWrokEventView::kForwardedKeyDown, WPARAM(vk), 0); }
    // Sends the control character that Ctrl and a letter produce, which is the letter's place in
    // the alphabet: 26 is Ctrl+Z for undo, 25 is Ctrl+Y for redo.
    void CtrlChar(wchar_t character)
    {
        harness_.KeyDown(VK_CONTROL);
        canvas_.SendMessage(WM_CHAR, WPARAM(character), 0);
        harness_.KeyUp(VK_CONTROL);
    }
    CUIViewRectText& Editor() { return canvas_.GetTextEditor(); }
    // Counts the page's undo steps. The editor's own undo inside an open edit is separate and does
    // not show here.
    int PageSteps() { return canvas_.GetPageView()->GetHistory().GetCount(); }

    // Declared first so that it outlives the host window and the canvas.
    TestHarness harness_;
    tavrotest::CanvasHost host_{RECT{0, 0, 800, 600}};
    CGDIWorkView canvas_;
    int count_ = 0;
};

// F2 opens the editor with the whole text selected, so typing replaces "old". Enter starts a
// second paragraph and Tab commits, and however many keys were typed, the page gets a single step.
// The star in the title marks the page as changed.
TEST_F(InPlaceEditorTest, TypingEnterAndTabCommitOnePageStep)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"old");
    Show({box});
    Key(kF2);
    ASSERT_TRUE(Editor().IsEditing());
    harness_.Type(L"abc");
    Key(VK_RETURN);
    harness_.Type(L"d");
    EXPECT_EQ(Editor().GetLines().size(), 2u);
    Key(VK_TAB);
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(box->GetText(), L"abc\r\nd");
    EXPECT_EQ(PageSteps(), 1);
    EXPECT_NE(canvas_.GetPageView()->GetTitle().find(L'*'), std::wstring::npos);
}

// A tab in a text takes four blanks of width, in the editor as on the page:
// the editor wraps it where the page does and keeps the box's height.
TEST_F(InPlaceEditorTest, ATabTakesTheWidthOfFourBlanks)
{
    const std::wstring words = L"tab\tin front of words that wrap";
    CElemeBaseAttrModel* tabbed = Add(ElemeKind::Div, 20, 20, 120, 80, words);
    CElemeBaseAttrModel* blanks = Add(ElemeKind::Div, 20, 120, 120, 80, L"tab    in front of words that wrap");
    Show({});
    // Opens the editor only to read its lines and closes it without committing. The text is
    // cleared because it differs between the two boxes; start, width and the other layout values
    // remain to be compared.
    const auto linesOf = [&](CElemeBaseAttrModel& box) {
        Editor().BeginEdit(box);
        std::vector<CEditLine> lines = Editor().GetLines();
        Editor().EndEdit(false);
        for (CEditLine& line : lines)
            line.text.clear();
        return lines;
    };
    const std::vector<CEditLine> withTab = linesOf(*tabbed);
    // With a single line there would be no wrap to compare.
    ASSERT_GT(withTab.size(), 1u);
    EXPECT_GT(withTab[0].width, 0);
    std::vector<CEditLine> withBlanks = linesOf(*blanks);
    // Past the tab, the text is three characters shorter.
    for (std::size_t i = 1; i < withBlanks.size(); ++i)
        withBlanks[i].start -= 3;
    // The blanks' version is three characters longer from the first line on, so after the shift
    // above, a line starting at 15 there must match one starting at 12 here.
    EXPECT_EQ(withTab, withBlanks);
    EXPECT_EQ(tabbed->GetText(), words);
    EXPECT_EQ(PageSteps(), 0);
}

// Tab closes the editor as a commit, but a text equal to the old one must not leave an empty undo
// step on the page.
TEST_F(InPlaceEditorTest, AnUnchangedCommitRecordsNothing)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"same");
    Show({box});
    Key(kF2);
    Key(VK_TAB);
    EXPECT_EQ(box->GetText(), L"same");
    EXPECT_EQ(PageSteps(), 0);
}

// F2 needs exactly one selected element, and that one must hold editable text: two boxes together
// do nothing, nor does an image or a text input selected alone.
TEST_F(InPlaceEditorTest, F2EditsOnlyOneSelectedTextElement)
{
    CElemeBaseAttrModel* a = Add(ElemeKind::Div, 20, 20, 100, 40, L"a");
    CElemeBaseAttrModel* b = Add(ElemeKind::Div, 20, 100, 100, 40, L"b");
    CElemeBaseAttrModel* image = Add(ElemeKind::Image, 200, 20, 80, 60, L"");
    CElemeBaseAttrModel* input = Add(ElemeKind::TextInput, 300, 20, 100, 22, L"");
    Show({a, b});
    Key(kF2);
    EXPECT_FALSE(Editor().IsEditing());
    for (CElemeBaseAttrModel* element : {image, input}) {
        canvas_.GetSelection()->Clear(false);
        canvas_.GetPageView()->GetDrawObject(*element);
        canvas_.GetSelection()->Add(element, false);
        Key(kF2);
        EXPECT_FALSE(Editor().IsEditing()) << element->kind;
    }
}

// A box 5 wide still gets one character on each line, so four letters make four lines. With the
// width unit set to Min the text stays on one line, even though the box is only 30 wide.
TEST_F(InPlaceEditorTest, ANarrowBoxWrapsEveryCharacterAndMinWidthNeverWraps)
{
    CElemeBaseAttrModel* narrow = Add(ElemeKind::Div, 20, 20, 5, 40, L"");
    CElemeBaseAttrModel* shrink = Add(ElemeKind::Div, 20, 100, 30, 40, L"");
    shrink->width.unit = UnitCode::Min;
    Show({narrow});
    Key(kF2);
    harness_.Type(L"wxyz");
    ASSERT_EQ(Editor().GetLines().size(), 4u);
    for (const CEditLine& line : Editor().GetLines())
        EXPECT_EQ(line.text.size(), 1u);
    Key(VK_TAB);

    canvas_.GetSelection()->Clear(false);
    canvas_.GetPageView()->GetDrawObject(*shrink);
    canvas_.GetSelection()->Add(shrink, false);
    Key(kF2);
    harness_.Type(L"a long line of text");
    EXPECT_EQ(Editor().GetLines().size(), 1u);
}

// The caret stands between a and b. In the pasted text \r\n ends a paragraph, while the lone \r
// disappears and joins y to z. Undo takes the whole paste out at once and redo puts it back.
TEST_F(InPlaceEditorTest, PasteKeepsOneParagraphEndPerLineBreakAndUndoRemovesItsRange)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"");
    Show({box});
    Key(kF2);
    harness_.Type(L"ab");
    Key(VK_LEFT);
    Editor().InsertText(L"x\r\ny\rz", true);
    EXPECT_EQ(Editor().GetText(), L"ax\r\nyzb");
    CtrlChar(26);
    EXPECT_EQ(Editor().GetText(), L"ab");
    CtrlChar(25);
    EXPECT_EQ(Editor().GetText(), L"ax\r\nyzb");
    // Ctrl+B is no edit at all.
    CtrlChar(2);
    EXPECT_EQ(Editor().GetText(), L"ax\r\nyzb");
}

// Undo also restores the caret between a and b, which is why the q lands there. Typing it discards
// the undone Enter, so the last redo changes nothing.
TEST_F(InPlaceEditorTest, EnterUndoneJoinsAndRedoneSplitsAndAnEditDropsTheTail)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"");
    Show({box});
    Key(kF2);
    harness_.Type(L"ab");
    Key(VK_LEFT);
    Key(VK_RETURN);
    EXPECT_EQ(Editor().GetText(), L"a\r\nb");
    CtrlChar(26);
    EXPECT_EQ(Editor().GetText(), L"ab");
    CtrlChar(25);
    EXPECT_EQ(Editor().GetText(), L"a\r\nb");
    CtrlChar(26);
    harness_.Type(L"q");
    CtrlChar(25);  // the tail went with the new edit
    EXPECT_EQ(Editor().GetText(), L"aqb");
}

// The first Left collapses the full selection to its start. Three steps right then pass a, b and
// the paragraph break, which counts as one position, and stop before c. After the undo, one Left
// returns to the end of ab, where Delete joins the same two paragraphs from the other side.
TEST_F(InPlaceEditorTest, BackspaceAtAParagraphStartJoinsAndDeleteAtItsEndUndoesInOneStep)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"ab\r\ncd");
    Show({box});
    Key(kF2);
    Key(VK_LEFT);  // to the selection start
    for (int i = 0; i < 3; ++i)
        Key(VK_RIGHT);
    harness_.PressKey(VK_BACK, 8);
    EXPECT_EQ(Editor().GetText(), L"abcd");
    EXPECT_EQ(Editor().GetLines().size(), 1u);
    CtrlChar(26);
    EXPECT_EQ(Editor().GetText(), L"ab\r\ncd");
    Key(VK_LEFT);
    Key(VK_DELETE);
    EXPECT_EQ(Editor().GetText(), L"abcd");
    CtrlChar(26);
    EXPECT_EQ(Editor().GetText(), L"ab\r\ncd");
}

// Holds the editor to its main invariant: after any edit, the lines it keeps must equal those from
// wrapping the whole text anew. The cases cover one character per line, two ordinary widths and a
// box that does not wrap.
TEST_F(InPlaceEditorTest, RandomEditsKeepTheLinesOfAWholeLayout)
{
    struct Case {
        int width;
        bool minWidth;
    };
    const Case cases[] = {{5, false}, {37, false}, {150, false}, {60, true}};
    std::vector<CElemeBaseAttrModel*> boxes;
    for (const Case& c : cases) {
        // Tops are 70 apart and the boxes 60 high, so they do not overlap.
        boxes.push_back(Add(ElemeKind::Div, 20, 20 + 70 * int(boxes.size()), c.width, 60, L"some words\r\nline"));
        if (c.minWidth)
            boxes.back()->width.unit = UnitCode::Min;
    }
    Show({});
    // Narrow and wide letters, a blank, a Chinese character and a full stop, to vary both widths
    // and places to wrap.
    const std::wstring alphabet = L"aiWm 我.";
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "width " << cases[b].width << " min " << cases[b].minWidth);
        canvas_.GetSelection()->Clear(false);
        canvas_.GetPageView()->GetDrawObject(*boxes[b]);
        canvas_.GetSelection()->Add(boxes[b], false);
        Key(kF2);
        ASSERT_TRUE(Editor().IsEditing());
        // Seeded with the width, so a failing step comes up again on the next run.
        std::mt19937 random(unsigned(cases[b].width));
        for (int step = 0; step < 160; ++step) {
            // The four arrow key codes are consecutive from VK_LEFT, so adding 0 to 3 reaches each
            // of them. The number is drawn even when the step does not use it.
            const int arrow = VK_LEFT + int(random() % 4);
            switch (random() % 10) {
            case 0:
            case 1: harness_.Type(std::wstring(1, alphabet[random() % alphabet.size()])); break;
            case 2: Key(VK_RETURN); break;
            case 3: harness_.PressKey(VK_BACK, 8); break;
            case 4: Key(VK_DELETE); break;
            case 5: Editor().InsertText(L"pa\r\nste\rd", true); break;
            case 6: Key(arrow); break;
            case 7:
                harness_.KeyDown(VK_SHIFT);
                Key(arrow);
                harness_.KeyUp(VK_SHIFT);
                break;
            case 8: CtrlChar(26); break;
            default: CtrlChar(25); break;
            }
            std::wstring text = Editor().GetText();
            // GetText separates paragraphs with \r\n, while Wrap is given \n alone.
            std::erase(text, L'\r');
            ASSERT_EQ(Editor().GetLines(), Editor().GetLayout().Wrap(text)) << "step " << step;
        }
        // Closes the editor so that F2 can open it on the next box.
        Key(VK_TAB);
    }
}

// The whole text is selected after F2, with the caret at its end: the content's left edge on
// screen plus the line's offset and width.
TEST_F(InPlaceEditorTest, AfterF2TheCaretEndsTheText)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"caret");
    Show({box});
    Key(kF2);
    EXPECT_EQ(harness_.CaretWindow(), canvas_.m_hWnd);
    EXPECT_TRUE(harness_.CaretVisible());
    const POINT caret = harness_.CaretPos();
    EXPECT_EQ(caret.x, Editor().GetCaretPoint().x);
    EXPECT_EQ(caret.y, Editor().GetCaretPoint().y);
    const CEditLine& line = Editor().GetLines().front();
    const int boxLeft = int(box->GetDrawObject()->ToScreenX(float(box->GetContentLeft())));
    EXPECT_EQ(caret.x, boxLeft + line.xOffset + line.width);

    // A composition starts at the caret.
    InputEvent composition;
    composition.kind = InputKind::ImeComposition;
    composition.text = L"ni";
    // The system's text input rectangle must start at the caret, in screen coordinates, so that an
    // input method shows its window there.
    harness_.System().Inject(composition);
    harness_.Pump();
    const POINT screen = harness_.ScreenPoint(canvas_.m_hWnd, caret);
    EXPECT_EQ(harness_.Driver().TextInputRect().left, screen.x);
    EXPECT_EQ(harness_.Driver().TextInputRect().top, screen.y);
}

TEST_F(InPlaceEditorTest, PicturesOfTheHandlesAndOfTheOpenEditor)
{
    CElemeBaseAttrModel* box = Add(ElemeKind::Div, 20, 20, 200, 80, L"Edit me here");
    // The tint sets the box off from the page in the pictures.
    box->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(240, 240, 200, 255);
    box->margins.left.pixel = 12;
    box->margins.top.pixel = 12;
    Show({box});
    canvas_.InvalidatePage();
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "selected_handles", {24, 400}, RECT{0, 0, 800, 600}));
    // The same page is pictured again with the editor open, so the second picture shows the text
    // selection that F2 makes.
    Key(kF2);
    harness_.Pump();
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "editor_selection", {24, 400}, RECT{0, 0, 800, 600}));
}

}
