/*
 * Works the designer as a user would: it finds controls in a map of the user interface by text,
 * class or id, clicks or types, and mostly waits until a fresh map shows the effect. AddPage needs
 * the row of an open project, and DrawBox needs a page's canvas. The void steps end at a failed
 * ASSERT, which does not stop their caller; the menu and window helpers return their result
 * instead.
 */
#include "support/CommandsOnX.h"

#include "platform/os/CodePage.h"
#include "support/MariaDbServer.h"

namespace tavrotest {

namespace {

// The tool box's box tool: its item id among the tools.
constexpr int kBoxToolId = 2;
const char kTemplatePageRow[] = "模板页面";
// The multiplication sign, not the letter x.
const char kCloseItem[] = "×";
// The tool bar's text, clicked to close menus.
constexpr int kRestX = 500;
constexpr int kRestY = 15;

// Leaves out the item "…", so two pages and that item count as 2. No tab strip counts as 0, which
// lets AddPage wait for the very first tab as well.
int TabCount(const UiMap& map)
{
    const std::optional<UiNode> tabs = map.FindClass("CUITabTitles");
    if (!tabs)
        return 0;
    int count = 0;
    for (const UiNode& item : map.Items(*tabs))
        count += item.text != "…";
    return count;
}

}

std::filesystem::path CommandsOnX::NewPhpProject(MariaDbServer& server, const std::string& name)
{
    constexpr char kSetupCaption[] = "数据源配置";
    const std::filesystem::path folder = sites_.Path() / name;
    EXPECT_TRUE(ClickText("新建项目"));
    EXPECT_TRUE(WaitForWindow("新建项目")) << MapText();
    EXPECT_TRUE(ClickText("PHP + MYSQL程序设计"));
    EXPECT_TRUE(TypeIntoField("名称：", name));
    EXPECT_TRUE(TypeIntoField("标题：", name));
    // The dialog gets the parent folder; the window title awaited further down names the
    // sub-folder called after the project.
    EXPECT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
    EXPECT_TRUE(ClickText("确定"));
    // ASSERT cannot be used in a method that returns a value, so the missing dialog is reported
    // and the method left by hand. The steps below would have no fields to type into.
    if (!WaitForWindow(kSetupCaption)) {
        ADD_FAILURE() << "no " << kSetupCaption << ":\n" << MapText();
        return folder;
    }
    Retype("1、请填写服务器名称(E)：", os::ToUtf8(server.Server()));
    SignInAndChooseDatabase(os::ToUtf8(server.User()), os::ToUtf8(server.Password()), os::ToUtf8(server.NewDatabase()));
    EXPECT_TRUE(WaitForGone(kSetupCaption, kStartLimit)) << MapText();
    EXPECT_TRUE(WaitForWindow(name + "[" + folder.string() + "] - " + DesignerProcess::kTitle, kStartLimit))
        << MapText();
    // Open once the loading box has gone and the file pane lists the project.
    EXPECT_TRUE(WaitForMap([&](const UiMap& map) {
        return !map.FindClass("CNDialogLoading") && map.FindText(name).has_value();
    }, kStartLimit)) << MapText();
    return folder;
}

void CommandsOnX::AddPage(bool templatePage, const std::string& project)
{
    // Read before the first click, because the new page is recognised by the tab count having
    // risen.
    const int tabsBefore = TabCount(Map());
    const std::optional<UiNode> root = WaitForNode([&](const UiNode& node) { return node.item && node.text == project; });
    ASSERT_TRUE(root) << MapText();
    Click(*root, 3);
    ASSERT_TRUE(OpenMenu({"添加(A)", "新建文件(F)"}));
    ASSERT_TRUE(WaitForWindow("新建页面")) << MapText();
    if (templatePage) {
        ASSERT_TRUE(ClickText(kTemplatePageRow));
    }
    ASSERT_TRUE(ClickText("确定"));
    ASSERT_TRUE(WaitForMap([&](const UiMap& map) { return !map.FindWindow("新建页面") && TabCount(map) > tabsBefore; }))
        << MapText();
}

// Looks at the selected tab alone. False can mean an unmarked page, but also no selected tab or no
// tab strip.
bool CommandsOnX::TabMarked(const UiMap& map)
{
    if (const std::optional<UiNode> tabs = map.FindClass("CUITabTitles"))
        for (const UiNode& tab : map.Items(*tabs))
            if (tab.selected)
                return tab.text.find('*') != std::string::npos;
    return false;
}

std::optional<UiNode> CommandsOnX::WaitForCanvas()
{
    // The canvas is drawn through Direct2D where its library loads, else GDI.
    return WaitForNode([](const UiNode& n) { return n.className == "CD2DWorkView" || n.className == "CGDIWorkView"; });
}

std::vector<UiNode> CommandsOnX::LayerRows()
{
    // Each call reads a new map, so DrawBox can poll the row count. Without the pane there are no
    // rows.
    const UiMap map = Map();
    const std::optional<UiNode> pane = map.FindClass("CUILayer");
    std::vector<UiNode> rows;
    if (!pane)
        return rows;
    for (const UiNode& node : map.Descendants(*pane))
        if (node.item)
            rows.push_back(node);
    return rows;
}

void CommandsOnX::DrawBox()
{
    const std::optional<UiNode> canvas = WaitForCanvas();
    ASSERT_TRUE(canvas) << MapText();
    const int left = canvas->left + kBoxLeftFromCanvas;
    // Boxes go to three places in turn, 0, 1 and 2 steps down; the fourth lands on the first
    // again.
    const int top = canvas->top + kBoxTopFromCanvas + kBoxStep * (boxesDrawn_ % 3);
    ++boxesDrawn_;
    const std::size_t before = LayerRows().size();
    DrawBoxBetween(left, top, left + kBoxWidth, top + kBoxHeight);
    ASSERT_TRUE(WaitForMap([&](const UiMap&) { return LayerRows().size() > before; })) << MapText();
}

void CommandsOnX::DrawBoxBetween(int left, int top, int right, int bottom)
{
    // The id alone does not settle it: the item must also belong to the top-level window CUITools.
    const std::optional<UiNode> tool = WaitForSteady([](const UiMap& map) -> std::optional<UiNode> {
        for (const UiNode& node : map.FindAll([](const UiNode& n) { return n.item && n.id == kBoxToolId; }))
            if (map.TopLevel(node).className == "CUITools")
                return node;
        return std::nullopt;
    });
    ASSERT_TRUE(tool) << MapText();
    Click(*tool);
    lastBoxX_ = (left + right) / 2;
    lastBoxY_ = (top + bottom) / 2;
    // Does not wait for the box to appear; DrawBox does that by counting layer rows, and other
    // callers need a wait of their own.
    Desk().Drag(left, top, right, bottom);
}

std::optional<bool> CommandsOnX::ItemEnabled(const std::vector<std::string>& path)
{
    CloseMenus();
    // Opens the entries above the last one and merely looks at that one, so the command itself
    // does not run. The path must not be empty.
    std::vector<std::string> opened(path.begin(), path.end() - 1);
    if (!OpenMenu(opened))
        return std::nullopt;
    std::optional<UiNode> item;
    // The predicate stores the node it finds, so its state can still be read once the menus are
    // closed. An empty result means the item was not reached, while false means it is there but
    // disabled.
    WaitForMap([&](const UiMap& map) { return bool(item = map.FindPath(path)); });
    CloseMenus();
    if (!item)
        return std::nullopt;
    return item->enabled;
}

void CommandsOnX::CloseMenus()
{
    // A click on the tool bar's text, which reacts to nothing, takes the
    // focus from an open menu, and the menu closes as on any click beside it.
    if (Map().FindClass("CUIMenu")) {
        Desk().Click(kRestX, kRestY);
        WaitForMap([](const UiMap& map) { return !map.FindClass("CUIMenu"); }, std::chrono::seconds(2));
    }
}

testing::AssertionResult CommandsOnX::CloseWindow(const std::string& caption)
{
    const std::optional<UiNode> window = WaitForWindow(caption);
    if (!window)
        return testing::AssertionFailure() << "no window \"" << caption << "\":\n" << MapText();
    // Searched inside this window, since another open window may show the same sign.
    const std::optional<UiNode> close = Map().ItemText(*window, kCloseItem);
    if (!close)
        return testing::AssertionFailure() << "\"" << caption << "\" has no " << kCloseItem << ":\n" << MapText();
    Click(*close);
    return WaitForGone(caption);
}

testing::AssertionResult CommandsOnX::OpensAndCloses(const std::vector<std::string>& path, const std::string& caption)
{
    CloseMenus();
    // A failed OpenMenu is returned as it is, so its own message reaches the test.
    if (testing::AssertionResult opened = OpenMenu(path); !opened)
        return opened;
    if (!WaitForWindow(caption))
        return testing::AssertionFailure() << path.back() << " opened no \"" << caption << "\":\n" << MapText();
    return CloseWindow(caption);
}

}
