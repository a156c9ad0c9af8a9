/*
 * Starts the designer on a private X server and steers it by polling the screen map it writes.
 * SetUp brings up the display and the desktop tools, and Start must then run before input is sent.
 * WaitForMap reads the map file again and again and passes each map to Observe, which notes since
 * when each node has been at its place. WaitForSteady builds on that, and the click, menu and
 * field helpers wait through it before they send input. The last map read stays in lastMap_ for
 * failure messages.
 */
#include "support/DesignerOnX.h"

#include "support/ScreenPicture.h"

#include <cstdlib>
#include <map>
#include <thread>

namespace tavrotest {

namespace {

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}

std::filesystem::path DesignerOnX::SourceTree()
{
    // A variable that is set but empty counts as unset.
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    return source && *source ? source : TAVRO_TEST_SOURCE_DIR;
}

DesignerOnX::DesignerOnX(int width, int height) : width_(width), height_(height) {}

DesignerOnX::~DesignerOnX() = default;

void DesignerOnX::SetUp()
{
    if (!XvfbDisplay::Installed() || !XDesktop::XdotoolInstalled()) {
        if (UnderCi())
            FAIL() << "Xvfb or xdotool is not installed";
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_TRUE(std::filesystem::exists(DesignerProcess::Program())) << DesignerProcess::Program();
    // The display comes first, since the desktop tools connect to it by its name.
    display_.emplace(width_, height_);
    ASSERT_TRUE(display_->Started());
    desktop_.emplace(display_->Name());
    ASSERT_TRUE(desktop_->Ok());
}

DesignerProcess::Settings DesignerOnX::Settings() const
{
    DesignerProcess::Settings settings;
    settings.display = display_->Name();
    settings.data = data_.Path();
    settings.home = home_.Path();
    settings.uiMap = mapFolder_ / "ui-map";
    return settings;
}

DesignerProcess& DesignerOnX::Start(const std::function<void(DesignerProcess::Settings&)>& adjust)
{
    DesignerProcess::Settings settings = Settings();
    if (adjust)
        adjust(settings);
    // The old designer must be gone before its map is removed, or it could write one more and pass
    // for the new one. Places and serial belong to the old run too: a new map with the remembered
    // serial would be skipped by Observe.
    designer_.reset();
    std::filesystem::remove(settings.uiMap);
    placed_.clear();
    observedSerial_ = 0;
    designer_ = std::make_unique<DesignerProcess>(settings);
    EXPECT_TRUE(designer_->Started());
    EXPECT_TRUE(XDesktop::WaitUntil([&] { return Desk().HasWindowTitled(DesignerProcess::kTitle); }, kStartLimit))
        << "the designer's window did not show";
    // An adjust that empties uiMap starts the designer without a map, so there is none to wait
    // for.
    if (!settings.uiMap.empty()) {
        EXPECT_TRUE(WaitForMap([](const UiMap&) { return true; }, kStartLimit)) << "no screen map was written";
    }
    return *designer_;
}

UiMap DesignerOnX::Map()
{
    // Falls back from the file to the last map read, then to a map text with a header and a frame
    // line but no nodes, so callers get a map to search even before the first is written.
    std::optional<UiMap> map = UiMapFile(mapFolder_ / "ui-map").Read();
    if (!map)
        map = UiMap::Parse(lastMap_);
    if (!map)
        return *UiMap::Parse("tavro-ui-map\t1\nframe\t0\t0\t0\n");
    lastMap_ = map->Text();
    return *map;
}

std::optional<UiMap> DesignerOnX::WaitForMap(const std::function<bool(const UiMap&)>& test,
                                             std::chrono::milliseconds limit)
{
    // Each round reads and tests before it looks at the designer or the clock. So a limit of zero
    // still gives one look, and a map that passes counts even if the designer has just ended.
    const UiMapFile file(mapFolder_ / "ui-map");
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (std::optional<UiMap> map = file.Read()) {
            lastMap_ = map->Text();
            Observe(*map);
            if (test(*map))
                return map;
        }
        // An ended designer shows nothing more: no use waiting.
        if (designer_ && (designer_->Ended() || designer_->WaitForExit(std::chrono::milliseconds(0)))) {
            // The designer's output joins the map text, so the failure message of the caller shows
            // why it ended.
            lastMap_ += "(the designer has ended)\n" + designer_->Output();
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(kMapPollStep);
    }
}

// The position is left out on purpose: a node that slides keeps its identity, which is how Observe
// notices that it moved. Nodes alike in depth, kind, class, id, text and parent's text share one
// entry.
std::string DesignerOnX::Identity(const UiMap& map, const UiNode& node)
{
    const std::optional<UiNode> parent = map.Parent(node);
    return std::to_string(node.depth) + (node.item ? "I" : "W") + node.className + "\t" + std::to_string(node.id)
           + "\t" + node.text + "\t" + (parent ? parent->text : std::string());
}

void DesignerOnX::Observe(const UiMap& map)
{
    // The same serial means the same map read again, so the recorded times stand and keep ageing
    // between writes.
    if (map.Serial() == observedSerial_)
        return;
    observedSerial_ = map.Serial();
    const auto now = std::chrono::steady_clock::now();
    // The table is built afresh from the nodes of this map, so one that vanished is forgotten and
    // starts a new wait if it returns.
    std::map<std::string, Placed> seen;
    for (const UiNode& node : map.Nodes()) {
        const Placed here{node.left, node.top, node.right, node.bottom, now};
        const auto before = placed_.find(Identity(map, node));
        const bool stayed = before != placed_.end() && before->second.left == here.left
                            && before->second.top == here.top && before->second.right == here.right
                            && before->second.bottom == here.bottom;
        // A node that stayed keeps its old time; one that moved gets the present. Seen at left 10
        // at 0 s and at left 20 at 0.4 s, it counts from 0.4 s and is steady at 1.4 s if it moves
        // no more.
        seen.emplace(Identity(map, node), stayed ? before->second : here);
    }
    placed_ = std::move(seen);
}

std::optional<UiNode> DesignerOnX::WaitForSteady(const std::function<std::optional<UiNode>(const UiMap&)>& find,
                                                 std::chrono::milliseconds limit)
{
    std::optional<UiNode> found;
    const bool held = bool(WaitForMap(
        [&](const UiMap& map) {
            found = find(map);
            if (!found)
                return false;
            // WaitForMap has called Observe on this map already, so the node normally has an
            // entry. The lookup goes by identity, so it also works for a field whose left edge
            // FieldFor has changed.
            const auto place = placed_.find(Identity(map, *found));
            return place == placed_.end() || std::chrono::steady_clock::now() - place->second.since >= kSteady;
        },
        limit));
    // On a timeout found may hold a node that was still moving, so it is given only when the wait
    // held.
    return held ? found : std::nullopt;
}

std::optional<UiNode> DesignerOnX::WaitForNode(const std::function<bool(const UiNode&)>& test,
                                               std::chrono::milliseconds limit)
{
    return WaitForSteady(
        [&](const UiMap& map) -> std::optional<UiNode> {
            std::vector<UiNode> all = map.FindAll(test);
            return all.empty() ? std::nullopt : std::optional<UiNode>(all.front());
        },
        limit);
}

std::optional<UiNode> DesignerOnX::WaitForText(const std::string& text, std::chrono::milliseconds limit)
{
    return WaitForNode([&](const UiNode& node) { return node.text == text; }, limit);
}

std::optional<UiNode> DesignerOnX::WaitForWindow(const std::string& caption, std::chrono::milliseconds limit)
{
    // Depth 0 limits the match to top-level windows, as a child or an item may show the same text.
    return WaitForNode([&](const UiNode& node) { return node.depth == 0 && node.text == caption; }, limit);
}

testing::AssertionResult DesignerOnX::WaitForGone(const std::string& caption, std::chrono::milliseconds limit)
{
    // A designer that ends before a map without the window was read counts as a failure, not as
    // the window having gone.
    if (WaitForMap([&](const UiMap& map) { return !map.FindWindow(caption); }, limit))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the window \"" << caption << "\" is still shown:\n" << lastMap_;
}

void DesignerOnX::Click(const UiNode& node, int button)
{
    Desk().Click(node.CentreX(), node.CentreY(), button);
}

void DesignerOnX::DoubleClick(const UiNode& node)
{
    Desk().DoubleClick(node.CentreX(), node.CentreY());
}

void DesignerOnX::MoveTo(const UiNode& node)
{
    Desk().MoveTo(node.CentreX(), node.CentreY());
}

testing::AssertionResult DesignerOnX::ClickText(const std::string& text, int button)
{
    // What a person can click: shown enabled, in windows that all take
    // input (a start page still sliding in takes none).
    const std::optional<UiNode> node = WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
        for (const UiNode& found : map.FindAll([&](const UiNode& n) { return n.text == text && n.enabled; })) {
            bool takesInput = true;
            // One disabled ancestor rules this match out, and the search goes on to the next node
            // of the same text.
            for (std::optional<UiNode> up = map.Parent(found); up && takesInput; up = map.Parent(*up))
                takesInput = up->enabled;
            if (takesInput)
                return found;
        }
        return std::nullopt;
    });
    if (!node)
        return testing::AssertionFailure() << "nothing enabled shows \"" << text << "\":\n" << lastMap_;
    Click(*node, button);
    return testing::AssertionSuccess();
}

void DesignerOnX::Retype(const std::string& label, const std::string& text)
{
    const std::optional<UiNode> field = WaitForSteady([&](const UiMap& map) { return FieldFor(map, label); });
    ASSERT_TRUE(field) << lastMap_;
    // The click gives the field the focus, then everything in it is selected and deleted. The
    // separate delete matters when text is empty: typing nothing would leave the old content.
    Click(*field);
    Key("ctrl+a");
    Key("BackSpace");
    Type(text);
}

void DesignerOnX::SignInAndChooseDatabase(const std::string& user, const std::string& password,
                                          const std::string& database)
{
    constexpr char kSetupCaption[] = "数据源配置";
    // User and password go in before the list is opened, because the server gives its databases
    // for that sign-in.
    Retype("用户名(P)：", user);
    Retype("密码(P)：", password);
    const std::optional<UiNode> list =
        WaitForSteady([](const UiMap& map) { return FieldFor(map, "3、在服务器上选择或新建数据库(S)："); });
    ASSERT_TRUE(list) << lastMap_;
    Click(*list);
    ASSERT_TRUE(ClickText(database)) << lastMap_;
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
}

testing::AssertionResult DesignerOnX::ClickItemIn(const std::string& caption, const std::string& text)
{
    const std::optional<UiNode> node = WaitForNode([&](const UiNode& n) {
        const std::optional<UiNode> window = Map().FindWindow(caption);
        // The item's whole rectangle must lie within the window's; one that reaches past an edge
        // does not match.
        return window && n.item && n.text == text && n.left >= window->left && n.right <= window->right &&
               n.top >= window->top && n.bottom <= window->bottom;
    });
    if (!node)
        return testing::AssertionFailure() << "no \"" << text << "\" in \"" << caption << "\":\n" << lastMap_;
    Click(*node);
    return testing::AssertionSuccess();
}

testing::AssertionResult DesignerOnX::OpenMenu(const std::vector<std::string>& path)
{
    std::vector<std::string> reached;
    for (std::size_t i = 0; i < path.size(); ++i) {
        reached.push_back(path[i]);
        const std::optional<UiNode> node = WaitForSteady([&](const UiMap& map) {
            // A step that shows but is disabled is waited for like one that is absent, until the
            // limit.
            std::optional<UiNode> step = map.FindPath(reached);
            return step && step->enabled ? step : std::nullopt;
        });
        if (!node)
            return testing::AssertionFailure() << "no enabled \"" << path[i] << "\" on the way to the menu item:\n"
                                               << lastMap_;
        // The first and last steps are clicked and those between only pointed at, which opens
        // their submenus. A path of two is clicked twice, and a path of one once. An empty path
        // succeeds without input.
        if (i == 0 || i + 1 == path.size())
            Click(*node);
        else
            MoveTo(*node);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult DesignerOnX::TypeIntoField(const std::string& label, const std::string& text)
{
    const std::optional<UiNode> field = WaitForSteady([&](const UiMap& map) { return FieldFor(map, label); });
    if (!field)
        return testing::AssertionFailure() << "no field labelled \"" << label << "\":\n" << lastMap_;
    Click(*field);
    Type(text);
    return testing::AssertionSuccess();
}

std::optional<UiNode> DesignerOnX::FieldFor(const UiMap& map, const std::string& label)
{
    const std::optional<UiNode> found = map.FindText(label);
    if (!found)
        return std::nullopt;
    if (found->item) {
        // The edit's own label: its field is the part right of it.
        std::optional<UiNode> edit = map.Parent(*found);
        // Only this copy of the edit is narrowed, so that a click at its centre lands in the
        // typing part: an edit from 100 to 300 whose label ends at 160 becomes 160 to 300, with
        // its centre at 230 instead of 200.
        if (edit)
            edit->left = found->right;
        return edit;
    }
    // A label beside the field, else a heading above it: the nearest edit of
    // the same window right of it on its row, else below it.
    const UiNode& top = map.TopLevel(*found);
    std::optional<UiNode> best;
    int bestDistance = 0;
    for (const UiNode& node : map.Descendants(top)) {
        if (node.item || node.className != "CUIEdit")
            continue;
        const bool beside = node.left >= found->right - 1 && node.top < found->bottom && node.bottom > found->top;
        const bool below = node.top >= found->bottom - 1 && node.left < found->right && node.right > found->left;
        // The added 10000 ranks an edit beside the label before one below it: 40 pixels to the
        // right scores 40, while 5 pixels below scores 10005. An edit in neither place gets -1 and
        // is passed over. On equal scores the first found stays.
        const int distance = beside ? node.left - found->right : below ? 10000 + node.top - found->bottom : -1;
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}

gfx::Bitmap DesignerOnX::Screenshot(const std::string& name)
{
    gfx::Bitmap picture = Desk().Capture();
    // Outside a running test there is no test info, and the picture goes under "designer".
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    SavePicture(test ? test->test_suite_name() : "designer", name, picture);
    return picture;
}

std::filesystem::path DesignerOnX::NewProject(const std::string& name)
{
    const std::filesystem::path folder = sites_ / name;
    // These steps are EXPECTs, so a failed one is reported while the rest still run and the folder
    // is returned either way.
    EXPECT_TRUE(ClickText("新建项目"));
    EXPECT_TRUE(WaitForWindow("新建项目")) << MapText();
    EXPECT_TRUE(TypeIntoField("名称：", name));
    EXPECT_TRUE(TypeIntoField("标题：", name));
    EXPECT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
    EXPECT_TRUE(ClickText("确定"));
    // The main window's title carries name and folder, "demo[<sites>/demo] - " and then the
    // program's title, so this wait proves that the right project opened.
    EXPECT_TRUE(WaitForWindow(name + "[" + folder.string() + "] - " + DesignerProcess::kTitle, kStartLimit))
        << MapText();
    return folder;
}

std::filesystem::path DesignerOnX::NewProjectWithPage(const std::string& name)
{
    const std::filesystem::path folder = NewProject(name);
    // The file pane's root (the project) → 添加(A) → 新建文件(F), then OK.
    const std::optional<UiNode> root = WaitForNode([&](const UiNode& node) { return node.item && node.text == name; });
    EXPECT_TRUE(root) << MapText();
    if (!root)
        return folder;
    // Button 3 is the right button: it opens the context menu in which OpenMenu finds its first
    // step.
    Click(*root, 3);
    EXPECT_TRUE(OpenMenu({"添加(A)", "新建文件(F)"}));
    EXPECT_TRUE(WaitForWindow("新建页面")) << MapText();
    EXPECT_TRUE(ClickText("确定"));
    // The page's tab shows once the page is open.
    EXPECT_TRUE(WaitForMap([](const UiMap& map) {
        // A tab alone is not enough: the dialog must be gone too, or the next input could still
        // land in it.
        const std::optional<UiNode> tabs = map.FindClass("CUITabTitles");
        return tabs && !map.Items(*tabs).empty() && !map.FindWindow("新建页面");
    })) << MapText();
    return folder;
}

}
