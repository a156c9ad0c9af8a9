// The panes beside the canvas show the page as it is, whatever changed it:
// a box is drawn and changed through the property pane, keys, the style
// editor, a drag of its handle, the canvas's context menu and menus, and
// after each the pane that shows the changed value (the property, layer,
// font, object, file and page-component panes) is read from the screen
// map; the property pane's picture is compared with a golden (a channel may
// differ by 16 and up to 40 pixels: the edit caret blinks). Switching to
// another project leaves no element of the old one in the panes.
#include "support/DesignerOnX.h"
#include "support/ScreenPicture.h"

#include <algorithm>
#include <functional>
#include <regex>

namespace live_panes_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

const tavrotest::PictureTolerance kPaneTolerance{16, 40};

// The property pane's fields, the status line and the tool box by their ids.
constexpr int kWidthEdit = 12345;
constexpr int kHeightEdit = 12346;
constexpr int kLeftEdit = 12347;
constexpr int kTopEdit = 12348;
constexpr int kNameEdit = 12351;
constexpr int kColourButton = 12352;
constexpr int kCommonPane = 15614;
constexpr int kLayerTree = 15327;
constexpr int kStatusLine = 1712;
constexpr int kToolButtons = 19875;
constexpr int kBoxTool = 2;
// The background tab's colour button and the picker's hexadecimal field.
constexpr int kBackgroundColour = 1570;
constexpr int kHexField = 18975;
// The font pane's size field; the style editor's font tab uses the same id.
constexpr int kFontSize = 14372;
// The object pane's default-border buttons: True, False.
constexpr int kBorderButtons = 12353;
// The script event list's source filter.
constexpr int kEventSourceFilter = 1631;

// The box is drawn with this drag: 240 by 50 page pixels.
struct Drag {
    int fromX;
    int fromY;
    int toX;
    int toY;
};
constexpr Drag kBoxDrag{350, 200, 590, 250};
// A point this far inside the box's top left corner lies on the box.
constexpr int kBoxInset = 20;
// The berth's scroll bar lies within this many pixels of its right edge;
// its thumb is taken this far below the bar's top.
constexpr int kBarReach = 12;
constexpr int kThumbGrip = 10;

bool IsEdit(const UiNode& node, int id)
{
    return !node.item && node.id == id && node.className == "CUIEdit";
}

std::optional<UiNode> Edit(const UiMap& map, int id)
{
    const std::vector<UiNode> found = map.FindAll([id](const UiNode& node) { return IsEdit(node, id); });
    return found.empty() ? std::nullopt : std::optional<UiNode>(found.front());
}

std::string EditText(const UiMap& map, int id)
{
    const std::optional<UiNode> edit = Edit(map, id);
    return edit ? edit->text : std::string("(none)");
}

// "宽高：W，H" of the status line, as "W，H".
std::string StatusSize(const UiMap& map)
{
    const std::optional<UiNode> status = map.FindId(kStatusLine);
    static const std::regex size("宽高：(\\d+，\\d+)");
    std::smatch found;
    return status && std::regex_search(status->text, found, size) ? found[1].str() : std::string();
}

std::string PixelsOf(const std::string& cssValue)
{
    return cssValue.substr(0, cssValue.find("px"));
}

class LivePanes : public tavrotest::DesignerOnX {
protected:
    // A box drawn with the tool box's box tool; it stays selected.
    void DrawBox(const Drag& drag)
    {
        const std::optional<UiNode> tools = WaitForNode([](const UiNode& node) { return node.id == kToolButtons; });
        ASSERT_TRUE(tools) << MapText();
        const UiMap map = Map();
        for (const UiNode& item : map.Items(*tools))
            if (item.id == kBoxTool)
                Click(item);
        Desk().Drag(drag.fromX, drag.fromY, drag.toX, drag.toY);
        ASSERT_TRUE(WaitForField(kWidthEdit, std::to_string(drag.toX - drag.fromX) + "px"));
    }

    testing::AssertionResult WaitForField(int id, const std::string& text)
    {
        if (WaitForMap([&](const UiMap& map) { return EditText(map, id) == text; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the field " << id << " never showed \"" << text << "\":\n"
                                           << MapText();
    }

    // Replaces a pane field's text and commits it with Enter.
    void Retype(int id, const std::string& text)
    {
        const std::optional<UiNode> edit = WaitForNode([id](const UiNode& node) { return IsEdit(node, id); });
        ASSERT_TRUE(edit) << MapText();
        Click(*edit);
        Key("ctrl+a");
        Type(text);
        Key("Return");
    }

    // The style editor's background tab from the header: red, then OK.
    void MakeBackgroundRed()
    {
        ASSERT_TRUE(ClickText("背景"));
        ASSERT_TRUE(WaitForWindow("背景样式")) << MapText();
        const std::optional<UiNode> colour = WaitForNode([](const UiNode& n) { return n.id == kBackgroundColour; });
        ASSERT_TRUE(colour) << MapText();
        Click(*colour);
        const std::optional<UiNode> hex = WaitForNode([](const UiNode& n) { return IsEdit(n, kHexField); });
        ASSERT_TRUE(hex) << MapText();
        Click(*hex);
        Key("ctrl+a");
        Type("#FF0000");
        Key("Return");
        const std::optional<UiNode> dialog = WaitForWindow("背景样式");
        ASSERT_TRUE(dialog);
        // A click on the dialog's caption closes the picker.
        Desk().Click(dialog->left + 100, dialog->top + 15);
        ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CUIColorSelector"); })) << MapText();
        ASSERT_TRUE(ClickText("确定"));
        // "确定要保存事件源 "onload" 中的 背景 ?"
        ASSERT_TRUE(WaitForNode([](const UiNode& n) { return n.text.rfind("确定要保存事件源", 0) == 0; }))
            << MapText();
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForGone("背景样式"));
    }

    // Pixels of the property pane's background button painted in the colour.
    int PixelsOfColour(std::uint32_t rgb)
    {
        const std::optional<UiNode> button = WaitForNode([](const UiNode& n) {
            return !n.item && n.id == kColourButton && n.className == "CUIColorButtom";
        });
        if (!button)
            return -1;
        const gfx::Bitmap screen = Desk().CaptureSettled();
        int count = 0;
        for (int y = button->top; y < button->bottom; ++y)
            for (int x = button->left; x < button->right; ++x)
                count += (screen.GetPixel(x, y) & 0xFFFFFFu) == rgb ? 1 : 0;
        return count;
    }

    testing::AssertionResult CanvasMatches(const std::string& name)
    {
        const std::optional<UiNode> canvas = WaitForNode([](const UiNode& n) {
            return !n.item && (n.className == "CGDIWorkView" || n.className == "CD2DWorkView");
        });
        if (!canvas)
            return testing::AssertionFailure() << "no canvas:\n" << MapText();
        return ShownAsGolden(*canvas, "live-canvas-" + name);
    }

    testing::AssertionResult PaneMatches(const std::string& name)
    {
        const std::optional<UiNode> pane = WaitForNode([](const UiNode& n) { return !n.item && n.id == kCommonPane; });
        if (!pane)
            return testing::AssertionFailure() << "no property pane:\n" << MapText();
        return ShownAsGolden(*pane, "live-panes-" + name);
    }

    // The window's part of the settled screen against its golden.
    testing::AssertionResult ShownAsGolden(const UiNode& window, const std::string& golden)
    {
        const gfx::Bitmap screen = Desk().CaptureSettled();
        gfx::Bitmap part(window.Width(), window.Height());
        for (int y = 0; y < window.Height(); ++y)
            for (int x = 0; x < window.Width(); ++x)
                part.SetPixel(x, y, screen.GetPixel(window.left + x, window.top + y));
        return tavrotest::PictureMatchesGolden("journey", golden, kPaneTolerance, part);
    }

    // The style editor's font tab from the header: the size typed, then OK.
    void SetFontSizeInTheStyleEditor(const std::string& size)
    {
        ASSERT_TRUE(ClickText("字样"));
        const std::optional<UiNode> dialog = WaitForWindow("字体样式");
        ASSERT_TRUE(dialog) << MapText();
        const std::optional<UiNode> field = WaitForNode([&](const UiNode& n) {
            return IsEdit(n, kFontSize) && n.left >= dialog->left && n.right <= dialog->right
                   && n.top >= dialog->top && n.bottom <= dialog->bottom;
        });
        ASSERT_TRUE(field) << MapText();
        Click(*field);
        Key("ctrl+a");
        Type(size);
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForNode([](const UiNode& n) { return n.text.rfind("确定要保存事件源", 0) == 0; }))
            << MapText();
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForGone("字体样式"));
    }

    // The berth's stack scrolled to its end by a drag of its scroll bar, so
    // the font pane at the bottom comes into view.
    void ScrollTheBerthToItsEnd()
    {
        const std::optional<UiNode> host =
            WaitForNode([](const UiNode& n) { return n.className == "CUIElemeProperty"; });
        ASSERT_TRUE(host) << MapText();
        const std::optional<UiNode> bar = WaitForNode([&](const UiNode& n) {
            return n.depth == 0 && n.className == "CUIScrollDialog" && n.left >= host->right - kBarReach
                   && n.top <= host->top && n.bottom >= host->bottom;
        });
        ASSERT_TRUE(bar) << "the stack shows no scroll bar:\n" << MapText();
        Desk().Drag(bar->CentreX(), bar->top + kThumbGrip, bar->CentreX(), bar->bottom + kBarReach);
        ASSERT_TRUE(WaitForMap([&](const UiMap& map) {
            const std::optional<UiNode> size = Edit(map, kFontSize);
            return size && size->bottom <= host->bottom;
        })) << "the font pane's size field stays below the berth:\n"
            << MapText();
    }

    // The box's context menu on the canvas, then the item of that text.
    void ClickInTheBoxMenu(const std::string& text)
    {
        Desk().Click(kBoxDrag.fromX + kBoxInset, kBoxDrag.fromY + kBoxInset, 3);
        const std::optional<UiNode> item = WaitForNode([&](const UiNode& n) { return n.item && n.text == text; });
        ASSERT_TRUE(item) << MapText();
        Click(*item);
    }

    // The object pane's default-border button that shows as chosen.
    testing::AssertionResult WaitForBorderShown(const std::string& chosen)
    {
        const auto shows = [&](const UiMap& map) {
            for (const UiNode& buttons : map.FindAll([](const UiNode& n) { return !n.item && n.id == kBorderButtons; }))
                for (const UiNode& item : map.Items(buttons))
                    if (item.checked)
                        return item.text == chosen;
            return false;
        };
        if (WaitForMap(shows))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "默认边框 never showed " << chosen << ":\n" << MapText();
    }

    // In the open list "JavaScript事件": all events shown, then the one of
    // that name's menu item.
    void ClickInTheScriptEventMenu(const std::string& name, const std::string& command)
    {
        const std::optional<UiNode> filter =
            WaitForNode([](const UiNode& n) { return !n.item && n.id == kEventSourceFilter; });
        ASSERT_TRUE(filter) << MapText();
        Click(*filter);
        ASSERT_TRUE(ClickText("全部")) << MapText();
        const std::optional<UiNode> row = WaitForNode([&](const UiNode& n) { return n.item && n.text == name; });
        ASSERT_TRUE(row) << MapText();
        Click(*row, 3);
        ASSERT_TRUE(ClickText(command)) << MapText();
    }

    // Answers the question that starts with this text with 确定.
    void Confirm(const std::string& question)
    {
        ASSERT_TRUE(WaitForNode([&](const UiNode& n) { return n.text.rfind(question, 0) == 0; })) << MapText();
        ASSERT_TRUE(ClickText("确定"));
    }

    // A new script event, made and chosen for the page through the
    // page-component pane's menu.
    void AttachScriptEventThroughThePane(const std::string& name)
    {
        const std::optional<UiNode> pane = WaitForNode([](const UiNode& n) { return n.className == "CUIPageModule"; });
        ASSERT_TRUE(pane) << MapText();
        Click(*pane, 3);
        ASSERT_TRUE(ClickText("JavaScript事件(J)"));
        const std::optional<UiNode> list = WaitForWindow("JavaScript事件");
        ASSERT_TRUE(list) << MapText();
        Desk().Click(list->CentreX(), list->CentreY(), 3);
        ASSERT_TRUE(ClickText("新建(N)")) << MapText();
        ASSERT_TRUE(WaitForWindow("新建JavaScript事件")) << MapText();
        ASSERT_TRUE(TypeIntoField("事件名称：", name));
        const std::optional<UiNode> script =
            WaitForNode([](const UiNode& n) { return n.className == "CUIMultiLineEdit"; });
        ASSERT_TRUE(script) << MapText();
        Click(*script);
        Type("alert(1);");
        ASSERT_TRUE(ClickText("确定"));
        Confirm("确定要保存事件");
        ASSERT_TRUE(WaitForGone("新建JavaScript事件"));
        ClickInTheScriptEventMenu(name, "选择(S)");
        Confirm("确定要选择事件");
        ASSERT_TRUE(ClickText("关闭"));
        ASSERT_TRUE(WaitForGone("JavaScript事件"));
    }

    // 项目 → JavaScript事件, the event of that name deleted there.
    void DeleteScriptEventThroughTheProjectMenu(const std::string& name)
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "JavaScript事件(J)"}));
        ASSERT_TRUE(WaitForWindow("JavaScript事件")) << MapText();
        ClickInTheScriptEventMenu(name, "删除(D)");
        Confirm("确定要删除事件");
        ASSERT_TRUE(ClickText("关闭"));
        ASSERT_TRUE(WaitForGone("JavaScript事件"));
    }

    testing::AssertionResult PageComponentsShow(const std::string& text, bool shown)
    {
        const auto holds = [&](const UiMap& map) {
            const std::optional<UiNode> pane = map.FindClass("CUIPageModule");
            if (!pane)
                return false;
            const std::vector<UiNode> below = map.Descendants(*pane);
            const bool found =
                std::any_of(below.begin(), below.end(), [&](const UiNode& n) { return n.item && n.text == text; });
            return found == shown;
        };
        if (WaitForMap(holds))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the page-component pane " << (shown ? "lacks" : "still shows") << " \""
                                           << text << "\":\n" << MapText();
    }

    // 文件 → 新建 → 新建文件, named in the dialog, then Enter.
    void AddPageThroughTheMenu(const std::string& name)
    {
        ASSERT_TRUE(OpenMenu({"文件(F)", "新建(N)", "新建文件(F)"}));
        ASSERT_TRUE(WaitForWindow("新建页面")) << MapText();
        Type(name);
        Key("Return");
        ASSERT_TRUE(WaitForGone("新建页面"));
    }
};

constexpr std::uint32_t kRed = 0xFF0000;
// The swatch is a square of about 20 by 20 pixels.
constexpr int kSwatchPixels = 200;

constexpr char kGreetItem[] = "JavaScript事件(greet)";

// Each row: a change made through some path, and what a pane shows after it.
struct PaneChange {
    const char* pane;
    const char* path;
    std::function<void()> change;
    std::function<testing::AssertionResult()> shows;
};

TEST_F(LivePanes, EveryPaneShowsAChangeMadeThroughAnotherPath)
{
    Start();
    NewProjectWithPage();
    DrawBox(kBoxDrag);
    const std::vector<PaneChange> rows = {
        {"属性", "its own width field and Enter", [this] { Retype(kWidthEdit, "260px"); },
         [this] {
             if (!WaitForField(kWidthEdit, "260px"))
                 return WaitForField(kWidthEdit, "260px");
             // The status line follows the new width without a pointer move.
             if (WaitForMap([](const UiMap& map) { return StatusSize(map) == "260，50"; }))
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << "status line: " << StatusSize(Map());
         }},
        {"属性", "the undo key", [this] { Key("ctrl+z"); },
         [this] { return WaitForField(kWidthEdit, "240px"); }},
        {"属性", "the redo key", [this] { Key("ctrl+y"); },
         [this] { return WaitForField(kWidthEdit, "260px"); }},
        {"属性", "the style editor's background tab", [this] { MakeBackgroundRed(); },
         [this] {
             if (PixelsOfColour(kRed) < kSwatchPixels)
                 return testing::AssertionFailure() << "red pixels in the swatch: " << PixelsOfColour(kRed);
             return PaneMatches("red-background");
         }},
        {"属性", "the undo key after the style editor", [this] { Key("ctrl+z"); },
         [this] {
             if (PixelsOfColour(kRed) > 0)
                 return testing::AssertionFailure() << "the swatch stayed red";
             return testing::AssertionSuccess();
         }},
        {"属性", "a drag of the right edge's handle",
         [this] {
             // The handle sits in the middle of the box's right edge.
             const UiMap map = Map();
             const int left = std::stoi(PixelsOf(EditText(map, kLeftEdit)));
             const int top = std::stoi(PixelsOf(EditText(map, kTopEdit)));
             const int width = std::stoi(PixelsOf(EditText(map, kWidthEdit)));
             const int height = std::stoi(PixelsOf(EditText(map, kHeightEdit)));
             const int offsetX = kBoxDrag.fromX - left;
             const int offsetY = kBoxDrag.fromY - top;
             const int x = left + width + offsetX;
             const int y = top + height / 2 + offsetY;
             Desk().Drag(x, y, x + 40, y);
         },
         [this] {
             const auto same = [](const UiMap& map) {
                 const std::string width = PixelsOf(EditText(map, kWidthEdit));
                 return width != "260" && StatusSize(map) == width + "，" + PixelsOf(EditText(map, kHeightEdit));
             };
             if (WaitForMap(same))
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << "width " << EditText(Map(), kWidthEdit) << ", status "
                                                << StatusSize(Map());
         }},
        {"图层", "the property pane's name field", [this] { Retype(kNameEdit, "hero"); },
         [this] {
             if (WaitForNode([](const UiNode& n) { return n.item && n.text == "hero [div]"; }))
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << "no layer \"hero [div]\":\n" << MapText();
         }},
        {"字体", "the style editor's font tab",
         [this] {
             ScrollTheBerthToItsEnd();
             SetFontSizeInTheStyleEditor("24");
         },
         [this] { return WaitForField(kFontSize, "24"); }},
        {"字体", "the undo key after the style editor", [this] { Key("ctrl+z"); },
         [this] { return WaitForField(kFontSize, "(默认)"); }},
        {"对象", "the box's context menu 默认边框", [this] { ClickInTheBoxMenu("默认边框"); },
         [this] { return WaitForBorderShown("False"); }},
        {"对象", "the undo key after the context menu", [this] { Key("ctrl+z"); },
         [this] { return WaitForBorderShown("True"); }},
        {"文件", "文件 → 新建 → 新建文件", [this] { AddPageThroughTheMenu("second"); },
         [this] {
             if (WaitForNode([](const UiNode& n) { return n.item && n.text.rfind("second", 0) == 0; }))
                 return testing::AssertionSuccess();
             return testing::AssertionFailure() << "the file pane does not list the page:\n" << MapText();
         }},
        // Last: the new page has nothing selected, so the pane lists the
        // page's own components.
        {"页面组件", "项目 → JavaScript事件 → 删除",
         [this] {
             AttachScriptEventThroughThePane("greet");
             ASSERT_TRUE(PageComponentsShow(kGreetItem, true));
             DeleteScriptEventThroughTheProjectMenu("greet");
         },
         [this] { return PageComponentsShow(kGreetItem, false); }},
    };
    for (const PaneChange& row : rows) {
        SCOPED_TRACE(std::string(row.pane) + " after " + row.path);
        row.change();
        EXPECT_TRUE(row.shows());
    }
}

// Undo takes a drawn box off the canvas and out of the panes, redo brings
// it back selected; a delete and its undo do the same. The canvas is
// compared with goldens (tolerance as for the pane).
TEST_F(LivePanes, UndoAndRedoOfADrawnBoxShowOnTheCanvasAndInThePanes)
{
    Start();
    NewProjectWithPage();
    DrawBox(kBoxDrag);
    const auto layerShowsTheBox = [](const UiMap& map) {
        return !map.FindAll([](const UiNode& n) { return n.item && n.text.find("[div]") != std::string::npos; })
                    .empty();
    };
    ASSERT_TRUE(CanvasMatches("box-drawn"));
    struct Step {
        const char* key;
        bool shown;  // the box afterwards
    };
    for (const Step& step : {Step{"ctrl+z", false}, Step{"ctrl+y", true}, Step{"Delete", false}, Step{"ctrl+z", true}}) {
        SCOPED_TRACE(step.key);
        Key(step.key);
        const std::string width = step.shown ? "240px" : "";
        EXPECT_TRUE(WaitForMap([&](const UiMap& map) {
            return EditText(map, kWidthEdit) == width && layerShowsTheBox(map) == step.shown;
        })) << MapText();
        EXPECT_TRUE(CanvasMatches(step.shown ? "box-drawn" : "box-undone"));
    }
}

TEST_F(LivePanes, AnotherProjectLeavesThePanesEmpty)
{
    Start();
    NewProjectWithPage("first");
    DrawBox(kBoxDrag);
    ASSERT_TRUE(OpenMenu({"文件(F)", "新建(N)", "新建项目(P)"}));
    ASSERT_TRUE(WaitForWindow("新建项目")) << MapText();
    ASSERT_TRUE(TypeIntoField("名称：", "second"));
    ASSERT_TRUE(TypeIntoField("标题：", "second"));
    ASSERT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
    ASSERT_TRUE(ClickText("确定"));
    // The drawn page is not saved: "当前文档尚未保存，确定要关闭？"
    ASSERT_TRUE(WaitForNode([](const UiNode& n) { return n.text.rfind("当前文档尚未保存", 0) == 0; })) << MapText();
    ASSERT_TRUE(ClickText("确定"));
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogNewProject"); })) << MapText();
    const std::optional<UiMap> emptied = WaitForMap([](const UiMap& map) {
        const std::optional<UiNode> width = Edit(map, kWidthEdit);
        return width && width->text.empty() && !width->enabled && Edit(map, kLeftEdit)->text.empty();
    });
    EXPECT_TRUE(emptied) << MapText();
    EXPECT_FALSE(Map().FindAll([](const UiNode& n) { return n.item && n.text.find("[div]") != std::string::npos; })
                     .size())
        << MapText();
    EXPECT_TRUE(PaneMatches("other-project"));
}

}
