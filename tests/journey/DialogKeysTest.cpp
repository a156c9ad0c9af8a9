// Every dialog of the designer answers the keys a desktop user's hands
// expect: Escape closes it as its 取消/close box does, and Enter runs its
// default button. The table below names every dialog class of the code; a
// class the code has and the table lacks fails the first test, so a new
// dialog cannot go untried. The walks open each dialog the table can reach
// from the main window, through X input only: with a page open and nothing
// selected, with a template page and one box on it selected, and in a PHP
// project on a database server.
#include "journey/DialogTable.h"
#include "support/CommandsOnX.h"
#include "support/MariaDbServer.h"
#include "platform/os/CodePage.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace dialog_keys_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;
using namespace dialog_table;

// Windows the toolkit builds on the framework dialog that are no dialog a
// user opens: the pane splitter, the popups' base (menus, drop-downs, the
// tool palette), the backdrop behind a modal dialog, the scrolling host of
// the property pane and the style panels.
const std::set<std::string> kDialogBasedWindowsNotDialogs = {
    "CUIMoveSplit", "CUIWndShadow", "CUIDialgBackGround", "CUIScrollDialog", "CUIPanle"};

// The dialog classes the code has: every class built on the dialog base or
// on the framework dialog (the framework's own dialogs included, and those
// built through its typed-window wrapper), and the classes built on those.
std::set<std::string> DialogClassesInCode()
{
    const std::regex declaration(
        R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:os::)?(?:TypedWnd<\s*(?:os::)?)?(\w+)\b)");
    std::multimap<std::string, std::string> derived;
    for (const char* folder : {"platform", "uikit", "editors", "shell"})
        for (const auto& entry : fs::recursive_directory_iterator(tavrotest::DesignerOnX::SourceTree() / folder)) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string header = text.str();
            for (std::sregex_iterator m(header.begin(), header.end(), declaration), end; m != end; ++m)
                derived.emplace((*m)[2], (*m)[1]);
        }
    std::set<std::string> classes;
    const std::vector<std::string> roots{"CUIDialogShadow", "CDialogEx"};
    std::vector<std::string> bases = roots;
    while (!bases.empty()) {
        const std::string base = bases.back();
        bases.pop_back();
        const auto [from, to] = derived.equal_range(base);
        for (auto it = from; it != to; ++it) {
            const std::string& name = it->second;
            if (kDialogBasedWindowsNotDialogs.count(name) || std::count(roots.begin(), roots.end(), name))
                continue;
            if (classes.insert(name).second)
                bases.push_back(name);
        }
    }
    return classes;
}

TEST(DialogTable, NamesEveryDialogClassOfTheCode)
{
    const std::set<std::string> inCode = DialogClassesInCode();
    ASSERT_GT(inCode.size(), 40u) << "the dialog classes were not found under " << tavrotest::DesignerOnX::SourceTree();
    std::set<std::string> inTable;
    for (const DialogRow& row : Rows())
        inTable.insert(row.className);
    for (const std::string& name : inCode)
        EXPECT_TRUE(inTable.count(name)) << name << " is a dialog of the code the table does not name";
    for (const std::string& name : inTable)
        EXPECT_TRUE(inCode.count(name)) << name << " is named by the table but is no dialog of the code";
}

TEST(DialogTable, EveryOpenedFromRowStartsAtADialogTheWalksOpen)
{
    for (const DialogRow& row : Rows()) {
        if (row.reach != Reach::OpenedFrom && row.reach != Reach::OpenedFromList && row.reach != Reach::OpenedFromRow)
            continue;
        const Reach root = RootReach(row);
        EXPECT_TRUE(root != Reach::Elsewhere && root != Reach::SettingsControl)
            << row.className << " is opened from \"" << row.from << "\", which no walk opens";
        EXPECT_FALSE(row.menu.empty()) << row.className << " names no button or menu row of its parent";
    }
}

class DialogKeys : public tavrotest::CommandsOnX {
protected:
    static constexpr int kWideScreenWidth = 1700;
    static constexpr int kWideScreenHeight = 1000;
    static constexpr int kCloseAttempts = 5;
    static constexpr char kQuestionCaption[] = "提示";
    // The page's row of the page-component pane.
    static constexpr char kPageModuleRow[] = "页面组件列表";
    // The selected element's row of that pane.
    static constexpr char kElementModuleRow[] = "元素组件列表";
    const std::string kProject = "demo";

    explicit DialogKeys(int width = 1024, int height = 768) : CommandsOnX(width, height) {}

    // The windows that hold the input besides the main window.
    static std::vector<UiNode> Dialogs(const UiMap& map)
    {
        return map.FindAll([](const UiNode& n) { return n.depth == 0 && n.modal && n.className != "CTAVROSoftDlg"; });
    }

    // The selected document tab shows no "*" of unsaved changes.
    static bool TabSaved(const UiMap& map)
    {
        if (const std::optional<UiNode> tabs = map.FindClass("CUITabTitles"))
            for (const UiNode& tab : map.Items(*tabs))
                if (tab.selected)
                    return tab.text.find('*') == std::string::npos;
        return false;
    }

    static bool NothingOpen(const UiMap& map) { return !map.FindClass("CUIMenu") && Dialogs(map).empty(); }

    // The parent's list, right-clicked: the menu its rows share.
    testing::AssertionResult RightClickList(const DialogRow& parent)
    {
        const UiMap map = Map();
        const std::optional<UiNode> window = map.FindWindow(parent.caption);
        if (!window)
            return testing::AssertionFailure() << "\"" << parent.caption << "\" is not open:\n" << MapText();
        for (const UiNode& node : map.Descendants(*window))
            if (node.className.find("Grid") != std::string::npos && !node.item) {
                Click(node, 3);
                return testing::AssertionSuccess();
            }
        return testing::AssertionFailure() << "\"" << parent.caption << "\" shows no list:\n" << MapText();
    }

    // The parent's row whose text starts so, right-clicked.
    testing::AssertionResult RightClickRow(const DialogRow& parent, const std::string& start)
    {
        const std::optional<UiNode> row = WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> window = map.FindWindow(parent.caption);
            if (window)
                for (const UiNode& node : map.Descendants(*window))
                    if (node.item && node.text.rfind(start, 0) == 0)
                        return node;
            return std::nullopt;
        });
        if (!row)
            return testing::AssertionFailure() << "\"" << parent.caption << "\" has no row " << start << ":\n"
                                               << MapText();
        Click(*row, 3);
        return testing::AssertionSuccess();
    }

    // The page-component pane's row whose text starts so, once it shows.
    std::optional<UiNode> PaneRow(const std::string& start)
    {
        return WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> root = map.FindText(kPageModuleRow);
            const std::optional<UiNode> tree = root ? map.Parent(*root) : std::nullopt;
            if (tree)
                for (const UiNode& node : map.Items(*tree))
                    if (node.text.rfind(start, 0) == 0)
                        return node;
            return std::nullopt;
        });
    }

    // The pane's row whose text starts so, selected and right-clicked: the
    // menu of what it shows.
    testing::AssertionResult RightClickPaneRow(const std::string& start)
    {
        const std::optional<UiNode> row = PaneRow(start);
        if (!row)
            return testing::AssertionFailure() << "the page-component pane has no row " << start << ":\n" << MapText();
        Click(*row);
        Click(*row, 3);
        return testing::AssertionSuccess();
    }

    // A click on the page below the box drawn last selects nothing: the
    // pane shows the page's components again.
    void ShowPageInPane() { Desk().Click(LastBoxX(), LastBoxY() + kBoxHeight); }

    // Takes the row's route from the main window.
    testing::AssertionResult Open(const DialogRow& row)
    {
        switch (row.reach) {
        case Reach::FilePaneRootMenu: {
            const std::optional<UiNode> root = WaitForNode([&](const UiNode& n) { return n.item && n.text == kProject; });
            if (!root)
                return testing::AssertionFailure() << "no file pane root";
            Click(*root, 3);
            break;
        }
        // The box is clicked first, so it is the selection the menu acts on.
        case Reach::ElementMainMenu: Desk().Click(LastBoxX(), LastBoxY()); break;
        case Reach::ElementCanvasMenu: Desk().Click(LastBoxX(), LastBoxY(), 3); break;
        case Reach::ElementKeys:
            Desk().Click(LastBoxX(), LastBoxY());
            Key(row.menu.front());
            return Settled(row);
        case Reach::PictureCanvasMenu: Desk().Click(pictureX_, pictureY_, 3); break;
        case Reach::AnimationFrames: {
            const DialogRow* parent = RowOf(row.from);
            if (!parent)
                return testing::AssertionFailure() << "no row of " << row.from;
            if (testing::AssertionResult opened = Open(*parent); !opened)
                return opened;
            if (testing::AssertionResult clicked = RightClickList(*parent); !clicked)
                return clicked;
            break;
        }
        case Reach::ServerPaneRowMenu:
            ShowPageInPane();
            if (testing::AssertionResult clicked = RightClickPaneRow(row.menu.front()); !clicked)
                return clicked;
            if (testing::AssertionResult opened = OpenMenu({row.menu.begin() + 1, row.menu.end()}); !opened)
                return opened;
            return Settled(row);
        case Reach::ServerElementMenu:
            Desk().Click(LastBoxX(), LastBoxY());
            if (testing::AssertionResult clicked = RightClickPaneRow(kElementModuleRow); !clicked)
                return clicked;
            break;
        case Reach::OpenedFrom:
        case Reach::OpenedFromList:
        case Reach::OpenedFromRow: {
            const DialogRow* parent = RowOf(row.from);
            if (!parent)
                return testing::AssertionFailure() << "no row of " << row.from;
            if (testing::AssertionResult opened = Open(*parent); !opened)
                return opened;
            if (row.reach == Reach::OpenedFromList)
                if (testing::AssertionResult clicked = RightClickList(*parent); !clicked)
                    return clicked;
            if (row.reach == Reach::OpenedFromRow) {
                if (testing::AssertionResult clicked = RightClickRow(*parent, row.menu.front()); !clicked)
                    return clicked;
                if (testing::AssertionResult opened = OpenMenu({row.menu.begin() + 1, row.menu.end()}); !opened)
                    return opened;
                return Settled(row);
            }
            break;
        }
        case Reach::BindingPickerRow: return OpenFromBindingPicker(row);
        case Reach::MainMenu:
        case Reach::ServerMainMenu:
        case Reach::SettingsControl:
        case Reach::Elsewhere: break;
        }
        if (testing::AssertionResult opened = OpenMenu(row.menu); !opened)
            return opened;
        return Settled(row);
    }

    // The page row's menu opens the picker of a new binding, whose source
    // row's menu opens the row's dialog.
    testing::AssertionResult OpenFromBindingPicker(const DialogRow& row)
    {
        // The page row's menu item, the picker's source row and the rest.
        constexpr std::size_t kLeastSteps = 3;
        const DialogRow* picker = RowOf(row.from);
        if (!picker)
            return testing::AssertionFailure() << "no row of " << row.from;
        if (row.menu.size() < kLeastSteps)
            return testing::AssertionFailure() << row.className << " names too few steps from the page row's menu";
        if (testing::AssertionResult clicked = ClickText(kPageModuleRow); !clicked)
            return clicked;
        if (testing::AssertionResult clicked = ClickText(kPageModuleRow, 3); !clicked)
            return clicked;
        if (testing::AssertionResult opened = OpenMenu({row.menu.front()}); !opened)
            return opened;
        if (testing::AssertionResult settled = Settled(*picker); !settled)
            return settled;
        if (testing::AssertionResult clicked = RightClickRow(*picker, row.menu[1]); !clicked)
            return clicked;
        if (testing::AssertionResult opened = OpenMenu({row.menu.begin() + 2, row.menu.end()}); !opened)
            return opened;
        return Settled(row);
    }

    // The row's dialog shows, with the focus on one of its controls. Two
    // dialogs may share a caption: the window's class tells which opened.
    testing::AssertionResult Settled(const DialogRow& row)
    {
        const std::optional<UiNode> window = WaitForWindow(row.caption);
        if (!window)
            return testing::AssertionFailure() << "\"" << row.caption << "\" did not open:\n" << MapText();
        if (window->className != row.className)
            return testing::AssertionFailure() << "\"" << row.caption << "\" opened as " << window->className
                                               << ", not " << row.className << ":\n" << MapText();
        // Keys go to what has the focus once the dialog has settled on it.
        WaitForMap([](const UiMap& map) { return !map.FindAll([](const UiNode& n) { return n.focused; }).empty(); },
                   kSteady);
        return testing::AssertionSuccess();
    }

    // A row that does not open is a failure of its own; what it left open
    // is closed so the next row starts from the main window.
    bool Opened(const DialogRow& row)
    {
        testing::AssertionResult opened = Open(row);
        EXPECT_TRUE(opened);
        if (opened)
            return true;
        CloseAll();
        return false;
    }

    // The main window takes the next click: the file menu most rows start
    // from opens and closes, even clicked again right after Escape closed it.
    testing::AssertionResult MainWindowAnswers()
    {
        if (!ClickText("文件(F)"))
            return testing::AssertionFailure() << "no 文件(F)";
        if (!WaitForMap([](const UiMap& map) { return map.FindClass("CUIMenu").has_value(); }))
            return testing::AssertionFailure() << "the file menu did not open:\n" << MapText();
        Key("Escape");
        if (!WaitForMap([](const UiMap& map) { return !map.FindClass("CUIMenu"); }))
            return testing::AssertionFailure() << "the file menu stayed open:\n" << MapText();
        return testing::AssertionSuccess();
    }

    // Whatever a failed row left open is closed through its 取消, so the
    // next row starts from the main window.
    void CloseLeftovers(const std::string& caption)
    {
        for (int i = 0; i < 3 && Map().FindWindow(caption); ++i) {
            const UiMap map = Map();
            const std::optional<UiNode> cancel = map.ItemText(*map.FindWindow(caption), "取消");
            if (cancel)
                Click(*cancel);
            WaitForGone(caption, std::chrono::seconds(3));
        }
    }

    // The dialogs a row was opened from are still there once it closed,
    // take the focus back, and close on Escape in turn.
    void CloseParents(const DialogRow& row)
    {
        for (const DialogRow* parent = RowOf(row.from); parent; parent = RowOf(parent->from)) {
            EXPECT_TRUE(Map().FindWindow(parent->caption))
                << "\"" << parent->caption << "\" went with \"" << row.caption << "\":\n" << MapText();
            Key("Escape");
            EXPECT_TRUE(WaitForGone(parent->caption))
                << "Escape left \"" << parent->caption << "\" open after \"" << row.caption << "\" closed:\n"
                << MapText();
            CloseLeftovers(parent->caption);
        }
    }

    // Escape until no menu and no dialog is left.
    void CloseAll()
    {
        for (int attempt = 0; attempt < kCloseAttempts && !NothingOpen(Map()); ++attempt) {
            Key("Escape");
            WaitForMap(NothingOpen, kSteady);
        }
    }

    // Each row the test's set-up reaches: opened, closed with Escape, the
    // window answering after; where harmless opened again and closed with
    // Enter.
    void WalkRows(const std::vector<Reach>& roots)
    {
        for (const DialogRow& row : Rows()) {
            if (std::find(roots.begin(), roots.end(), RootReach(row)) == roots.end() || row.reach == Reach::Elsewhere)
                continue;
            SCOPED_TRACE(row.className);
            if (!Opened(row))
                continue;
            Key("Escape");
            EXPECT_TRUE(WaitForGone(row.caption)) << "Escape left \"" << row.caption << "\" open:\n" << MapText();
            CloseLeftovers(row.caption);
            CloseParents(row);
            CloseAll();
            EXPECT_TRUE(MainWindowAnswers());
            if (!row.enterHarmless)
                continue;
            if (!Opened(row))
                continue;
            Key("Return");
            EXPECT_TRUE(WaitForGone(row.caption)) << "Enter left \"" << row.caption << "\" open:\n" << MapText();
            CloseLeftovers(row.caption);
            CloseParents(row);
            CloseAll();
        }
    }

    // The tool box's picture tool, then a drag beside the box drawn last;
    // the picture is selected after. Waits until the layer pane lists it.
    void DrawPicture()
    {
        const std::size_t before = LayerRows().size();
        const std::optional<UiNode> tool = WaitForSteady([](const UiMap& map) -> std::optional<UiNode> {
            for (const UiNode& node : map.FindAll([](const UiNode& n) { return n.item && n.id == kPictureToolId; }))
                if (map.TopLevel(node).className == "CUITools")
                    return node;
            return std::nullopt;
        });
        ASSERT_TRUE(tool) << MapText();
        Click(*tool);
        const int left = LastBoxX() + kBoxWidth / 2 + kPictureGap;
        const int top = LastBoxY() - kBoxHeight / 2;
        pictureX_ = left + kBoxWidth / 2;
        pictureY_ = top + kBoxHeight / 2;
        Desk().Drag(left, top, left + kBoxWidth, top + kBoxHeight);
        ASSERT_TRUE(WaitForMap([&](const UiMap&) { return LayerRows().size() > before; })) << MapText();
    }

    // Enter runs the default button of a dialog that asks for a field
    // first: the question shows, and once it is answered the dialog is
    // still open, with the keys, and closes on Escape.
    void EnterAsks(const DialogRow& row, const std::string& question)
    {
        SCOPED_TRACE(row.className);
        if (!Opened(row))
            return;
        Key("Return");
        EXPECT_TRUE(WaitForText(question)) << "Enter on \"" << row.caption << "\" did not ask:\n" << MapText();
        Key("Return");
        EXPECT_TRUE(WaitForMap([&](const UiMap& map) { return !map.FindText(question); })) << MapText();
        EXPECT_TRUE(Map().FindWindow(row.caption)) << "the answer closed \"" << row.caption << "\":\n" << MapText();
        Key("Escape");
        EXPECT_TRUE(WaitForGone(row.caption)) << "Escape after the answer left \"" << row.caption << "\" open:\n"
                                              << MapText();
        CloseLeftovers(row.caption);
        CloseParents(row);
        CloseAll();
        EXPECT_TRUE(MainWindowAnswers());
    }

    static constexpr int kPictureToolId = 3;
    // Between the box and the picture drawn beside it.
    static constexpr int kPictureGap = 40;
    int pictureX_ = 0;
    int pictureY_ = 0;
};

TEST_F(DialogKeys, EscapeClosesEveryReachableDialogAndEnterRunsItsDefaultButton)
{
    Start();
    NewProjectWithPage(kProject);
    // A click on the page makes its view the current one the view menu acts on.
    const std::optional<UiNode> canvas = WaitForCanvas();
    ASSERT_TRUE(canvas) << MapText();
    Click(*canvas);
    WalkRows({Reach::MainMenu, Reach::FilePaneRootMenu});
}

// The dialogs of a selected element and of a template page, on a screen wide
// enough for every header item to show.
class ElementDialogKeys : public DialogKeys {
protected:
    ElementDialogKeys() : DialogKeys(kWideScreenWidth, kWideScreenHeight) {}

    static constexpr char kNewAnimationCaption[] = "新建动画";
    static constexpr char kSavedText[] = "保存动画成功！";
    static constexpr char kDurationSeconds[] = "2";
    static constexpr char kPlayCount[] = "1";

    // 动画 → 新建 on the box, one frame made on the time line, saved: the
    // frame list then has a frame to add values to, and 动画 closes
    // without asking.
    void MakeSavedAnimation()
    {
        const DialogRow& animation = *RowOf("CNDialogAnimation");
        ASSERT_TRUE(Opened(animation));
        ASSERT_TRUE(ClickItemIn(animation.caption, "新建"));
        ASSERT_TRUE(WaitForWindow(kNewAnimationCaption)) << MapText();
        Retype("播放时间：", kDurationSeconds);
        Retype("播放次数：", kPlayCount);
        ASSERT_TRUE(ClickItemIn(kNewAnimationCaption, "确定"));
        ASSERT_TRUE(WaitForGone(kNewAnimationCaption)) << MapText();
        const std::optional<UiNode> timeLine =
            WaitForNode([](const UiNode& n) { return n.className == "CAnimationTimePanel"; });
        ASSERT_TRUE(timeLine) << MapText();
        Click(*timeLine, 3);
        ASSERT_TRUE(OpenMenu({"新建(C)"}));
        ASSERT_TRUE(ClickItemIn(animation.caption, "保存"));
        ASSERT_TRUE(WaitForText(kSavedText)) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindText(kSavedText); })) << MapText();
        Key("Escape");
        ASSERT_TRUE(WaitForGone(animation.caption)) << MapText();
    }
};

TEST_F(ElementDialogKeys, EscapeClosesEveryDialogOfASelectedElementAndEnterRunsItsDefaultButton)
{
    Start();
    NewProject(kProject);
    AddPage(true, kProject);
    DrawBox();
    // 保存并打包 asks for the template to be saved first.
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return TabSaved(map); })) << MapText();
    WalkRows({Reach::ElementMainMenu, Reach::ElementCanvasMenu, Reach::ElementKeys});

    // A question the dialog raised, once answered, leaves the keys with the
    // dialog: 元素事件's list has a scroll bar of its own beside it.
    const DialogRow& events = *RowOf("CNDialogEvent");
    ASSERT_TRUE(Opened(events));
    Key("Return");
    ASSERT_TRUE(WaitForWindow(kQuestionCaption)) << MapText();
    Key("Return");
    ASSERT_TRUE(WaitForGone(kQuestionCaption)) << MapText();
    Key("Escape");
    EXPECT_TRUE(WaitForGone(events.caption)) << "Escape after the answer left \"" << events.caption << "\" open:\n"
                                             << MapText();
    CloseAll();
    EXPECT_TRUE(MainWindowAnswers());
}

// The dialogs of a picture and of a made animation: the picture drawn with
// the tool box, the animation made on the box through 动画 → 新建 with one
// frame on its time line, and saved.
TEST_F(ElementDialogKeys, EscapeClosesTheDialogsOfAPictureAndOfAnAnimationAndEnterRunsTheirDefaultButton)
{
    Start();
    NewProject(kProject);
    AddPage(true, kProject);
    DrawBox();
    DrawPicture();
    MakeSavedAnimation();
    WalkRows({Reach::PictureCanvasMenu, Reach::AnimationFrames});
    // Enter on them asks for what is missing before it would save.
    EnterAsks(*RowOf("CNDialogImageObject"), "请选择图片");
    EnterAsks(*RowOf("CNDialogAnKeyFrameValues"), "请填写帧的属性名称！");
}

// The dialogs of a project on a database server: a PHP project made on the
// private MariaDB server the way a user makes one.
class ServerDialogKeys : public DialogKeys {
protected:
    static constexpr char kSetupCaption[] = "数据源配置";
    static constexpr char kSourcesCaption[] = "数据源列表";
    static constexpr char kNewSourceCaption[] = "新建数据源";
    static constexpr char kFieldCaption[] = "数据源字段";
    static constexpr char kSourceName[] = "articles";
    static constexpr char kSourceColumn[] = "title";
    // The binding kinds' items of a pane row's menu, and the rows they add.
    static constexpr char kDetailsItem[] = "详情数据(I)";
    static constexpr char kDetailsRow[] = "详情数据";
    static constexpr char kListItem[] = "列表数据(L)";
    static constexpr char kListRow[] = "列表数据";
    static constexpr char kEventsCaption[] = "事件列表";
    static constexpr char kNewEventCaption[] = "添加页面事件";
    static constexpr char kEventName[] = "pageload";
    // A page event whose logic lives in the shared "common" class.
    static constexpr char kEventClass[] = "common";
    static constexpr char kEventFunction[] = "go";
    static constexpr char kEventLogic[] = "public function go() {}";
    // The picker's check cell, left of a field's name cell.
    static constexpr int kCheckCellWidth = 28;



    // The window's node of that text, once it shows.
    std::optional<UiNode> NodeIn(const std::string& caption, const std::string& text)
    {
        return WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> window = map.FindWindow(caption);
            if (window)
                for (const UiNode& node : map.Descendants(*window))
                    if (node.text == text)
                        return node;
            return std::nullopt;
        });
    }

    // 数据源列表's 新建(N): a source of one text column, made and confirmed,
    // for the rows its list menu opens from.
    void NewDataSource()
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText();
        ASSERT_TRUE(WaitForWindow(kSourcesCaption)) << MapText();
        std::optional<UiNode> node = NodeIn(kSourcesCaption, "新建(N)");
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        ASSERT_TRUE(WaitForWindow(kNewSourceCaption)) << MapText();
        for (const char* label : {"名称：", "别名："}) {
            node = NodeIn(kNewSourceCaption, label);
            ASSERT_TRUE(node) << MapText();
            const std::optional<UiNode> edit = Map().Parent(*node);
            ASSERT_TRUE(edit) << MapText();
            Desk().Click((node->right + edit->right) / 2, edit->CentreY());
            Key("ctrl+a");
            Type(kSourceName);
        }
        ASSERT_TRUE(RightClickList(*RowOf("CNDialogDataDBNew")));
        ASSERT_TRUE(OpenMenu({"添加(A)"}));
        ASSERT_TRUE(WaitForWindow(kFieldCaption)) << MapText();
        ASSERT_TRUE(TypeIntoField("名称：", kSourceColumn));
        node = NodeIn(kFieldCaption, "确定");
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        ASSERT_TRUE(WaitForGone(kFieldCaption)) << MapText();
        node = NodeIn(kNewSourceCaption, "确定");
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        ASSERT_TRUE(WaitForText("确定要新建数据源？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForGone(kNewSourceCaption)) << MapText();
        node = NodeIn(kSourcesCaption, "关闭");
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        ASSERT_TRUE(WaitForGone(kSourcesCaption)) << MapText();
    }

    // The window's first node the test picks out, once it shows.
    std::optional<UiNode> NodeWhere(const std::string& caption, const std::function<bool(const UiNode&)>& test)
    {
        return WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> window = map.FindWindow(caption);
            if (window)
                for (const UiNode& node : map.Descendants(*window))
                    if (test(node))
                        return node;
            return std::nullopt;
        });
    }

    // The pane row's menu item of a binding kind (详情数据(I), 列表数据(L)):
    // the source picked, its column ticked and the binding stored, which
    // the pane then lists under the kind's name.
    void Bind(const std::string& paneRow, const std::string& kindItem, const std::string& kindRow)
    {
        ASSERT_TRUE(RightClickPaneRow(paneRow));
        ASSERT_TRUE(OpenMenu({kindItem})) << MapText();
        ASSERT_TRUE(WaitForWindow(kSourcesCaption)) << MapText();
        std::optional<UiNode> node =
            NodeWhere(kSourcesCaption, [](const UiNode& n) { return n.item && n.text.rfind(kSourceName, 0) == 0; });
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        // The column's name cell, right of the row it shares the text with;
        // its check cell is the one left of it.
        node = WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> picker = map.FindWindow(kSourcesCaption);
            std::optional<UiNode> cell;
            if (picker)
                for (const UiNode& n : map.Descendants(*picker))
                    if (n.item && n.text == kSourceColumn && (!cell || n.left > cell->left))
                        cell = n;
            return cell;
        });
        ASSERT_TRUE(node) << MapText();
        node->right = node->left - 2;
        node->left -= kCheckCellWidth;
        Click(*node);
        node = NodeIn(kSourcesCaption, "确定");
        ASSERT_TRUE(node) << MapText();
        Click(*node);
        ASSERT_TRUE(WaitForText("确定要保存数据配置？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForGone(kSourcesCaption)) << MapText();
        ASSERT_TRUE(PaneRow(kindRow)) << MapText();
    }

    // The page's 脚本事件(D): a LOAD event made in 添加页面事件 and chosen
    // for the page, which the pane then lists.
    void ChooseNewPageEvent()
    {
        ShowPageInPane();
        ASSERT_TRUE(RightClickPaneRow(kPageModuleRow));
        ASSERT_TRUE(OpenMenu({"脚本事件(D)"})) << MapText();
        ASSERT_TRUE(WaitForWindow(kEventsCaption)) << MapText();
        ASSERT_TRUE(RightClickList(*RowOf("CNDialogEventList")));
        ASSERT_TRUE(OpenMenu({"新建(N)"})) << MapText();
        ASSERT_TRUE(WaitForWindow(kNewEventCaption)) << MapText();
        ASSERT_TRUE(TypeIntoField("事件名称：", kEventName));
        ASSERT_TRUE(TypeIntoField("类名称：", kEventClass));
        ASSERT_TRUE(TypeIntoField("主函数名：", kEventFunction));
        ASSERT_TRUE(ClickItemIn(kNewEventCaption, "逻辑脚本"));
        const std::optional<UiNode> logic =
            NodeWhere(kNewEventCaption, [](const UiNode& n) { return n.className == "CUITextArea"; });
        ASSERT_TRUE(logic) << MapText();
        Click(*logic);
        Type(kEventLogic);
        ASSERT_TRUE(ClickItemIn(kNewEventCaption, "确定"));
        ASSERT_TRUE(WaitForText(std::string("确定要保存事件\"") + kEventName + "\"？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForGone(kNewEventCaption)) << MapText();
        ASSERT_TRUE(RightClickRow(*RowOf("CNDialogEventList"), kEventName));
        ASSERT_TRUE(OpenMenu({"选择(S)"})) << MapText();
        ASSERT_TRUE(WaitForText("确定要选择事件？")) << MapText();
        Key("Return");
        ASSERT_TRUE(PaneRow(std::string("事件(") + kEventName)) << MapText();
        ASSERT_TRUE(ClickItemIn(kEventsCaption, "关闭"));
        ASSERT_TRUE(WaitForGone(kEventsCaption)) << MapText();
    }

    void NewServerProject(tavrotest::MariaDbServer& server)
    {
        ASSERT_TRUE(ClickText("新建项目"));
        ASSERT_TRUE(WaitForWindow("新建项目")) << MapText();
        ASSERT_TRUE(ClickText("PHP + MYSQL程序设计"));
        ASSERT_TRUE(TypeIntoField("名称：", kProject));
        ASSERT_TRUE(TypeIntoField("标题：", kProject));
        ASSERT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForWindow(kSetupCaption)) << MapText();
        const std::string database = os::ToUtf8(server.NewDatabase());
        Retype("1、请填写服务器名称(E)：", os::ToUtf8(server.Server()));
        ASSERT_NO_FATAL_FAILURE(
            SignInAndChooseDatabase(os::ToUtf8(server.User()), os::ToUtf8(server.Password()), database));
        ASSERT_TRUE(WaitForGone(kSetupCaption, kStartLimit)) << MapText();
        ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogLoading") && NothingOpen(map); },
                               kStartLimit))
            << MapText();
    }
};

TEST_F(ServerDialogKeys, EscapeClosesEveryDialogOfADatabaseProjectAndEnterRunsItsDefaultButton)
{
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    Start();
    NewServerProject(*server);
    AddPage(false, kProject);
    NewDataSource();
    // What the page-component pane's dialogs show: a box bound to the
    // source, the page bound to it for details and for a list, and a
    // server event of the page.
    DrawBox();
    ASSERT_NO_FATAL_FAILURE(Bind(kElementModuleRow, kDetailsItem, kDetailsRow));
    ShowPageInPane();
    ASSERT_NO_FATAL_FAILURE(Bind(kPageModuleRow, kDetailsItem, kDetailsRow));
    ASSERT_NO_FATAL_FAILURE(Bind(kPageModuleRow, kListItem, kListRow));
    ASSERT_NO_FATAL_FAILURE(ChooseNewPageEvent());
    WalkRows({Reach::ServerMainMenu, Reach::ServerPaneRowMenu, Reach::ServerElementMenu, Reach::BindingPickerRow});
}


// ---- Fields that offer a pick list and take typed text ----

// A field of a dialog whose edit offers a pick list and takes typed text:
// the route to its dialog, the text a user may type that it refuses with a
// message, and one it takes.
struct PickListField {
    DialogRow route;
    // The file under editors/ that makes the field.
    const char* source;
    const char* label;
    const char* refused;
    const char* taken;
    // Fields filled first, so that only this field can be refused.
    std::vector<std::pair<const char*, const char*>> before = {};
    // The dialog opened again shows the taken text.
    bool shownAgain = false;
};

const std::vector<PickListField>& PickListFields()
{
    const auto route = [](const char* className) { return *RowOf(className); };
    const DialogRow pageFont = route("CNDialogStyle");
    const DialogRow background{"CNDialogStyle", Reach::MainMenu, {"视图(V)", "样式(S)", "背景(G)"}, "背景样式", true, ""};
    const DialogRow elementFont{"CNDialogStyle", Reach::ElementMainMenu, {"工具(T)", "样式(S)", "字体(F)"}, "字体样式",
                                true, ""};
    const DialogRow rotate{"CNDialogStyle", Reach::ElementMainMenu, {"工具(T)", "变形(D)", "旋转(R)"}, "旋转", true, ""};
    static const std::vector<PickListField> fields = {
        {route("CNDialogPublicStyle"), "editors/style/CNTabStyleFont.cpp", "字体大小：", "大号", "23", {}, true},
        {route("CNDialogPublicStyle"), "editors/style/CNTabStyleFont.cpp", "Line-Hieght：", "高", "20px", {}, true},
        {pageFont, "editors/style/CNTabStyleFont.cpp", "字体大小：", "12pt", "19", {}, true},
        {background, "editors/style/CNTabStyleBackGround.cpp", "Attachment：", "sometimes", "fixed", {}, true},
        {background, "editors/style/CNTabStyleBackGround.cpp", "Position(X)：", "middle", "right", {}, true},
        {background, "editors/style/CNTabStyleBackGround.cpp", "Position(Y)：", "middle", "bottom", {}, true},
        {elementFont, "editors/style/CNDialogStyle.cpp", "事件：", "onfoo", "OnLoad"},
        // An origin is kept with a transform: the angle is given first.
        {rotate, "editors/style/CNTabStyleTransform.cpp", "原点X轴：", "middle", "left", {{"弧度：", "30"}}, true},
        {rotate, "editors/style/CNTabStyleTransform.cpp", "原点Y轴：", "middle", "top", {{"弧度：", "30"}}, true},
        {route("CNDialogKeyValue"), "editors/dialogs/CNDialogKeyValue.cpp", "名称：", "", "headline"},
        {route("CNDialogAnimationAdd"), "editors/animation/CNDialogAnimationAdd.cpp", "播放次数：", "many", "3",
         {{"动画名称：", "spin"}, {"播放时间：", "1"}}},
        {route("CNDialogSelectEventName"), "editors/dynamic/CNDialogSelectEventName.cpp", "事件名称：", "", "onclick"},
    };
    return fields;
}

// The files under editors/ that make an edit of the pick-list-and-typing
// kind, with how many places in each make one. The side panes apply a
// typed value as it is typed and are not dialogs.
std::map<std::string, int> PickListFieldMakersInCode()
{
    std::map<std::string, int> makers;
    const fs::path root = tavrotest::DesignerOnX::SourceTree();
    for (const auto& entry : fs::recursive_directory_iterator(root / "editors")) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.path().extension() != ".cpp" || relative.rfind("editors/panes/", 0) == 0)
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        for (std::size_t at = code.find("CUIEdit::kCombo"); at != std::string::npos;
             at = code.find("CUIEdit::kCombo", at + 1))
            ++makers[relative];
    }
    return makers;
}

TEST(PickListFieldTable, NamesEveryFieldOfTheDialogsThatOffersAListAndTakesTypedText)
{
    const std::map<std::string, int> inCode = PickListFieldMakersInCode();
    ASSERT_FALSE(inCode.empty()) << "no pick-list field found under " << tavrotest::DesignerOnX::SourceTree();
    std::map<std::string, int> inTable;
    for (const PickListField& field : PickListFields())
        ++inTable[field.source];
    for (const auto& [file, places] : inCode)
        EXPECT_GE(inTable[file], places) << file << " makes pick-list fields the table does not walk";
    for (const auto& [file, rows] : inTable)
        EXPECT_TRUE(inCode.count(file)) << file << " is named by the table but makes no pick-list field";
}

class PickListTyping : public ElementDialogKeys {
protected:
    // The text of the alert that shows, once one does; empty when none came.
    std::string AlertText()
    {
        std::string text;
        WaitForMap([&](const UiMap& map) {
            const std::optional<UiNode> alert = map.FindClass("CUIAlert");
            if (!alert)
                return false;
            for (const UiNode& node : map.Descendants(*alert))
                if (!node.text.empty() && node.text != "确定" && node.text != "取消")
                    text += node.text;
            return !text.empty();
        });
        return text;
    }

    void AnswerAlert()
    {
        const UiMap map = Map();
        const std::optional<UiNode> alert = map.FindClass("CUIAlert");
        ASSERT_TRUE(alert) << MapText();
        const std::optional<UiNode> ok = map.ItemText(*alert, "确定");
        ASSERT_TRUE(ok) << MapText();
        Click(*ok);
        ASSERT_TRUE(WaitForMap([](const UiMap& now) { return !now.FindClass("CUIAlert"); })) << MapText();
    }

    std::string FieldText(const std::string& label)
    {
        const std::optional<UiNode> field = WaitForSteady([&](const UiMap& map) { return FieldFor(map, label); });
        return field ? field->text : std::string("(no field)");
    }

    void Walk(const PickListField& field)
    {
        const std::string caption = field.route.caption;
        ASSERT_TRUE(Open(field.route));
        for (const auto& [label, text] : field.before)
            Retype(label, text);
        // Refused: a message, and the dialog stays with the text.
        Retype(field.label, field.refused);
        ASSERT_TRUE(ClickItemIn(caption, "确定"));
        const std::string refusal = AlertText();
        EXPECT_FALSE(refusal.empty()) << "\"" << field.refused << "\" went without a word:\n" << MapText();
        EXPECT_EQ(refusal.find("确定要"), std::string::npos) << "asked instead of refusing: " << refusal;
        if (!refusal.empty())
            ASSERT_NO_FATAL_FAILURE(AnswerAlert());
        ASSERT_TRUE(Map().FindWindow(caption)) << "the refusal closed the dialog:\n" << MapText();
        // Taken: at most a question to save, then the dialog closes.
        Retype(field.label, field.taken);
        ASSERT_TRUE(ClickItemIn(caption, "确定"));
        while (Map().FindWindow(caption)) {
            const std::string said = AlertText();
            if (said.empty())
                break;
            ASSERT_NE(said.find("确定要"), std::string::npos) << "\"" << field.taken << "\" was refused: " << said;
            ASSERT_NO_FATAL_FAILURE(AnswerAlert());
        }
        ASSERT_TRUE(WaitForGone(caption)) << "\"" << field.taken << "\" left the dialog open:\n" << MapText();
        if (field.shownAgain) {
            ASSERT_TRUE(Open(field.route));
            EXPECT_EQ(FieldText(field.label), field.taken) << "the dialog opened again does not show it";
        }
        CloseAllAnswering();
    }

    // Escape until nothing is open; a question on the way (an animation
    // left unsaved) is answered yes.
    void CloseAllAnswering()
    {
        for (int attempt = 0; attempt < 2 * kCloseAttempts && !NothingOpen(Map()); ++attempt) {
            if (Map().FindClass("CUIAlert"))
                AnswerAlert();
            else
                Key("Escape");
            WaitForMap(NothingOpen, kSteady);
        }
    }
};

TEST_F(PickListTyping, EveryPickListFieldTakesATypedValueOrRefusesItWithAMessage)
{
    Start();
    NewProject(kProject);
    AddPage(true, kProject);
    DrawBox();
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return TabSaved(map); })) << MapText();
    for (const PickListField& field : PickListFields()) {
        SCOPED_TRACE(std::string(field.route.caption) + " " + field.label);
        ASSERT_NO_FATAL_FAILURE(Walk(field));
        ASSERT_TRUE(WaitForMap(NothingOpen)) << MapText();
    }
}

}
