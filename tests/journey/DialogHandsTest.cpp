// What a desktop user's hands expect of the designer's dialogs, tried
// through X input on the real program: a default text is replaced by what
// is typed, Ctrl+A selects a field whole, Tab and Shift+Tab walk every
// control of every dialog and show where they are, Space and Enter press the
// focused button, a list opens on the first click on its text or its arrow,
// and a question asked over a dialog leaves the dialog painted behind it.
#include "journey/DialogTable.h"
#include "support/CommandsOnX.h"
#include "support/ScreenPicture.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace dialog_hands_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;

// The dialog frame's title strip and button bar.
constexpr int kCaptionStrip = 30;
constexpr int kButtonBar = 50;
// 配置's tree, its rows from the top: 常规, then its ten pages in order.
constexpr int kFirstPageRow = 1;
constexpr int kLastPageRow = 10;
constexpr int kDefaultBorderRow = 6;
constexpr int kIISExpressRow = 10;
constexpr int kTreeRowHeight = 18;
constexpr int kTreeTextInset = 60;
// The colour palette's last entry, 其它颜色, sits this far above its bottom.
constexpr int kPaletteOtherFromBottom = 16;
// How far a dialog's drop shadow reaches round it.
constexpr int kShadowReach = 12;
// The veil a question lays over the main window shifts a channel by this
// much at most.
constexpr int kVeilTolerance = 16;
// Where a click lands on a pick list's text, and on its arrow.
constexpr int kTextInset = 20;
constexpr int kArrowInset = 8;
// How long a Tab may take to move the focus before the dialog is taken to
// have one stop only.
constexpr auto kOneStopWait = std::chrono::seconds(3);
// 透明 is a few stops into the background tab; a Tab takes effect within
// this time.
constexpr int kTabsToTransparent = 20;
constexpr auto kTabStep = std::chrono::milliseconds(500);
// 打开's list is the second or third stop from wherever its focus starts.
constexpr int kMaxTabsToList = 4;
// The focus frame of the bar's 确定 and 取消 lies this far outside the box.
constexpr int kBarFocusReach = 4;
// Text anti-aliasing may shift a few pixels of the bar's captions.
constexpr tavrotest::PictureTolerance kBarTolerance{.channel = 8, .maxDifferentPixels = 40};

// A pixel's largest channel difference.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

// The pixels of the area (less the excluded one) that differ by more than
// tolerance in some channel.
int DifferingPixels(const gfx::Bitmap& before, const gfx::Bitmap& after, const UiNode& area, const UiNode* excluded,
                    int tolerance)
{
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (excluded && x >= excluded->left && x < excluded->right && y >= excluded->top && y < excluded->bottom)
                continue;
            differing += ChannelDistance(before.GetPixel(x, y), after.GetPixel(x, y)) > tolerance;
        }
    return differing;
}

std::optional<fs::path> FolderNamed(const fs::path& project, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(project))
        if (entry.is_directory() && entry.path().filename() == name)
            return entry.path();
    return std::nullopt;
}

// The controls a user reaches with Tab: the toolkit's fields, lists, and
// drawn buttons, check boxes, selectors and colour fields, and the
// framework's own controls of the framework dialogs (配置 and its pages).
bool TakesTab(const UiNode& node)
{
    static const std::set<std::string> classes{"CUIEdit",        "CUITreeCtrl",      "CUIImageTextButton",
                                               "CUIColorButtom", "CUISelectButtom",  "os::CEdit",
                                               "os::CButton",    "os::CTreeCtrl",    "os::CComboBox",
                                               "os::CSliderCtrl", "os::CColorButton", "os::CListBox",
                                               "os::CListCtrl"};
    return !node.item && node.enabled && classes.count(node.className) != 0;
}

// The toolkit's field shows its focus by its caret only.
bool IsButtonLike(const UiNode& node)
{
    return node.className != "CUIEdit";
}

// Of the items a dialog draws, only the bar's 确定 and 取消 (or the caption
// a dialog gives its one button, 关闭) take the focus.
bool IsBarButton(const UiNode& node)
{
    return node.item;
}

// The bar's buttons of the window, left to right: its own items answering
// OK and Cancel, less the close box in the caption.
std::vector<UiNode> BarButtons(const UiMap& map, const UiNode& window)
{
    constexpr int kOkId = 1;
    constexpr int kCancelId = 2;
    std::vector<UiNode> buttons;
    for (const UiNode& node : map.Descendants(window)) {
        const std::optional<UiNode> parent = map.Parent(node);
        if (node.item && parent && parent->index == window.index && (node.id == kOkId || node.id == kCancelId)
            && node.text != "×")
            buttons.push_back(node);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [](const UiNode& a, const UiNode& b) { return a.left < b.left; });
    return buttons;
}

gfx::Bitmap Cut(const gfx::Bitmap& picture, const UiNode& area)
{
    gfx::Bitmap part(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            part.SetPixel(x, y, picture.GetPixel(area.left + x, area.top + y));
    return part;
}

UiNode Grown(UiNode node, int by)
{
    node.left -= by;
    node.top -= by;
    node.right += by;
    node.bottom += by;
    return node;
}

// Finds the dialog a walk is about in a map.
using WindowFinder = std::function<std::optional<UiNode>(const UiMap&)>;

WindowFinder ByCaption(const std::string& caption)
{
    return [caption](const UiMap& map) { return map.FindWindow(caption); };
}

// What tells a control from the others of its dialog.
std::string Place(const UiNode& node)
{
    return node.className + "@" + std::to_string(node.left) + "," + std::to_string(node.top);
}

class DialogHands : public tavrotest::CommandsOnX {
protected:
    // The file pane root's 添加(A) → 新建文件夹(D).
    testing::AssertionResult OpenAddFolder()
    {
        const std::optional<UiNode> root = WaitForNode([](const UiNode& n) { return n.item && n.text == "demo"; });
        if (!root)
            return testing::AssertionFailure() << "no file pane root:\n" << MapText();
        Click(*root, 3);
        if (testing::AssertionResult opened = OpenMenu({"添加(A)", "新建文件夹(D)"}); !opened)
            return opened;
        if (!WaitForWindow("添加文件夹"))
            return testing::AssertionFailure() << "添加文件夹 did not open:\n" << MapText();
        return testing::AssertionSuccess();
    }

    std::optional<UiNode> Focused()
    {
        const UiMap map = Map();
        const std::vector<UiNode> focused = map.FindAll([](const UiNode& n) { return n.focused && !n.item; });
        if (focused.empty())
            return std::nullopt;
        return focused.back();
    }

    testing::AssertionResult WaitForFocusOn(const UiNode& field)
    {
        if (WaitForMap([&](const UiMap& map) {
                return !map.FindAll([&](const UiNode& n) { return n.focused && n.id == field.id
                                                                  && n.className == field.className
                                                                  && n.top == field.top && n.left == field.left; })
                            .empty();
            }, std::chrono::seconds(5)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the focus is not on the " << field.className << " at " << field.left
                                           << "," << field.top << ":\n" << MapText();
    }

    // The controls of the window that take Tab, top to bottom, then left to
    // right; a control under a disabled one is out of reach.
    static std::vector<UiNode> TabControls(const UiMap& map, const UiNode& window)
    {
        std::vector<UiNode> controls;
        for (const UiNode& node : map.Descendants(window)) {
            bool reachable = TakesTab(node);
            for (std::optional<UiNode> up = map.Parent(node); reachable && up && up->index != window.index;
                 up = map.Parent(*up))
                reachable = up->enabled;
            if (reachable)
                controls.push_back(node);
        }
        std::stable_sort(controls.begin(), controls.end(), [](const UiNode& a, const UiNode& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        // The bar's buttons come after the content, 确定 before 取消.
        const std::vector<UiNode> bar = BarButtons(map, window);
        controls.insert(controls.end(), bar.begin(), bar.end());
        return controls;
    }

    // The control of the window that has the focus now.
    std::optional<UiNode> FocusedIn(const UiMap& map, const std::string& caption)
    {
        return FocusedIn(map, ByCaption(caption));
    }

    std::optional<UiNode> FocusedIn(const UiMap& map, const WindowFinder& find)
    {
        const std::optional<UiNode> window = find(map);
        if (!window)
            return std::nullopt;
        std::optional<UiNode> focused;
        for (const UiNode& node : map.Descendants(*window))
            if (node.focused)
                focused = node;
        return focused;
    }

    // Presses Tab until the focus comes round to where it started (a dialog
    // with one stop keeps it there), and checks every control that takes
    // Tab had it, and a focused button-like control looked different from
    // the same control without the focus.
    void WalkWithTab(const std::string& caption) { WalkWithTab(caption, ByCaption(caption)); }

    void WalkWithTab(const std::string& caption, const WindowFinder& find)
    {
        ASSERT_TRUE(WaitForMap([&](const UiMap& map) { return find(map).has_value(); }))
            << caption << " is not shown:\n" << MapText();
        WaitForMap([&](const UiMap& map) { return FocusedIn(map, find).has_value(); }, kSteady);
        const UiMap settled = Map();
        const std::optional<UiNode> dialog = find(settled);
        ASSERT_TRUE(dialog) << caption << " closed:\n" << MapText();
        const std::vector<UiNode> controls = TabControls(settled, *dialog);
        if (controls.empty())
            return;
        std::set<std::string> reached;
        std::optional<UiNode> previous = FocusedIn(Map(), find);
        std::optional<std::string> start;
        const std::size_t limit = 2 * controls.size() + 10;
        for (std::size_t press = 0; press < limit; ++press) {
            // The map tells of a frame the X server may not have shown yet
            // on a busy machine: the picture with the focus is taken once
            // the screen has settled.
            const bool judged = previous && ((TakesTab(*previous) && IsButtonLike(*previous)) || IsBarButton(*previous));
            const gfx::Bitmap before = judged ? Desk().CaptureSettled(std::chrono::seconds(3)) : gfx::Bitmap();
            Key("Tab");
            const std::optional<UiMap> moved = WaitForMap([&](const UiMap& map) {
                const std::optional<UiNode> now = FocusedIn(map, find);
                return now && (!previous || Place(*now) != Place(*previous));
            }, kOneStopWait);
            if (!moved) {
                // Tab stays on the only stop there is.
                ASSERT_TRUE(previous) << caption << ": Tab gave the focus to nothing:\n" << MapText();
                ASSERT_LE(reached.size(), 1u) << caption << ": Tab left the focus on " << Place(*previous) << ":\n"
                                             << MapText();
                start = Place(*previous);
                reached.insert(*start);
                break;
            }
            if (judged) {
                const gfx::Bitmap after = Desk().CaptureSettled(std::chrono::seconds(3));
                const UiNode area = IsBarButton(*previous) ? Grown(*previous, kBarFocusReach) : *previous;
                EXPECT_GT(DifferingPixels(before, after, area, nullptr, 0), 0)
                    << caption << ": " << Place(*previous) << " looked the same with the focus and without";
            }
            previous = FocusedIn(*moved, find);
            const std::string place = Place(*previous);
            if (start && place == *start)
                break;
            if (!start)
                start = place;
            reached.insert(place);
        }
        EXPECT_EQ(previous ? Place(*previous) : "", start.value_or("")) << caption << ": Tab never came round";
        for (const UiNode& control : controls)
            EXPECT_TRUE(reached.count(Place(control)))
                << caption << ": Tab never reached " << Place(control) << " \"" << control.text << "\"";
        EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                                [](const UiNode& n) { return IsBarButton(n) || n.text == "确定"; }))
            << caption << ": no 确定 to reach";
    }

    // A page of 配置, chosen by a click on its row of the tree.
    testing::AssertionResult ShowSettingsPage(int row)
    {
        const std::optional<UiNode> tree = WaitForNode([](const UiNode& n) { return n.className == "os::CTreeCtrl"; });
        if (!tree)
            return testing::AssertionFailure() << "配置 has no tree:\n" << MapText();
        Desk().Click(tree->left + kTreeTextInset, tree->top + 1 + row * kTreeRowHeight + kTreeRowHeight / 2);
        return testing::AssertionSuccess();
    }

    // 默认边框's colour button, then 其它颜色 at the foot of its palette.
    testing::AssertionResult OpenColourChooser()
    {
        if (testing::AssertionResult shown = ShowSettingsPage(kDefaultBorderRow); !shown)
            return shown;
        const std::optional<UiNode> button = WaitForNode([](const UiNode& n) { return n.className == "os::CColorButton"; });
        if (!button)
            return testing::AssertionFailure() << "默认边框 has no colour button:\n" << MapText();
        Click(*button);
        const std::optional<UiNode> palette = WaitForNode([](const UiNode& n) { return n.className == "os::CColorPalette"; });
        if (!palette)
            return testing::AssertionFailure() << "the palette did not open:\n" << MapText();
        Desk().Click(palette->CentreX(), palette->bottom - kPaletteOtherFromBottom);
        return testing::AssertionSuccess();
    }

    // IISExpress's 状态 list set to 启用IISExpress (its second entry), which
    // enables 选择(&B); then 选择(&B).
    testing::AssertionResult OpenFolderPicker()
    {
        if (testing::AssertionResult shown = ShowSettingsPage(kIISExpressRow); !shown)
            return shown;
        if (!WaitForNode([](const UiNode& n) { return n.text == "选择(&B)"; }))
            return testing::AssertionFailure() << "IISExpress has no 选择(&B):\n" << MapText();
        const std::vector<UiNode> lists = Map().FindAll([](const UiNode& n) { return n.className == "os::CComboBox"; });
        const auto state = std::min_element(lists.begin(), lists.end(),
                                            [](const UiNode& a, const UiNode& b) { return a.top < b.top; });
        if (state == lists.end())
            return testing::AssertionFailure() << "IISExpress has no 状态 list:\n" << MapText();
        Click(*state);
        Key("Down");
        Key("Return");
        if (!ClickText("选择(&B)"))
            return testing::AssertionFailure() << "no 选择(&B) to click";
        return testing::AssertionSuccess();
    }

    // The style editor of the page's font: 视图 → 样式 → 字体.
    testing::AssertionResult OpenPageFontStyle()
    {
        if (testing::AssertionResult opened = OpenMenu({"视图(V)", "样式(S)", "字体(F)"}); !opened)
            return opened;
        if (!WaitForWindow("字体"))
            return testing::AssertionFailure() << "the style editor did not open:\n" << MapText();
        return testing::AssertionSuccess();
    }
};

// The two long walks, each a suite of its own so that they run beside the
// rest rather than after it.
class TabThroughEveryDialog : public DialogHands {};
class TabThroughTheSettings : public DialogHands {};

// The default name is selected when the dialog opens, so typing replaces
// it; Ctrl+A after a click selects the whole field again; Enter runs OK.
TEST_F(DialogHands, AFolderNameTypedOverTheDefaultOrAfterCtrlAReplacesIt)
{
    Start();
    const fs::path project = NewProjectWithPage("demo");
    struct Case {
        const char* name;
        bool clickAndSelectAll;
    };
    for (const Case& c : {Case{"sub", false}, Case{"other", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAddFolder());
        if (c.clickAndSelectAll) {
            ASSERT_TRUE(TypeIntoField("文件夹名称：", ""));
            Key("ctrl+a");
        }
        Type(c.name);
        Key("Return");
        EXPECT_TRUE(WaitForGone("添加文件夹")) << MapText();
        EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return FolderNamed(project, c.name).has_value(); },
                                                   kStepLimit))
            << c.name;
    }
}

// Tab walks every control of 新建项目 (its fields and its 浏览 button) top
// to bottom and comes round again; Shift+Tab walks back. The focused
// control is the one drawn focused.
TEST_F(DialogHands, TabAndShiftTabWalkTheFieldsOfADialog)
{
    Start();
    ASSERT_TRUE(ClickText("新建项目"));
    const std::optional<UiNode> dialog = WaitForWindow("新建项目");
    ASSERT_TRUE(dialog) << MapText();
    const std::vector<UiNode> fields = TabControls(Map(), *dialog);
    ASSERT_GE(fields.size(), 4u) << MapText();
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [](const UiNode& n) { return n.text == "浏览(B)..."; }))
        << MapText();
    ASSERT_TRUE(WaitForFocusOn(fields[0]));
    for (std::size_t i = 1; i <= fields.size(); ++i) {
        Key("Tab");
        EXPECT_TRUE(WaitForFocusOn(fields[i % fields.size()])) << "Tab " << i;
    }
    Key("shift+Tab");
    EXPECT_TRUE(WaitForFocusOn(fields.back())) << "Shift+Tab from the first field";
    Key("shift+Tab");
    EXPECT_TRUE(WaitForFocusOn(fields[fields.size() - 2])) << "Shift+Tab";
    Screenshot("new-project-tab");
    Key("Escape");
    EXPECT_TRUE(WaitForGone("新建项目"));
}

// Every dialog the table reaches from the main window, the style editor's
// background tab and the element's event dialog: Tab takes the focus through
// every field, list, button, check box and colour field and round again, and
// the focused button-like control shows it.
TEST_F(TabThroughEveryDialog, TabReachesEveryControlOfEachDialogVisibly)
{
    Start();
    NewProjectWithPage("demo");
    const auto isPageView = [](const UiNode& n) { return n.className == "CGDIWorkView" || n.className == "CD2DWorkView"; };
    const std::optional<UiNode> page = WaitForNode(isPageView);
    ASSERT_TRUE(page) << MapText();
    Click(*page);
    for (const dialog_table::DialogRow& row : dialog_table::Rows()) {
        if (row.reach != dialog_table::Reach::MainMenu && row.reach != dialog_table::Reach::FilePaneRootMenu)
            continue;
        SCOPED_TRACE(row.className);
        if (row.reach == dialog_table::Reach::FilePaneRootMenu) {
            const std::optional<UiNode> root = WaitForNode([](const UiNode& n) { return n.item && n.text == "demo"; });
            ASSERT_TRUE(root) << MapText();
            Click(*root, 3);
        }
        ASSERT_TRUE(OpenMenu(row.menu));
        WalkWithTab(row.caption);
        Key("Escape");
        ASSERT_TRUE(WaitForGone(row.caption));
    }

    ASSERT_TRUE(OpenMenu({"视图(V)", "样式(S)", "背景(G)"}));
    WalkWithTab("背景样式");
    Key("Escape");
    ASSERT_TRUE(WaitForGone("背景样式"));

    DrawBox();
    ASSERT_TRUE(ClickText("事件"));
    WalkWithTab("元素事件");
    Key("Escape");
    EXPECT_TRUE(WaitForGone("元素事件"));
}

// Every page of 配置, then the framework's own dialogs opened from its
// controls: Tab takes the focus round every control of each, visibly, and
// Escape closes a dialog. Every such dialog the table names has its way to
// open here.
TEST_F(TabThroughTheSettings, TabWalksTheDialogsOpenedFromTheSettings)
{
    Start();
    NewProjectWithPage("demo");
    struct Opening {
        WindowFinder find;
        std::function<testing::AssertionResult()> open;
    };
    const std::map<std::string, Opening> openings = {
        {"CColorDialog", {ByCaption("颜色"), [&] { return OpenColourChooser(); }}},
        {"CFolderPickerDialog", {ByCaption("浏览文件夹"), [&] { return OpenFolderPicker(); }}},
    };
    ASSERT_TRUE(OpenMenu({"项目(P)", "配置(S)"}));
    ASSERT_TRUE(WaitForWindow("配置")) << MapText();
    for (int row = kFirstPageRow; row <= kLastPageRow; ++row) {
        SCOPED_TRACE("配置's page on row " + std::to_string(row));
        ASSERT_TRUE(ShowSettingsPage(row));
        WalkWithTab("配置");
    }
    for (const dialog_table::DialogRow& row : dialog_table::Rows()) {
        if (row.reach != dialog_table::Reach::SettingsControl)
            continue;
        SCOPED_TRACE(row.className);
        const auto opening = openings.find(row.className);
        ASSERT_NE(opening, openings.end()) << row.className << " has no way to open it here";
        ASSERT_TRUE(opening->second.open());
        WalkWithTab(row.caption, opening->second.find);
        Screenshot(std::string("tab-walk-") + row.className);
        Key("Escape");
        ASSERT_TRUE(WaitForMap([&](const UiMap& map) { return !opening->second.find(map); }))
            << "Escape left it open:\n" << MapText();
        ASSERT_TRUE(Map().FindWindow("配置")) << "Escape closed 配置 too";
    }
    Key("Escape");
    EXPECT_TRUE(WaitForGone("配置"));
}

// In 打开 the list of the folder is a Tab stop; Down selects its first row
// and Enter opens that folder, as a double click does.
TEST_F(DialogHands, DownThenEnterInTheChooserListOpensAFolder)
{
    Start();
    NewProjectWithPage("demo");
    // "0" sorts before the other folders of the home folder.
    fs::create_directories(home_ / "0-first" / "inner");
    ASSERT_TRUE(OpenMenu({"文件(F)", "打开项目(O)"}));
    ASSERT_TRUE(WaitForWindow("打开")) << MapText();
    const auto listFocused = [&](const UiMap& map) {
        const std::optional<UiNode> focused = FocusedIn(map, "打开");
        return focused && focused->className == "CUITreeCtrl";
    };
    for (int press = 0; press < kMaxTabsToList && !listFocused(Map()); ++press) {
        Key("Tab");
        WaitForMap(listFocused, kTabStep);
    }
    ASSERT_TRUE(listFocused(Map())) << MapText();
    Key("Down");
    Key("Return");
    EXPECT_TRUE(WaitForNode([](const UiNode& n) { return n.item && n.text == "inner/"; })) << MapText();
    Screenshot("chooser-down-enter");
    Key("Escape");
    EXPECT_TRUE(WaitForGone("打开"));
}

// The bar's 确定 and 取消, reached by Tab, answer Space and Enter as a click
// does: Enter on a focused 取消 cancels, it does not run OK.
TEST_F(DialogHands, SpaceAndEnterPressTheFocusedBarButton)
{
    Start();
    const fs::path project = NewProjectWithPage("demo");
    struct Case {
        const char* button;
        const char* key;
        bool created;
    };
    for (const Case& c : {Case{"取消", "Return", false}, Case{"取消", "space", false}, Case{"确定", "space", true}}) {
        SCOPED_TRACE(std::string(c.button) + " " + c.key);
        ASSERT_TRUE(OpenAddFolder());
        const auto onButton = [&](const UiMap& map) {
            const std::optional<UiNode> focused = FocusedIn(map, "添加文件夹");
            return focused && focused->item && focused->text == c.button;
        };
        for (int press = 0; press < kTabsToTransparent && !onButton(Map()); ++press) {
            Key("Tab");
            WaitForMap(onButton, kTabStep);
        }
        ASSERT_TRUE(onButton(Map())) << MapText();
        // The bar with the focused button, its frame drawn round it.
        const std::optional<UiNode> dialog = WaitForWindow("添加文件夹");
        ASSERT_TRUE(dialog) << MapText();
        UiNode bar = *dialog;
        bar.top = bar.bottom - kButtonBar;
        EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", std::string("bar-focus-") + (c.created ? "ok" : "cancel"),
                                                    kBarTolerance, Cut(Desk().CaptureSettled(std::chrono::seconds(3)), bar)));
        Key(c.key);
        EXPECT_TRUE(WaitForGone("添加文件夹")) << MapText();
        EXPECT_EQ(tavrotest::XDesktop::WaitUntil([&] { return FolderNamed(project, "新文件夹").has_value(); },
                                                 c.created ? kStepLimit : std::chrono::seconds(1)),
                  c.created);
    }
}

// Space and Enter press the focused check box as a click does: 透明 on
// the background tab, reached by Tab, greys the colour field and gives it
// back.
TEST_F(DialogHands, SpaceAndEnterPressTheFocusedCheckBox)
{
    Start();
    NewProjectWithPage("demo");
    ASSERT_TRUE(OpenMenu({"视图(V)", "样式(S)", "背景(G)"}));
    ASSERT_TRUE(WaitForWindow("背景样式")) << MapText();
    const auto colourEnabled = [](const UiMap& map) {
        const std::optional<UiNode> colour = map.FindClass("CUIColorButtom");
        return colour ? std::optional<bool>(colour->enabled) : std::nullopt;
    };
    const std::optional<UiMap> shown = WaitForMap([&](const UiMap& map) { return colourEnabled(map).has_value(); });
    ASSERT_TRUE(shown) << MapText();
    const bool enabledAtFirst = *colourEnabled(*shown);
    const auto onTransparent = [&](const UiMap& map) {
        const std::optional<UiNode> focused = FocusedIn(map, "背景样式");
        return focused && focused->text == "透明";
    };
    for (int press = 0; press < kTabsToTransparent && !onTransparent(Map()); ++press) {
        Key("Tab");
        WaitForMap(onTransparent, kTabStep);
    }
    ASSERT_TRUE(onTransparent(Map())) << MapText();
    struct Press {
        const char* key;
        bool colourEnabled;
    };
    for (const Press& press : {Press{"space", !enabledAtFirst}, Press{"Return", enabledAtFirst}}) {
        SCOPED_TRACE(press.key);
        Key(press.key);
        EXPECT_TRUE(WaitForMap([&](const UiMap& map) { return colourEnabled(map) == press.colourEnabled; },
                               std::chrono::seconds(5)))
            << MapText();
        EXPECT_TRUE(Map().FindWindow("背景样式")) << "the key ran the dialog's OK instead of the check box";
    }
    Key("Escape");
    EXPECT_TRUE(WaitForGone("背景样式"));
}

// A question asked over a dialog leaves the dialog's content painted: the
// style editor's background tab after 透明 was ticked, and the reference
// dialog's text area after a line was typed, each asked to confirm by OK.
TEST_F(DialogHands, AQuestionOverADialogLeavesTheDialogPainted)
{
    Start();
    NewProjectWithPage("demo");
    struct Case {
        std::vector<std::string> menu;
        const char* caption;
        std::function<void()> change;
    };
    const Case cases[] = {
        {{"视图(V)", "样式(S)", "背景(G)"}, "背景样式", [&] { ASSERT_TRUE(ClickText("透明")); }},
        {{"项目(P)", "脚本引用(U)"}, "项目引用文件",
         [&] {
             const std::optional<UiNode> area = WaitForNode([](const UiNode& n) { return n.className == "CUITextArea"; });
             ASSERT_TRUE(area) << MapText();
             Click(*area);
             Type("js/site.js");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(OpenMenu(c.menu));
        ASSERT_TRUE(WaitForWindow(c.caption)) << MapText();
        c.change();
        const std::optional<UiNode> dialog = WaitForWindow(c.caption);
        ASSERT_TRUE(dialog) << MapText();
        const std::optional<UiNode> ok = Map().ItemText(*dialog, "确定");
        ASSERT_TRUE(ok) << MapText();
        const gfx::Bitmap before = Desk().CaptureSettled(std::chrono::seconds(5));
        Click(*ok);
        const std::optional<UiNode> question = WaitForWindow("提示");
        ASSERT_TRUE(question) << MapText();
        const gfx::Bitmap asked = Desk().CaptureSettled(std::chrono::seconds(5));
        tavrotest::SavePicture("DialogHands", std::string("question-over-") + c.caption, asked);
        // The content between the title strip and the button bar, less the
        // question box with its shadow; the veil over the main window dims
        // it by a few levels.
        UiNode content = *dialog;
        content.top += kCaptionStrip;
        content.bottom -= kButtonBar;
        UiNode box = *question;
        box.left -= kShadowReach;
        box.top -= kShadowReach;
        box.right += kShadowReach;
        box.bottom += kShadowReach;
        const int differing = DifferingPixels(before, asked, content, &box, kVeilTolerance);
        EXPECT_LT(differing, content.Width() * content.Height() / 100)
            << differing << " pixels of the dialog changed under the question";
        const std::optional<UiNode> cancel = Map().ItemText(*question, "取消");
        ASSERT_TRUE(cancel) << MapText();
        Click(*cancel);
        ASSERT_TRUE(WaitForGone("提示"));
        Key("Escape");
        ASSERT_TRUE(WaitForGone(c.caption));
    }
}

// A dialog opened over another hands the keys back to it when it closes:
// Escape closes 添加过渡, and the next Escape reaches 过渡 and closes it.
TEST_F(DialogHands, EscapeReachesTheOwnerDialogAfterItsChildCloses)
{
    Start();
    NewProjectWithPage("demo");
    DrawBox();
    ASSERT_TRUE(OpenMenu({"工具(T)", "过渡(G)"}));
    ASSERT_TRUE(WaitForWindow("过渡")) << MapText();
    const std::optional<UiNode> grid = WaitForNode([](const UiNode& n) { return n.className == "CGridViewWnd"; });
    ASSERT_TRUE(grid) << MapText();
    Click(*grid, 3);
    ASSERT_TRUE(OpenMenu({"添加(A)"}));
    ASSERT_TRUE(WaitForWindow("添加过渡")) << MapText();
    WaitForMap([&](const UiMap& map) { return FocusedIn(map, "添加过渡").has_value(); }, kSteady);
    Key("Escape");
    ASSERT_TRUE(WaitForGone("添加过渡")) << MapText();
    const auto focusInTransitions = [&](const UiMap& map) {
        const std::optional<UiNode> window = map.FindWindow("过渡");
        return window && (window->focused || FocusedIn(map, "过渡").has_value());
    };
    EXPECT_TRUE(WaitForMap(focusInTransitions, std::chrono::seconds(5)))
        << "no control of 过渡 has the focus back:\n" << MapText();
    Key("Escape");
    EXPECT_TRUE(WaitForGone("过渡")) << MapText();
    if (Map().FindWindow("过渡"))
        CloseWindow("过渡");
}

// A pick list opens on the first click, on the field's text as on its
// arrow: 添加过渡's property list, reached from 过渡's grid.
TEST_F(DialogHands, APickListOpensOnTheFirstClickOnItsTextOrItsArrow)
{
    Start();
    NewProjectWithPage("demo");
    DrawBox();
    ASSERT_TRUE(OpenMenu({"工具(T)", "过渡(G)"}));
    const std::optional<UiNode> transitions = WaitForWindow("过渡");
    ASSERT_TRUE(transitions) << MapText();
    const std::optional<UiNode> grid = WaitForNode([](const UiNode& n) { return n.className == "CGridViewWnd"; });
    ASSERT_TRUE(grid) << MapText();
    Click(*grid, 3);
    ASSERT_TRUE(OpenMenu({"添加(A)"}));
    ASSERT_TRUE(WaitForWindow("添加过渡")) << MapText();
    const std::optional<UiNode> field = WaitForSteady([](const UiMap& map) { return FieldFor(map, "过度属性名称："); });
    ASSERT_TRUE(field) << MapText();
    struct Spot {
        const char* name;
        int x;
    };
    // The arrow sits at the field's right end; the text starts at its left.
    for (const Spot& spot : {Spot{"text", field->left + kTextInset}, Spot{"arrow", field->right - kArrowInset}}) {
        SCOPED_TRACE(spot.name);
        Desk().Click(spot.x, field->CentreY());
        EXPECT_TRUE(WaitForMap([](const UiMap& map) { return map.FindText("background-color").has_value(); },
                               std::chrono::seconds(5)))
            << "one click on the " << spot.name << " did not open the list:\n" << MapText();
        Screenshot(std::string("pick-list-open-from-") + spot.name);
        if (spot.name == std::string("text")) {
            // A row clicked closes the list and fills the field with a property.
            ASSERT_TRUE(ClickText("border-width"));
            EXPECT_TRUE(WaitForMap([](const UiMap& map) {
                const std::optional<UiNode> chosen = FieldFor(map, "过度属性名称：");
                return chosen && !chosen->text.empty();
            }, std::chrono::seconds(5)))
                << MapText();
        } else {
            // Escape closes the list only; the dialog stays.
            Key("Escape");
        }
        EXPECT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindText("background-color"); },
                               std::chrono::seconds(5)))
            << MapText();
        EXPECT_TRUE(Map().FindWindow("添加过渡")) << "the dialog closed with the list";
    }
    Key("Escape");
    EXPECT_TRUE(WaitForGone("添加过渡"));
    EXPECT_TRUE(CloseWindow("过渡"));
}

}
