// The top command strip: titles and menu mode, the four state answers and
// the application commands it carries out itself.
#include "MenuScene.h"

#include "platform/os/TestHarness.h"
#include "shell/CMenuTools.h"
#include "shell/CUIHead.h"
#include "shell/CUIToolBar.h"
#include "shell/CUITopSysEnum.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIToolChild.h"

#include <gtest/gtest.h>

#include <cmath>

using tavrotest::PageScene;
using tavrotest::RecordingWindow;
using tavrotest::ScriptedPrompts;

namespace top_command_strip_test {

// The message picks which of the four rule sets answers. An id can belong to more than one: 161
// and 162 are asked under both view and page.
constexpr os::UINT kQueryCommand = CUITopSysEnum::kQueryCommand;
constexpr os::UINT kQueryView = CUITopSysEnum::kQueryView;
constexpr os::UINT kQueryPage = CUITopSysEnum::kQueryPage;
constexpr os::UINT kQueryProject = CUITopSysEnum::kQueryProject;

// The two numbers a menu item's state comes down to, comparable as one value so that a failed
// check reports both.
struct Answer {
    int enabled;
    int checked;
    bool operator==(const Answer&) const = default;
};

// Lets gtest print an Answer in readable form. It has to stay in the same namespace as Answer,
// since gtest finds it by argument type.
std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    return out << "{" << answer.enabled << ", " << answer.checked << "}";
}

// Member order matters here. The temporary folder exists before the variable that names it, and
// the harness before any window. Host and canvas are separate recording windows, so messages to
// the page can be counted apart from those to the main window.
class TopCommandStripTest : public testing::Test {
protected:
    tavrotest::TempDir root_;
    tavrotest::ScopedEnv data_{"TAVRO_DATA_DIR", root_.Path().string()};
    os::TestHarness harness_;
    RecordingWindow host_{{0, 0, 1600, 300}};
    RecordingWindow canvas_{{0, 500, 100, 600}};
    CUIToolBar toolBar_;
    CUITopSysEnum* strip_ = nullptr;

    TopCommandStripTest()
    {
        TheApp().mainWindow = &host_;
        // Settings are saved into this test's own data folder.
        TheApp().CreateDataFolders();
        toolBar_.Create(&host_, {0, 0, 1600, 30});
        // The strip is a child the tool bar makes itself, so it is looked up by control id. The
        // cast gives null if no such child exists or it has another type; the first test asserts
        // that it does not.
        strip_ = dynamic_cast<CUITopSysEnum*>(
            os::CWnd::FromHandlePermanent(os::GetDlgItem(toolBar_.m_hWnd, CUIToolBar::kCommandStripId)));
        harness_.Pump();
    }
    ~TopCommandStripTest() override
    {
        // The menu is closed while the strip that owns it is still alive. Project, update state
        // and main window belong to the application object and would otherwise reach the next
        // test.
        TheApp().GetMenuTools().CloseMenu(strip_);
        TheApp().SetCurrentProject(nullptr);
        TheApp().GetUpdate().state = 0;
        TheApp().mainWindow = nullptr;
    }

    // The state the command strip's rules give.
    Answer Ask(os::UINT message, int id)
    {
        CUIMenuItemState state;
        // Calls the rules directly, without a window message. Any message other than the first
        // three falls to the project rules.
        switch (message) {
        case kQueryCommand: strip_->QueryCommandState(id, state); break;
        case kQueryView: strip_->QueryViewCommandState(id, state); break;
        case kQueryPage: strip_->QueryPageCommandState(id, state); break;
        default: strip_->QueryProjectCommandState(id, state); break;
        }
        return {state.enabled, state.checkMark};
    }
    // What the menu shows: the answer to its query message.
    Answer Shown(os::UINT message, int id)
    {
        CUIMenuItemState state;
        // SendMessage returns only after the strip has handled it, so passing the address of a
        // local is fine here; a posted message would find it gone.
        strip_->SendMessage(message, os::WPARAM(id), reinterpret_cast<os::LPARAM>(&state));
        return {state.enabled, state.checkMark};
    }
    // Replaces the current project with one where only the kind is set. The application takes
    // ownership. Tests use kind 1 for a server project and kind 0 for the other case.
    void SetProject(int kind)
    {
        auto project = std::make_unique<CProjectModel>();
        project->kind = kind;
        TheApp().SetCurrentProject(std::move(project));
    }
    // Titles are 60 pixels wide and 30 high, so this is a title's middle: index 2 gives x 150.
    os::POINT TitlePoint(int index) const
    {
        return harness_.ScreenPoint(strip_->m_hWnd, os::POINT{index * 60 + 30, 15});
    }
    // Null when the strip has no open menu, which the tests use to tell that a menu is closed.
    const CUIMenu* Menu() const { return TheApp().GetMenuTools().OpenMenu(strip_); }
};

// One expected answer: under which rule set, for which menu id.
struct QueryCase {
    os::UINT message;
    int id;
    Answer answer;
};

TEST_F(TopCommandStripTest, WithoutAPageViewAndPageItemsAreOffAndProjectItemsOn)
{
    ASSERT_NE(strip_, nullptr);
    // No page is open, so ids that act on a page or a selection are off. Of 244, 245 and 246 just
    // the first carries a check mark.
    const QueryCase plain[] = {
        {kQueryCommand, 1401, {0, 0}}, {kQueryCommand, 1511, {0, 0}},
        {kQueryView, 30, {1, 0}},      {kQueryView, 243, {1, 0}},    {kQueryView, 153, {0, 0}},
        {kQueryView, 182, {0, 0}},     {kQueryView, 161, {0, 0}},    {kQueryView, 162, {0, 0}},
        {kQueryView, 32, {0, 0}},      {kQueryView, 1524, {0, 0}},   {kQueryView, 211, {0, 0}},
        {kQueryView, 244, {1, 1}},     {kQueryView, 245, {1, 0}},    {kQueryView, 246, {1, 0}},
        {kQueryPage, 17, {0, 0}},      {kQueryPage, 19, {0, 0}},     {kQueryPage, 21, {0, 0}},
        {kQueryPage, 24, {0, 0}},      {kQueryPage, 15, {1, 0}},     {kQueryPage, 26, {1, 0}},
        {kQueryProject, 39, {0, 0}},   {kQueryProject, 40, {0, 0}},  {kQueryProject, 41, {0, 0}},
        {kQueryProject, 42, {0, 0}},   {kQueryProject, 43, {0, 0}},  {kQueryProject, 38, {1, 0}},
        // The shared styles and the style editor work through the open page.
        {kQueryProject, 392, {0, 0}},  {kQueryProject, 3921, {0, 0}}, {kQueryProject, 3922, {0, 0}},
    };
    SetProject(0);
    // The message is printed in hex, and the stream is set back to decimal for the id.
    for (const QueryCase& c : plain)
        EXPECT_EQ(Ask(c.message, c.id), c.answer) << std::hex << c.message << std::dec << " " << c.id;

    SetProject(1);
    // Together with project kind 1 this turns on 39, 41 and 42, all of which are off in the table
    // above.
    TheApp().GetUpdate().state = 1;
    for (int id : {39, 41, 42})
        EXPECT_EQ(Ask(kQueryProject, id), (Answer{1, 0})) << id;
    // Built commands show as their query answers.
    for (int id : {41, 42})
        EXPECT_EQ(Shown(kQueryProject, id), (Answer{1, 0})) << id;
    // 清除脚本 has nothing behind it: greyed in a server project too.
    EXPECT_EQ(Ask(kQueryProject, 40), (Answer{0, 0}));
    EXPECT_EQ(Shown(kQueryProject, 40), (Answer{0, 0}));
    EXPECT_EQ(Shown(kQueryProject, 38), (Answer{1, 0}));
}

TEST_F(TopCommandStripTest, ElementAndTemplateItemsFollowTheSelection)
{
    SetProject(1);
    PageScene page(canvas_);
    // The tree gives each rule something to tell apart: a top-level div with two children, an
    // image, a template instance and a div marked as positioned.
    CElemeBaseAttrModel* box = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* child = page.Add(ElemeKind::Div, box);
    CElemeBaseAttrModel* sibling = page.Add(ElemeKind::Div, box);
    CElemeBaseAttrModel* image = page.Add(ElemeKind::Image);
    CElemeBaseAttrModel* instance = page.Add(ElemeKind::Template);
    CElemeBaseAttrModel* positioned = page.Add(ElemeKind::Div);
    positioned->positioned = 1;

    struct Case {
        const char* name;
        std::vector<CElemeBaseAttrModel*> selected;
        std::vector<QueryCase> answers;
    };
    // Neighbouring cases differ in what decides an id. 149 is off for the div and on for the
    // template instance; 152 comes on with the positioned flag. 1401 is off for an image, for two
    // elements and for none. 1512 needs a parent, so it is off for top-level elements and on for
    // the children.
    const std::vector<Case> cases = {
        {"a div with children", {box},
         {{kQueryCommand, 149, {0, 0}}, {kQueryCommand, 394, {1, 0}},
          {kQueryCommand, 1401, {1, 0}}, {kQueryCommand, 1404, {1, 0}}, {kQueryCommand, 152, {0, 0}},
          // 服务控件 has nothing behind it: greyed in a server project too.
          {kQueryCommand, 154, {0, 0}}, {kQueryCommand, 1523, {1, 0}}, {kQueryCommand, 141, {1, 0}},
          // At the page's top level it has no parent to remove.
          {kQueryCommand, 1512, {0, 0}}}},
        {"an empty div", {child}, {{kQueryCommand, 394, {1, 0}}, {kQueryCommand, 1512, {1, 0}}}},
        {"an image", {image},
         {{kQueryCommand, 1401, {0, 0}}, {kQueryCommand, 1402, {0, 0}}, {kQueryCommand, 1404, {0, 0}},
          {kQueryCommand, 394, {0, 0}}, {kQueryCommand, 1403, {1, 0}}}},
        {"a template instance", {instance},
         {{kQueryCommand, 149, {1, 0}}, {kQueryCommand, 155, {1, 0}}, {kQueryCommand, 1404, {0, 0}},
          {kQueryCommand, 154, {0, 0}}, {kQueryCommand, 1401, {1, 0}}}},
        {"a positioned div", {positioned},
         {{kQueryCommand, 152, {1, 0}}, {kQueryCommand, 1521, {1, 0}}, {kQueryCommand, 1522, {1, 0}}}},
        {"all children of a parent", {child, sibling},
         {{kQueryCommand, 151, {1, 0}}, {kQueryCommand, 1511, {1, 0}}, {kQueryCommand, 1512, {1, 0}},
          {kQueryCommand, 1401, {0, 0}}}},
        {"two top-level elements", {image, positioned},
         {{kQueryCommand, 1511, {1, 0}}, {kQueryCommand, 1512, {0, 0}}}},
        {"nothing", {},
         {{kQueryCommand, 1401, {0, 0}}, {kQueryView, 32, {1, 0}}, {kQueryPage, 19, {1, 0}},
          {kQueryProject, 43, {1, 0}}, {kQueryProject, 3921, {1, 0}}}},
    };
    for (const Case& c : cases) {
        // Selection adds up, so the elements of the previous case have to be dropped first.
        page.selection().Clear(false);
        for (CElemeBaseAttrModel* element : c.selected)
            page.selection().Add(element, false);
        for (const QueryCase& q : c.answers)
            EXPECT_EQ(Ask(q.message, q.id), q.answer) << c.name << " " << q.id;
    }

    // One blocked element turns everything off.
    page.Select({box});
    // The same selection had 1523 on in the first case, so the editing flag alone makes the
    // difference.
    box->GetDrawObject()->editing = 1;
    EXPECT_EQ(Ask(kQueryCommand, 1523), (Answer{0, 0}));
    box->GetDrawObject()->editing = 0;
}

TEST_F(TopCommandStripTest, TemplateItemsAnswerTheTemplatePageRuleInBothMenus)
{
    PageScene page(canvas_);
    CElemeBaseAttrModel* root = page.Add(ElemeKind::Div);
    // Both menus carry these two ids and must agree; asking only one would miss a rule changed in
    // just one place.
    for (os::UINT message : {kQueryView, kQueryPage})
        for (int id : {161, 162})
            EXPECT_EQ(Ask(message, id), (Answer{0, 0})) << id;
    EXPECT_EQ(Ask(kQueryPage, 24), (Answer{0, 0}));
    // One element selected on a normal page gives it no template to save.
    page.Select({root});
    for (int id : {24, 161, 162})
        EXPECT_EQ(Ask(kQueryPage, id), (Answer{0, 0})) << id;
    EXPECT_EQ(Ask(kQueryPage, 21), (Answer{1, 0}));
    // Clearing the selection leaves the page type as the one thing that decides the next answers.
    page.selection().Clear(false);

    // Changing the type alone switches on 161 and 162 in both menus, and 153 and 182 in the view
    // menu.
    page.view.GetPageData().pageType = PageType::Template;
    for (os::UINT message : {kQueryView, kQueryPage})
        for (int id : {161, 162})
            EXPECT_EQ(Ask(message, id), (Answer{1, 0})) << id;
    EXPECT_EQ(Ask(kQueryView, 153), (Answer{1, 0}));
    EXPECT_EQ(Ask(kQueryView, 182), (Answer{1, 0}));

    page.Select({root});
    // 161 and 21 both answered on earlier in this test; an element being edited turns them off,
    // even on a template page.
    root->GetDrawObject()->editing = 1;
    EXPECT_EQ(Ask(kQueryView, 161), (Answer{0, 0}));
    EXPECT_EQ(Ask(kQueryPage, 21), (Answer{0, 0}));
    root->GetDrawObject()->editing = 0;
}

TEST_F(TopCommandStripTest, TemplateValidationNamesWhatIsWrong)
{
    struct Case {
        const char* name;
        std::vector<int> roots;
        std::vector<std::wstring> told;
    };
    // Each page breaks one rule at most, so one message is expected at most. A template instance
    // and an image are both single roots and are told apart by kind. A lone div passes without any
    // prompt.
    const Case cases[] = {
        {"no element", {}, {L"模板文件需要一个节点元素！"}},
        {"two roots", {ElemeKind::Div, ElemeKind::Div}, {L"模板文件只能拥有一个根节点！"}},
        {"a template instance", {ElemeKind::Template}, {L"模板文件第一个根节点元素不能为模板！"}},
        {"an image", {ElemeKind::Image}, {L"模板文件第一个根节点元素必须可设置子节点！"}},
        {"a div", {ElemeKind::Div}, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the recorded texts belong to this run only.
        ScriptedPrompts prompts;
        PageScene page(canvas_);
        for (int kind : c.roots)
            page.Add(kind);
        // The page keeps its normal type, for which the item is greyed. ExecuteCommand still runs
        // the checks, so it does not rely on the menu having blocked the call.
        strip_->ExecuteCommand(161);
        EXPECT_EQ(prompts.Texts(), c.told) << c.name;
    }
}

// The version step and the wizard that follows a saved page are shown
// through the main window in TemplateExportTest.
TEST_F(TopCommandStripTest, PublishingWantsASavedPage)
{
    ScriptedPrompts prompts;
    PageScene page(canvas_);
    page.Add(ElemeKind::Div);
    CPageData& data = page.view.GetPageData();
    data.version = 1.0f;
    // The trailing star marks a page with unsaved changes; the same star appears after an edit in
    // the parent insertion test.
    page.view.SetTitle(L"卡片*");
    strip_->ExecuteCommand(162);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"请先保存模板文件！"}));
    // An untouched version shows that the command stopped before the version step.
    EXPECT_EQ(data.version, 1.0f);
}

TEST_F(TopCommandStripTest, RemovingAParentAsksAccordingToItsChildren)
{
    PageScene page(canvas_);
    CElemeBaseAttrModel* parent = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* first = page.Add(ElemeKind::Div, parent);
    CElemeBaseAttrModel* second = page.Add(ElemeKind::Div, parent);
    struct Case {
        std::vector<CElemeBaseAttrModel*> selected;
        std::wstring question;
    };
    // With two children, selecting one leaves a sibling that would lose its parent too, so the
    // question warns about it. Selecting both gives the shorter question.
    const Case cases[] = {
        {{first}, L"当前选中的元素父类节点中包含未选中的子元素，确定要移除父类元素？"},
        {{first, second}, L"确定要移除父元素？"},
    };
    for (const Case& c : cases) {
        // Cancel leaves the tree alone, so both cases can use the same parent and children.
        ScriptedPrompts prompts(os::PromptAnswer::Cancel);
        page.selection().Clear(false);
        for (CElemeBaseAttrModel* element : c.selected)
            page.selection().Add(element, false);
        strip_->ExecuteCommand(1512);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{c.question}));
        EXPECT_EQ(first->parent, parent);
    }
}

TEST_F(TopCommandStripTest, AnOnlyChildsParentIsRemovedAndAParentInsertedAroundOne)
{
    PageScene page(canvas_);
    // This parent has a single child, which gives a third wording, different from both questions
    // asked for a parent of two.
    CElemeBaseAttrModel* parent = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* child = page.Add(ElemeKind::Div, parent);
    {
        // The inner scope ends this recorder before the next block makes its own, so each list
        // holds only its own question.
        ScriptedPrompts prompts;
        page.Select({child});
        strip_->ExecuteCommand(1512);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要移除父节点？"}));
        EXPECT_EQ(child->parent, nullptr);
        // The parent is gone from the page and the child has moved up into its place at the top
        // level.
        EXPECT_EQ(page.view.GetElements(), (CElementList{child}));
    }
    {
        ScriptedPrompts prompts;
        // The title is set without a star after the removal above, so the star checked at the end
        // has to come from the insertion.
        page.view.SetTitle(L"页");
        page.Select({child});
        strip_->ExecuteCommand(1511);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要插入父节点？"}));
        // Stops the test here if nothing was inserted, as the next lines read through this
        // pointer.
        ASSERT_NE(child->parent, nullptr);
        EXPECT_EQ(child->parent->kind, ElemeKind::Div);
        // The new parent takes the child's place in the top-level list; the child is now reached
        // only through it.
        EXPECT_EQ(page.view.GetElements(), (CElementList{child->parent}));
        EXPECT_EQ(page.view.GetTitle(), L"页*");
    }
}

TEST_F(TopCommandStripTest, TheUpdateCommandTellsTheStateAndTurnsTheNoticeBackOn)
{
    CConfigStore& config = TheApp().GetConfig();
    struct Case {
        const char* name;
        float server;
        int state;
        std::wstring told;
        int showAfter;
    };
    // Read from the application rather than written as a number, so the equal case holds whatever
    // version is built.
    const float current = TheApp().GetVersion();
    // With equal versions the notice setting stays off, since there is nothing to tell. With a
    // different server version the command turns it back on, both while downloading and after a
    // failure.
    const Case cases[] = {
        {"equal versions", current, 3, L"当前系统版本为最新版本，无需更新！", 0},
        {"downloading", 2.013f, 2, L"系统正在下载文件，请稍后！", 1},
        {"failed", 2.013f, 1, L"无法更新文件！", 1},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        // Set to 0 in each round, because a case that turns it on would hide whether the next one
        // does.
        config.showUpdatePage = 0;
        TheApp().GetUpdate().serverVersion = c.server;
        TheApp().GetUpdate().state = c.state;
        strip_->ExecuteCommand(39);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{c.told})) << c.name;
        EXPECT_EQ(config.showUpdatePage, c.showAfter) << c.name;
    }
    // The configuration and the server version outlive this test, and the fixture's destructor
    // resets only the update state.
    config.showUpdatePage = 1;
    TheApp().GetUpdate().serverVersion = 0.0f;
}

TEST_F(TopCommandStripTest, ResettingDefaultBordersTurnsThemOnAfterTheQuestion)
{
    PageScene page(canvas_);
    CElemeBaseAttrModel* plain = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* nested = page.Add(ElemeKind::Div, plain);
    CElemeBaseAttrModel* copy = page.Add(ElemeKind::Div);
    // All three start at 0, so a 1 afterwards can only come from the command. The nested div shows
    // whether it goes below the top level.
    plain->defaultBorder = nested->defaultBorder = copy->defaultBorder = 0;
    // An element flagged as a master copy is to be passed over, even after the question is
    // confirmed.
    copy->masterCopy = 1;
    {
        // Answering Cancel comes first: the question is asked, but the border stays as it was.
        ScriptedPrompts prompts(os::PromptAnswer::Cancel);
        strip_->ExecuteCommand(37);
        EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要重置默认边框设置？"}));
        EXPECT_EQ(plain->defaultBorder, 0);
    }
    ScriptedPrompts prompts;
    strip_->ExecuteCommand(37);
    EXPECT_EQ(plain->defaultBorder, 1);
    EXPECT_EQ(nested->defaultBorder, 1);
    EXPECT_EQ(copy->defaultBorder, 0);
    // Confirming counts as an edit of the page, even though no element was added or moved.
    EXPECT_TRUE(page.view.IsModified());
}

TEST_F(TopCommandStripTest, InertCommandsChangeNothingAndSaveGoesThroughTheHeader)
{
    CUIHead head;
    head.Create(&host_, {0, 40, 1600, 95});
    TheApp().SetHubPanel(HubPanel::Head, &head);
    PageScene page(canvas_);
    ScriptedPrompts prompts;
    // 244, 245 and 246 answer as enabled in the menu, yet running them asks nothing and sends
    // nothing to the canvas. 999 stands for an id the strip does not know.
    for (int id : {244, 245, 246, 17, 999})
        strip_->ExecuteCommand(id);
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(canvas_.received.size(), 0u);

    // Sent as the menu would send it, with the id in wParam. Save goes to the header registered
    // above, which passes the request on to the canvas window.
    strip_->SendMessage(CUITopSysEnum::kExecute, 19);
    EXPECT_EQ(canvas_.Count(CUIHead::kSaveRequest), 1);
    strip_->SendMessage(CUITopSysEnum::kExecute, 149);
    // The menu id is translated on the way: 149 reaches the canvas as command 121.
    EXPECT_EQ(canvas_.Count(CUITopSysEnum::kCanvasCommand, 121), 1);
    // The header is a local, so the application must drop its pointer before the header is
    // destroyed.
    TheApp().SetHubPanel(HubPanel::Head, nullptr);
}

TEST_F(TopCommandStripTest, TitlesOpenTheirMenusAndMenuModeFollowsThePointer)
{
    // Without menu mode the pointer only highlights.
    harness_.MoveTo(TitlePoint(1));
    EXPECT_EQ(strip_->Hover(), 1);
    EXPECT_EQ(Menu(), nullptr);

    // A click is what starts menu mode; from here until the menu is dismissed, the pointer alone
    // can change menus.
    harness_.ClickAt(TitlePoint(0));
    harness_.Pump();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(strip_->IsMenuOpen());
    EXPECT_EQ(Menu()->Items().front()->label, L"新建(N)");
    // The menu hangs under its title.
    const os::POINT corner = harness_.ScreenPoint(strip_->m_hWnd, os::POINT{0, 30});
    EXPECT_EQ(Menu()->GetWindowRect().left, corner.x);
    EXPECT_EQ(Menu()->GetWindowRect().top, corner.y);
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "file_menu_open", {8, 300},
                                               os::RECT{0, 0, 420, 330}));

    // Point 59, 29 is the last pixel of the first title, which spans 0 to 59 across and 0 to 29
    // down. It must still count as title 0.
    harness_.MoveTo(harness_.ScreenPoint(strip_->m_hWnd, os::POINT{59, 29}));
    EXPECT_EQ(strip_->Hover(), 0);
    // No click is needed: in menu mode, moving to another title closes the open menu and opens
    // that title's own.
    harness_.MoveTo(TitlePoint(2));
    harness_.Pump();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(strip_->Hover(), 2);
    EXPECT_EQ(Menu()->Items().front()->label, L"更新(U)");
    EXPECT_TRUE(strip_->IsMenuOpen());

    // Dismissing the menu ends menu mode.
    harness_.ClickAt(harness_.ScreenPoint(host_.m_hWnd, os::POINT{1200, 250}));
    harness_.Pump();
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(strip_->IsMenuOpen());
    // Pointing at a title after the dismissal opens nothing, which confirms that the mode has
    // really ended.
    harness_.MoveTo(TitlePoint(3));
    harness_.Pump();
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(TopCommandStripTest, TheToolColumnItemShowsAndHidesItsTools)
{
    CUIToolChild tools;
    tools.Create(&host_);
    // The rules find the tool column through its pane slot, so it is registered before the first
    // question.
    TheApp().SetPane(CUITopSysEnum::kToolColumnId, &tools);
    // The check mark follows whether the tools are shown, and the item stays enabled either way,
    // since it is also the way to bring them back.
    EXPECT_EQ(Ask(kQueryView, 218), (Answer{1, 1}));
    strip_->ExecuteCommand(218);
    EXPECT_FALSE(tools.IsShown());
    EXPECT_EQ(Ask(kQueryView, 218), (Answer{1, 0}));
    // The same command run a second time undoes the first, so it toggles rather than only hides.
    strip_->ExecuteCommand(218);
    EXPECT_TRUE(tools.IsShown());
    // A dock pane slot left empty stays off.
    EXPECT_EQ(Ask(kQueryView, 213), (Answer{0, 0}));
    // The slot holds a pointer to a local, so it is emptied before that object goes.
    TheApp().SetPane(CUITopSysEnum::kToolColumnId, nullptr);
}

}
