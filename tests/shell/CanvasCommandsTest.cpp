// The canvas's key table, the element menu's state answers and the save road,
// driven the way the main view and the menus drive a canvas window.
#include "CanvasCommandFixture.h"

#include <filesystem>
#include <functional>
#include <map>

#include "model/CDataSourceBinding.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/Clipboard.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/NewsTable.h"
#include "support/ScriptedPrompts.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIToolChild.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "uikit/docking/CUIFloating.h"
#include "uikit/docking/CUILayoutSettings.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

namespace canvas_commands_test {

using tavrotest::CanvasCommandFixture;
using tavrotest::ScriptedPrompts;

namespace fs = std::filesystem;

// Sends keys and menu messages to a canvas window, then checks the files on disk, the prompts, the
// header's refreshes, the undo history and the "*" in the title, which is what Marked looks for.
// Each test calls Open before it builds elements, since View() and the canvas exist from then on.
// Tests that watch the mark set the title by hand just before the action, and ScriptedPrompts is
// created ahead of the action so that it can answer and record messages. The application object
// outlives a single test, so a test that registers its own objects there takes them out again.
bool Marked(CPageView& view)
{
    return view.GetTitle().find(L'*') != std::wstring::npos;
}

// Adds nothing to the fixture. It gives the save tests their suite name and is the base of the
// parameterised suites below.
class SaveRoad : public CanvasCommandFixture {};

// One way to ask for a save. The last three fields go to Key() unchanged; the header's save is
// told apart by its lParam, with key 0 and no Ctrl.
struct SaveTrigger {
    const char* name;
    int key;
    bool control;
    os::LPARAM lParam;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SaveTriggers : public SaveRoad, public testing::WithParamInterface<SaveTrigger> {};

// Both triggers must end in the same result: two files, an unmarked title, one header refresh and
// no message.
TEST_P(SaveTriggers, WriteThePageFileAndItsHtmlAndClearTheMark)
{
    Open(L"page.qel");
    AddBox(nullptr, 10, 10, 100, 50);
    // Set after AddBox, so the title is known to carry the mark at the moment of the save,
    // whatever building the box did to it.
    View().SetTitle(L"page.qel*");
    ScriptedPrompts prompts;
    Key(GetParam().key, GetParam().control, GetParam().lParam);
    EXPECT_TRUE(Exists("BIN/page.qel"));
    EXPECT_TRUE(Exists("HTML/page.html"));
    EXPECT_EQ(View().GetTitle(), L"page.qel");
    // Exactly one refresh per successful save; the refused and failed saves below expect 0.
    EXPECT_EQ(head_.refreshes, 1);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{});
}

// The lambda turns the name field into the last part of the test name, as in
// Keys/SaveTriggers...CtrlS. The names must therefore be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, SaveTriggers,
                         testing::Values(SaveTrigger{"CtrlS", 'S', true, 0},
                                         SaveTrigger{"HeaderSave", 0, false, CWorkView::kHeaderSaveKey}),
                         [](const auto& info) { return info.param.name; });

// An element without a written form does not stop the save. Both files are written and the mark
// goes, but one message lists the layer names that were left out.
TEST_F(SaveRoad, ElementsTheWriterCannotExpressAreNamedAndTheRestIsSaved)
{
    Open(L"page.qel");
    AddBox(nullptr, 10, 10, 100, 50);
    CElemeBaseAttrModel* odd = AddBox(nullptr, 10, 80, 100, 50);
    // Replaces the ordinary kind 1 with one the writer has no form for. The first box stays
    // ordinary, so there is also something to save.
    odd->kind = 77;
    odd->layerName = L"Mystery";
    View().SetTitle(L"page.qel*");
    ScriptedPrompts prompts;
    Key('S', true);
    EXPECT_TRUE(Exists("BIN/page.qel"));
    EXPECT_TRUE(Exists("HTML/page.html"));
    // The comparison is exact: one message, ending in the odd element's layer name, without the
    // first box in it.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"页面已生成，以下元素无法生成：Mystery"});
    EXPECT_FALSE(Marked(View()));
}

// One template page and what its save must answer. A null message means that the save has to
// succeed, and it selects the other half of the test body.
struct TemplateCase {
    const char* name;
    std::function<void(CanvasCommandFixture&)> build;
    const wchar_t* message;
};

// The suite for the rules on a template's root elements. It also holds the static helper with
// which the table's lambdas place boxes.
class TemplateRoots : public SaveRoad, public testing::WithParamInterface<TemplateCase> {
public:
    // Exposes the fixture's builders to the table.
    static void Boxes(CanvasCommandFixture& f, std::initializer_list<int> kinds)
    {
        // Boxes are 50 wide and start 60 apart, so {1, 1} gives one at 0 and one at 60 that do not
        // touch.
        int left = 0;
        for (int kind : kinds) {
            // AddBox is protected in the fixture, and C++ lets a derived class reach it just
            // through its own type, hence the cast. It is valid because the test body passes
            // itself, which is a TemplateRoots; another fixture's object must not be passed here.
            static_cast<TemplateRoots&>(f).AddBox(nullptr, left, 0, 50, 50, kind);
            left += 60;
        }
    }
};

// A refusal has to leave no trace: neither page file nor picture, the mark still there and the
// header not refreshed. An accepted template writes the page, its HTML with the suffix _tmp, and
// the picture.
TEST_P(TemplateRoots, BrokenRulesAreRefusedAndNothingIsWritten)
{
    Open(L"t.tqel", PageType::Template);
    GetParam().build(*this);
    // Comes after the builder has run, so the elements it adds cannot affect the starting title.
    View().SetTitle(L"t.tqel*");
    ScriptedPrompts prompts;
    Key('S', true);
    // The message decides the branch, so a new refusal rule needs just a table row with its text.
    if (GetParam().message) {
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{GetParam().message});
        EXPECT_FALSE(Exists("BIN/t.tqel"));
        EXPECT_FALSE(Exists("BIN/t.png"));
        EXPECT_TRUE(Marked(View()));
        EXPECT_EQ(head_.refreshes, 0);
    } else {
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{});
        EXPECT_TRUE(Exists("BIN/t.tqel"));
        EXPECT_TRUE(Exists("HTML/t_tmp.html"));
        // The preview picture a drag of the template shows: its root.
        const gfx::Bitmap preview = gfx::ImageFile::Load(Folder() / "BIN" / "t.png");
        // Stops here if the picture could not be read, because the size checks below would then
        // compare against nothing useful.
        ASSERT_TRUE(preview.IsValid());
        // The root is the first element of the page. For the OneBox row it runs from 0 to 50 both
        // ways, so the picture must be 50 by 50.
        const CIntRect root = View().GetElements().front()->GetRect();
        EXPECT_EQ(preview.Width(), root.right - root.left);
        EXPECT_EQ(preview.Height(), root.bottom - root.top);
        // No file may stay behind under the .saving.png name once the save is done.
        EXPECT_FALSE(Exists("BIN/t.saving.png"));
        EXPECT_FALSE(Marked(View()));
    }
}

// The table is built before a fixture object exists, so each lambda takes the fixture as an
// argument and captures nothing. The first four rows break one rule each: no root, two roots, a
// root of kind 13 and a root of kind 0. The last has a single box of kind 1 and must pass.
INSTANTIATE_TEST_SUITE_P(
    Rules, TemplateRoots,
    testing::Values(TemplateCase{"NoRoot", [](auto&) {}, L"模板文件需要一个节点元素！"},
                    TemplateCase{"TwoRoots", [](auto& f) { TemplateRoots::Boxes(f, {1, 1}); },
                                 L"模板文件只能拥有一个根节点！"},
                    TemplateCase{"TemplateRoot", [](auto& f) { TemplateRoots::Boxes(f, {13}); },
                                 L"模板文件第一个根节点元素不能为模板！"},
                    TemplateCase{"ImageRoot", [](auto& f) { TemplateRoots::Boxes(f, {0}); },
                                 L"模板文件第一个根节点元素必须可设置子节点！"},
                    TemplateCase{"OneBox", [](auto& f) { TemplateRoots::Boxes(f, {1}); }, nullptr}),
    [](const auto& info) { return info.param.name; });

// The folder is checked before anything is written, so the refusal leaves no file at the outside
// path and keeps the mark.
TEST_F(SaveRoad, APageFileOutsideBinIsRefusedWithItsPath)
{
    Open(L"page.qel");
    AddBox(nullptr, 10, 10, 100, 50);
    const std::wstring outside = WinPath("other/page.qel");
    // Changed after Open, which placed the page in BIN. The save must go by the path in the page
    // data, not by where the page was opened.
    View().GetPageData().filePath = outside;
    View().SetTitle(L"page.qel*");
    ScriptedPrompts prompts;
    Key('S', true);
    // An ASSERT, since the next line indexes the first text and must not run on an empty list.
    ASSERT_EQ(prompts.Texts().size(), 1u);
    // Looks for the path inside the message and leaves the rest of the wording free.
    EXPECT_NE(prompts.Texts()[0].find(outside), std::wstring::npos);
    EXPECT_FALSE(Exists("other/page.qel"));
    EXPECT_TRUE(Marked(View()));
    EXPECT_EQ(head_.refreshes, 0);
}

// A write that fails at the file system must be reported and must not pass for a save: the mark
// stays, the header is not refreshed and no HTML is generated.
TEST_F(SaveRoad, AFailedWriteKeepsTheMarkAndNamesThePath)
{
    Open(L"page.qel");
    AddBox(nullptr, 10, 10, 100, 50);
    View().SetTitle(L"page.qel*");
    ScriptedPrompts prompts;
    // Every rename fails, as in a folder the user may not write to.
    os::FileFaultHook previous = os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Rename; });
    Key('S', true);
    // Put back before the first ASSERT. A failed ASSERT leaves the test at once, and the hook
    // would then go on failing renames in later tests.
    os::SetFileFaultHook(previous);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    // The user reads the path as the file system names it.
    const std::wstring shown = os::ResolveWinPath(View().GetPageData().filePath).wstring();
    // The streamed part prints the real message as UTF-8 when the path is not found in it.
    EXPECT_NE(prompts.Texts()[0].find(shown), std::wstring::npos) << os::ToUtf8(prompts.Texts()[0]);
    EXPECT_TRUE(Marked(View()));
    EXPECT_EQ(head_.refreshes, 0);
    // The HTML comes after the page file, so a page that could not be written must not leave a
    // generated one behind.
    EXPECT_FALSE(Exists("HTML/page.html"));
}

// The application's save command while the in-place editor still holds
// typed text.
TEST_F(SaveRoad, SavingWithTheEditorOpenSavesTheTypedText)
{
    Open(L"page.qel");
    CElemeBaseAttrModel* text = AddBox(nullptr, 10, 10, 200, 40);
    text->SetText(L"ab");
    Select({text});
    ASSERT_TRUE(canvas_->BeginTextEdit());
    // The character goes to the editor directly. Until the edit is closed it is the editor that
    // holds it, and the save has to bring it into the element.
    canvas_->GetTextEditor().OnCharMsg(L'c', false);
    ASSERT_TRUE(canvas_->SavePage());
    // SavePage must end the edit itself; nothing in the test does so.
    EXPECT_FALSE(canvas_->GetTextEditor().IsEditing());
    // The element began as "ab", so a "c" in it can only come from the typing. Its position is
    // left open, as it depends on the caret.
    EXPECT_NE(text->GetText().find(L'c'), std::wstring::npos);
    EXPECT_FALSE(Marked(View()));
    EXPECT_TRUE(Exists("BIN/page.qel"));
}

// The font size put into the page data and the text expected in storedText after the save.
struct FontKeyCase {
    int size;
    const wchar_t* key;
};

class MasterFontKey : public SaveRoad, public testing::WithParamInterface<FontKeyCase> {};

// The key is the family name directly followed by the size. Size 14 gives Arial14, while -1 is no
// usable size and falls back to 12, giving Arial12.
TEST_P(MasterFontKey, EndsInTheSizeOrTwelve)
{
    Open(L"m.mqel", PageType::Master);
    AddBox(nullptr, 0, 0, 100, 100);
    auto font = std::make_unique<CFontStyle>();
    font->family = L"Arial";
    font->size = GetParam().size;
    // The page data takes over the font, so the local pointer is empty from here on.
    View().GetPageData().font = std::move(font);
    Key('S', true);
    EXPECT_EQ(View().GetPageData().storedText, GetParam().key);
    // A master page's HTML gets the suffix _master: m.mqel becomes m_master.html.
    EXPECT_TRUE(Exists("HTML/m_master.html"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MasterFontKey,
                         testing::Values(FontKeyCase{14, L"Arial14"}, FontKeyCase{-1, L"Arial12"}));

// These tests read the key lists of RecordingCanvas to see which keys the command table let
// through.
class CommandKeys : public CanvasCommandFixture {};

// Ctrl+A has no entry that consumes it and arrives as a plain 'A', and the arrow key arrives as it
// is. Ctrl+Z is taken as a command, so no 'Z' shows up in the list.
TEST_F(CommandKeys, CtrlAAndPlainKeysReachTheCanvasCommandKeysDoNot)
{
    Open();
    Key('A', true);
    Key(os::VK_LEFT);
    Key('Z', true);
    EXPECT_EQ(canvas_->keysDown, (std::vector<int>{'A', os::VK_LEFT}));
}

// Letter and arrow key-ups are both held back while the in-place editor is open.
TEST_F(CommandKeys, WhileEditingNoKeyUpReachesTheCanvas)
{
    Open();
    CElemeBaseAttrModel* text = AddBox(nullptr, 10, 10, 200, 40);
    Select({text});
    ASSERT_TRUE(canvas_->BeginTextEdit());
    KeyUp('A');
    KeyUp(os::VK_LEFT);
    EXPECT_TRUE(canvas_->keysUp.empty());
    // Closing the editor and sending the same key again proves that the empty list above was due
    // to the edit.
    canvas_->GetTextEditor().EndEdit(false);
    KeyUp('A');
    // One 'A' in the list also shows that the key-ups sent during the edit were dropped, not kept
    // for later.
    EXPECT_EQ(canvas_->keysUp, std::vector<int>{'A'});
}

TEST_F(CommandKeys, CtrlLTogglesTheFloatingLayerPaneAndCtrlTTheToolBox)
{
    Open();
    // The record has to be filled before the pane loads the layout under the same name. Its
    // numbers agree with each other: 330 - 100 is the width 230, and 400 - 100 the height 300.
    CUILayoutSettings::PaneRecord* record = TheApp().GetLayoutSettings().GetPaneRecord(L"Layer", true);
    record->Type = CUIDockPane::kFloating;
    record->rect = {100, 100, 330, 400};
    record->W = 230;
    record->H = 300;
    CUIDockPane pane;
    pane.LoadLayout(L"Layer");
    pane.Float(CWorkView::kLayerPane);
    // A second host window, just to give the tool box a parent of its own apart from the canvas's
    // host.
    tavrotest::CanvasHost berth{os::RECT{0, 0, 900, 700}};
    CUIToolChild toolBox;
    ASSERT_TRUE(toolBox.Create(&berth));
    // Whether the tool box starts out shown is not assumed; the checks below compare with this
    // value.
    const bool shownAtFirst = toolBox.IsShown();
    // The application now points at two local objects. From here to the cleanup there are just
    // EXPECTs, so a failed check cannot skip the lines that take them out again.
    TheApp().SetPane(CWorkView::kLayerPane, &pane);
    TheApp().SetPane(CWorkView::kToolBox, &toolBox);
    harness_.Pump();

    Key('L', true);
    EXPECT_TRUE(pane.IsClosed());
    EXPECT_FALSE(pane.GetFloatingWindow()->IsWindowVisible());
    // Hiding the floating pane must hand the focus back to the canvas, or the next key would go
    // elsewhere.
    EXPECT_EQ(harness_.Focus(), canvas_->m_hWnd);
    Key('L', true);
    EXPECT_FALSE(pane.IsClosed());
    EXPECT_TRUE(pane.GetFloatingWindow()->IsWindowVisible());
    Key('T', true);
    EXPECT_NE(toolBox.IsShown(), shownAtFirst);
    Key('T', true);
    EXPECT_EQ(toolBox.IsShown(), shownAtFirst);

    // Both panes are destroyed at the end of this test, so the application has to forget them
    // first. The pane lists and the layout settings are emptied too, so the "Layer" record does
    // not reach later tests.
    TheApp().SetPane(CWorkView::kLayerPane, nullptr);
    TheApp().SetPane(CWorkView::kToolBox, nullptr);
    TheApp().floatingPanes.clear();
    TheApp().closedPanes.clear();
    TheApp().GetLayoutSettings() = CUILayoutSettings();
}

// The flag prioritySelect goes from 0 to 1 by the key, and a single Undo must bring it back to 0.
TEST_F(CommandKeys, CtrlKTogglesTheGroupAsOneUndoStep)
{
    Open();
    CElemeBaseAttrModel* box = AddBox(nullptr, 10, 10, 200, 200);
    // The child makes the selected box a parent, which is what the group toggle is about.
    AddBox(box, 20, 20, 50, 50);
    Select({box});
    Key('K', true);
    EXPECT_EQ(box->prioritySelect, 1);
    EXPECT_TRUE(Marked(View()));
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(box->prioritySelect, 0);
}

class ElementCommands : public CanvasCommandFixture {
protected:
    // Sends the command id as a menu does. The tests check results on the next line, so they count
    // on the command having run when SendMessage returns.
    void Run(int id) { os::SendMessage(canvas_->m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(id), 0); }
};

// Runs the command twice: refused at the prompt, where history and mark must stay untouched, and
// then accepted, where it must add exactly one step.
TEST_F(ElementCommands, ResetPositionAsksFirstAndIsOneStep)
{
    Open();
    CElemeBaseAttrModel* parent = AddBox(nullptr, 0, 0, 300, 300);
    CElemeBaseAttrModel* child = AddBox(parent, 50, 50, 40, 40);
    Select({child});
    // The count is taken as a base because the test does not assume that building the elements
    // left the history empty.
    const int steps = View().GetHistory().GetCount();
    {
        // The inner scope ends this prompt script before the next one starts, so the cancelling
        // answer cannot reach the second run.
        ScriptedPrompts prompts(os::PromptAnswer::Cancel);
        Run(27);
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要重置位置？"});
        EXPECT_EQ(View().GetHistory().GetCount(), steps);
        EXPECT_FALSE(Marked(View()));
    }
    ScriptedPrompts prompts;
    Run(27);
    EXPECT_EQ(View().GetHistory().GetCount(), steps + 1);
    EXPECT_TRUE(Marked(View()));
    EXPECT_EQ(Selection().GetList(), CElementList{child});
    EXPECT_EQ(Undo(), 1);
    // The undo must restore both directions of the link: the child's parent pointer and the
    // parent's list of children.
    EXPECT_EQ(child->parent, parent);
    EXPECT_EQ(parent->children, CElementList{child});
}

TEST_F(ElementCommands, LockHideAndClearFontEachUndoInOneStep)
{
    Open();
    CElemeBaseAttrModel* box = AddBox(nullptr, 0, 0, 100, 100);
    auto font = std::make_unique<CFontStyle>();
    font->size = 20;
    // Without a font of its own the box would count as changed before command 120 had run.
    box->SetFont(std::move(font));
    struct Case {
        int id;
        std::function<bool()> changed;
    };
    // Each row pairs a command with a test of its effect: 20 sets locked, 22 clears visible, 120
    // removes the font. The same check must say true after the command and false after the undo,
    // so each row starts from a restored box.
    for (const Case& c : {Case{20, [&] { return box->locked != 0; }}, Case{22, [&] { return box->visible == 0; }},
                          Case{120, [&] { return box->GetFont() == nullptr; }}}) {
        // Selected anew for each command, so a row does not depend on what the previous command or
        // undo left selected.
        Select({box});
        Run(c.id);
        EXPECT_TRUE(c.changed()) << c.id;
        EXPECT_EQ(Undo(), 1) << c.id;
        EXPECT_FALSE(c.changed()) << c.id;
    }
}

// ---- State answers ----

class CommandStates : public CanvasCommandFixture {
protected:
    // Opens a page with one element for each kind of answer: a parent with a child, an image, a
    // link, a template instance and a hidden box without children.
    void Build()
    {
        Open();
        group = AddBox(nullptr, 0, 0, 300, 300);
        AddBox(group, 10, 10, 50, 50);
        // These settings account for the group's row in the table: locked ticks command 20,
        // prioritySelect ticks 23, and the font of its own enables 120.
        group->locked = 1;
        group->prioritySelect = 1;
        group->SetFont(std::make_unique<CFontStyle>());
        image = AddBox(nullptr, 400, 0, 50, 50, ElemeKind::Image);
        link = AddBox(nullptr, 500, 0, 50, 20, ElemeKind::Link);
        instance = AddBox(nullptr, 600, 0, 50, 50, ElemeKind::Template);
        empty = AddBox(nullptr, 700, 0, 50, 50);
        // Makes command 22 answer with a check mark for this box, where the visible elements get
        // none.
        empty->visible = 0;
    }
    // {enabled, check mark}; every query is answered, a command without a
    // rule greyed.
    std::pair<int, int> Ask(int id)
    {
        // Both fields start at 7, a value no row expects. A query that nobody answers thus fails
        // the comparison instead of passing as 0.
        CUIMenuItemState state;
        state.enabled = 7;
        state.checkMark = 7;
        os::SendMessage(canvas_->m_hWnd, CUIMenuOwner::kQueryMessage, os::WPARAM(id),
                        reinterpret_cast<os::LPARAM>(&state));
        return {state.enabled, state.checkMark};
    }

    // Filled by Build. In a test that calls Open instead, these five stay null.
    CElemeBaseAttrModel* group = nullptr;
    CElemeBaseAttrModel* image = nullptr;
    CElemeBaseAttrModel* link = nullptr;
    CElemeBaseAttrModel* instance = nullptr;
    CElemeBaseAttrModel* empty = nullptr;
};

// Commands 16 and 25 are greyed in each row here; the two tests below show when they become
// available. With two elements selected just 11, 14 and 18 remain enabled.
TEST_F(CommandStates, AnswersForEachSelection)
{
    // Must come before the table, whose rows copy the element pointers.
    Build();
    using Answers = std::map<int, std::pair<int, int>>;
    // Each row needs an entry for each of these ids, because at() throws on a missing one.
    const std::vector<int> ids{11, 12, 14, 16, 18, 20, 22, 23, 25, 27, 28, 29, 31, 120, 121, 122, 123, 124, 394, 395};
    const std::map<std::string, std::pair<std::vector<CElemeBaseAttrModel*>, Answers>> table{
        {"none",
         {{},
          {{11, {0, 0}}, {12, {0, 0}}, {14, {0, 0}}, {16, {0, 0}}, {18, {0, 0}}, {20, {0, 0}}, {22, {0, 0}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {0, 0}}, {28, {0, 0}}, {29, {0, 0}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {0, 0}}, {122, {0, 0}}, {123, {0, 0}}, {124, {0, 0}}, {394, {0, 0}}, {395, {0, 0}}}}},
        {"group",
         {{group},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {1, 1}}, {22, {1, 0}},
           {23, {1, 1}}, {25, {0, 0}}, {27, {1, 0}}, {28, {0, 0}}, {29, {1, 1}}, {31, {0, 0}}, {120, {1, 0}},
           {121, {0, 0}}, {122, {0, 0}}, {123, {0, 0}}, {124, {0, 0}}, {394, {1, 0}}, {395, {0, 0}}}}},
        {"image",
         {{image},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {1, 0}}, {22, {1, 0}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {1, 0}}, {28, {0, 0}}, {29, {1, 1}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {0, 0}}, {122, {0, 0}}, {123, {1, 0}}, {124, {0, 0}}, {394, {0, 0}}, {395, {0, 0}}}}},
        {"link",
         {{link},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {1, 0}}, {22, {1, 0}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {1, 0}}, {28, {1, 0}}, {29, {1, 1}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {0, 0}}, {122, {1, 0}}, {123, {0, 0}}, {124, {1, 0}}, {394, {1, 0}}, {395, {0, 0}}}}},
        {"instance",
         {{instance},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {1, 0}}, {22, {1, 0}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {1, 0}}, {28, {0, 0}}, {29, {1, 1}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {1, 0}}, {122, {0, 0}}, {123, {0, 0}}, {124, {0, 0}}, {394, {0, 0}}, {395, {0, 0}}}}},
        {"hidden empty box",
         {{empty},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {1, 0}}, {22, {1, 1}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {1, 0}}, {28, {1, 0}}, {29, {1, 1}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {0, 0}}, {122, {1, 0}}, {123, {0, 0}}, {124, {0, 0}}, {394, {1, 0}}, {395, {1, 0}}}}},
        {"two",
         {{image, link},
          {{11, {1, 0}}, {12, {0, 0}}, {14, {1, 0}}, {16, {0, 0}}, {18, {1, 0}}, {20, {0, 0}}, {22, {0, 0}},
           {23, {0, 0}}, {25, {0, 0}}, {27, {0, 0}}, {28, {0, 0}}, {29, {0, 0}}, {31, {0, 0}}, {120, {0, 0}},
           {121, {0, 0}}, {122, {0, 0}}, {123, {0, 0}}, {124, {0, 0}}, {394, {0, 0}}, {395, {0, 0}}}}},
    };
    for (const auto& [name, row] : table) {
        // Empties what the previous row selected, so that each answer belongs to its own row
        // alone.
        Selection().Clear(false);
        for (CElemeBaseAttrModel* element : row.first)
            Selection().Add(element, false);
        for (int id : ids)
            EXPECT_EQ(Ask(id), row.second.at(id)) << name << ", command " << id;
    }
}

// On a template page command 25 is enabled and its check mark follows word7. Running it turns 1
// into 0 and marks the page.
TEST_F(CommandStates, ViewElementIsAnsweredOnTemplatePagesOnly)
{
    Open(L"t.tqel", PageType::Template);
    CElemeBaseAttrModel* root = AddBox(nullptr, 0, 0, 100, 100);
    root->word7 = 1;
    Select({root});
    EXPECT_EQ(Ask(25), (std::pair<int, int>{1, 1}));
    os::SendMessage(canvas_->m_hWnd, CUIMenuOwner::kExecuteMessage, 25, 0);
    EXPECT_EQ(root->word7, 0);
    EXPECT_TRUE(Marked(View()));
}

TEST_F(CommandStates, PasteIsOfferedForTextAndBitmaps)
{
    Build();
    // The base case: with nothing to paste the command is greyed, so the later 1 comes from the
    // clipboard's content.
    EXPECT_EQ(Ask(16).first, 0);
    os::Clipboard::SetText(L"文字");
    EXPECT_EQ(Ask(16).first, 1);
    // Takes the text away first; otherwise it alone would keep the command enabled and the bitmap
    // would prove nothing.
    os::Clipboard::Empty();
    os::DataObject bitmap;
    bitmap.SetData(os::CF_DIB, std::string(40, '\0'));
    // The bitmap data is just 40 zero bytes, so the offer cannot depend on a picture that can be
    // drawn.
    os::Clipboard::InjectFromDesktop(bitmap);
    EXPECT_EQ(Ask(16).first, 1);
}

// A server page whose data source has a field type the writer cannot name:
// the save shows the writer's text, keeps "*" and writes no generated page.
TEST_F(SaveRoad, ATypeErrorOfTheServerCodeIsShownAndKeepsTheMark)
{
    Open(L"news.qel");
    CProjectModel& project = *TheApp().GetCurrentProject();
    project.kind = 2;
    // The table has to be in the project before the list is bound to it; the binding below names
    // it by the same guid.
    tavrotest::AddNewsTable(project);
    CElemeBaseAttrModel* list = AddBox(nullptr, 10, 10, 300, 120);
    list->dataBinding = std::make_unique<CDataSourceBinding>();
    list->dataBinding->guid = L"2222220000";
    list->dataBinding->mode = BindingMode::List;
    list->dataBinding->script.tableName = L"news";
    list->dataBinding->script.tableId = tavrotest::kNewsTableGuid;
    list->dataBinding->script.columns = {L"title"};
    SQLWhere where;
    where.column = L"title";
    where.source = WhereSource::QueryString;
    where.op = WhereOperator::Like;
    where.value = L"q";
    where.columnType = 11;
    // The condition on title carries the column type 11, for which the writer has no name, and so
    // brings the save to its error.
    list->dataBinding->script.where = {where};
    View().SetTitle(L"news.qel*");
    ScriptedPrompts prompts;
    Key('S', true);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"无法找到类型"});
    EXPECT_TRUE(Marked(View()));
    // The generated page of this project would be a .php file, so that is the name to look for.
    EXPECT_FALSE(Exists("HTML/news.php"));
}

// Flushed image and data-source changes belong to the project: the save
// writes its file once and clears the flag; a save without them leaves the
// project file alone.
TEST_F(SaveRoad, AChangedProjectIsWrittenWithThePage)
{
    Open(L"page.qel");
    CProjectModel& project = *TheApp().GetCurrentProject();
    project.projectFileName = L"site.snx";
    // Places the project file directly in the temporary folder, where Exists("site.snx") looks for
    // it.
    project.projectFilePath = project.folder + L"\\site.snx";
    AddBox(nullptr, 10, 10, 100, 50);
    View().SetTitle(L"page.qel*");
    ASSERT_TRUE(canvas_->SavePage());
    // The file did not exist before, so its absence shows that a save without project changes does
    // not write it.
    EXPECT_FALSE(Exists("site.snx"));

    // Stands for a flushed change. The title is marked again as well, because the first save took
    // the mark away.
    View().GetDocument().projectChanged = 1;
    View().SetTitle(L"page.qel*");
    ASSERT_TRUE(canvas_->SavePage());
    EXPECT_TRUE(Exists("site.snx"));
    // The flag must be cleared by the write, or each later save would write the project file
    // again.
    EXPECT_EQ(View().GetDocument().projectChanged, 0);
}

}
