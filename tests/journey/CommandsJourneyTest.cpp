// The commands a user reaches through the menus, driven through X input on
// the designer: an item greyed or enabled as the page and the selection
// allow, and an enabled item opening its dialog when clicked.
#include "support/CommandsOnX.h"
#include "support/ReadOnlyBind.h"
#include "support/ScreenPicture.h"
#include "support/TempDir.h"

namespace commands_journey_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

struct DialogCase {
    std::vector<std::string> path;
    std::string caption;
};

class CommandsJourney : public tavrotest::CommandsOnX {};

TEST_F(CommandsJourney, ViewAndElementCommandsAreGreyedWithoutAPageAndOpenTheirDialogsWithOne)
{
    Start();
    NewProject();
    const std::vector<std::vector<std::string>> needPage = {
        {"视图(V)", "调整视图大小(C)"}, {"视图(V)", "页面属性(P)"},   {"视图(V)", "页面引用(U)"},
        {"视图(V)", "模板高宽(T)"},     {"视图(V)", "显示字体样式(S)"}, {"文件(F)", "保存为图片(S)"},
        {"工具(T)", "改变元素名称(N)"}, {"工具(T)", "插入子节点(I)"},  {"工具(T)", "显示字体样式(S)"},
    };
    for (const std::vector<std::string>& path : needPage)
        EXPECT_EQ(ItemEnabled(path), std::optional<bool>(false)) << path.front() << " " << path.back();

    AddPage(false);
    const DialogCase onPage[] = {
        {{"视图(V)", "调整视图大小(C)"}, "调整视图大小"},
        {{"视图(V)", "页面属性(P)"}, "页面属性"},
        {{"视图(V)", "页面引用(U)"}, "视图引用文件"},
        {{"视图(V)", "显示字体样式(S)"}, "查看视图的字体样式"},
        {{"文件(F)", "保存为图片(S)"}, "保存图片"},
    };
    for (const DialogCase& c : onPage)
        EXPECT_TRUE(OpensAndCloses(c.path, c.caption));
    // Nothing selected: the element commands stay greyed.
    EXPECT_EQ(ItemEnabled({"工具(T)", "改变元素名称(N)"}), std::optional<bool>(false));

    DrawBox();
    const DialogCase onElement[] = {
        {{"工具(T)", "改变元素名称(N)"}, "更改元素名称"},
        {{"工具(T)", "插入子节点(I)"}, "插入子节点"},
        {{"工具(T)", "显示字体样式(S)"}, "查看元素的字体样式"},
    };
    for (const DialogCase& c : onElement)
        EXPECT_TRUE(OpensAndCloses(c.path, c.caption));
    // A normal page has no template size.
    EXPECT_EQ(ItemEnabled({"视图(V)", "模板高宽(T)"}), std::optional<bool>(false));

    AddPage(true);
    EXPECT_EQ(ItemEnabled({"视图(V)", "模板高宽(T)"}), std::optional<bool>(false)) << "an empty template page";
    DrawBox();
    EXPECT_TRUE(OpensAndCloses({"视图(V)", "模板高宽(T)"}, "设置模板宽高属性"));
}

}

namespace commands_journey_test {

TEST_F(CommandsJourney, AnElementsScriptTypedInTheStyleEditorMarksThePage)
{
    Start();
    const std::filesystem::path project = NewProject();
    AddPage(false);
    DrawBox();
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << MapText();

    ASSERT_TRUE(OpenMenu({"工具(T)", "样式(S)", "脚本(S)"}));
    const std::optional<UiNode> dialog = WaitForWindow("脚本");
    ASSERT_TRUE(dialog) << MapText();
    const std::optional<UiNode> area = WaitForNode([](const UiNode& n) { return n.className == "CUITextArea"; });
    ASSERT_TRUE(area) << MapText();
    Click(*area);
    Type("cursor:pointer;");
    const std::optional<UiNode> ok = Map().ItemText(*dialog, "确定");
    ASSERT_TRUE(ok) << MapText();
    Click(*ok);
    // The editor asks before it keeps the change.
    const std::optional<UiNode> question = WaitForWindow("提示");
    ASSERT_TRUE(question) << MapText();
    const std::optional<UiNode> yes = Map().ItemText(*question, "确定");
    ASSERT_TRUE(yes) << MapText();
    Click(*yes);
    ASSERT_TRUE(WaitForGone("脚本"));
    ASSERT_TRUE(WaitForMap(TabMarked)) << MapText();
    // Saved, the page keeps the script.
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << MapText();
    EXPECT_NE(tavrotest::ReadFileBytes(project / "BIN" / "index.qel").find("cursor:pointer;"), std::string::npos);
}

// A save the disk refuses: the message says why and names the page's file,
// with the error sign, the page keeps its unsaved change and its file what
// it held.
TEST_F(CommandsJourney, ASaveOntoAReadOnlyDiskSaysSoAndKeepsThePageFile)
{
    Start();
    const std::filesystem::path project = NewProject();
    AddPage(false);
    DrawBox();
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << MapText();
    const std::filesystem::path page = project / "BIN" / "index.qel";
    const std::string saved = tavrotest::ReadFileBytes(page);
    DrawBox();
    ASSERT_TRUE(WaitForMap(TabMarked)) << MapText();
    // The recovery copy of the change is written before the folder turns
    // read-only, so that only the save meets the refusal.
    std::filesystem::path recovery = page;
    recovery += ".recovery";
    ASSERT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return std::filesystem::exists(recovery); }, kStepLimit));
    tavrotest::ReadOnlyBind readOnly(project / "BIN");
    REQUIRE_MOUNTED(readOnly);

    Key("ctrl+s");
    const std::optional<UiNode> told = WaitForText("磁盘为只读，无法保存文件：" + page.string());
    ASSERT_TRUE(told) << MapText();
    const std::optional<UiNode> box = WaitForWindow("提示");
    ASSERT_TRUE(box) << MapText();
    // The sign in the box's corner, where the notice's hint would be.
    constexpr int kSignLeft = 10;
    constexpr int kSignTop = 50;
    constexpr int kSignSize = 50;
    const gfx::Bitmap screen = Screenshot("save-refused");
    gfx::Bitmap sign(kSignSize, kSignSize);
    for (int y = 0; y < kSignSize; ++y)
        for (int x = 0; x < kSignSize; ++x)
            sign.SetPixel(x, y, screen.GetPixel(box->left + kSignLeft + x, box->top + kSignTop + y));
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "save-refused-sign", {24, 40}, sign));
    const std::optional<UiNode> ok = Map().ItemText(*box, "确定");
    ASSERT_TRUE(ok) << MapText();
    Click(*ok);
    ASSERT_TRUE(WaitForGone("提示"));
    EXPECT_TRUE(TabMarked(Map())) << "the change is still unsaved";
    EXPECT_EQ(tavrotest::ReadFileBytes(page), saved);
}

}

namespace commands_journey_test {

// The components shown in the tag-component pane: the items one level
// below their group headers.
std::vector<UiNode> LocalComponents(const UiMap& map)
{
    std::vector<UiNode> items;
    const std::optional<UiNode> list = map.FindClass("CUIImageDropList");
    if (list)
        for (const UiNode& item : map.Items(*list))
            if (item.depth == list->depth + 2)
                items.push_back(item);
    return items;
}

// The page files of the project's BIN folder holding the text.
int PagesHolding(const std::filesystem::path& project, const std::string& text)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project / "BIN"))
        if (entry.path().extension() == ".qel")
            count += tavrotest::ReadFileBytes(entry.path()).find(text) != std::string::npos;
    return count;
}

TEST_F(CommandsJourney, AComponentClickedInTheTagPaneIsPlacedByTheNextClickOnAPage)
{
    Start();
    const std::filesystem::path project = NewProject();
    AddPage(true);
    DrawBox();
    ASSERT_TRUE(OpenMenu({"文件(F)", "模板(T)", "保存(S)"}));
    ASSERT_TRUE(WaitForText("保存模板成功！")) << MapText();
    const std::optional<UiNode> told = WaitForWindow("提示");
    ASSERT_TRUE(told) << MapText();
    const std::optional<UiNode> ok = Map().ItemText(*told, "确定");
    ASSERT_TRUE(ok) << MapText();
    Click(*ok);
    ASSERT_TRUE(WaitForGone("提示"));
    std::optional<UiMap> listed = WaitForMap([](const UiMap& map) { return LocalComponents(map).size() == 1; });
    ASSERT_TRUE(listed) << MapText();
    const UiNode component = LocalComponents(*listed).front();

    AddPage(false);
    const std::size_t before = LayerRows().size();
    Click(component);
    // The press and release on the pane place nothing: the component waits
    // for the page.
    EXPECT_FALSE(WaitForMap([&](const UiMap&) { return LayerRows().size() != before; }, std::chrono::seconds(2)));
    const std::optional<UiNode> canvas = WaitForCanvas();
    ASSERT_TRUE(canvas) << MapText();
    Desk().Click(canvas->left + kBoxLeftFromCanvas, canvas->top + kBoxTopFromCanvas);
    ASSERT_TRUE(WaitForMap([&](const UiMap&) { return LayerRows().size() == before + 1; })) << MapText();
    // Only that one click placed it: the next one selects, it adds nothing.
    Desk().Click(canvas->left + kBoxLeftFromCanvas + kBoxWidth * 2, canvas->top + kBoxTopFromCanvas);
    EXPECT_FALSE(WaitForMap([&](const UiMap&) { return LayerRows().size() != before + 1; }, std::chrono::seconds(2)));

    ASSERT_TRUE(WaitForMap(TabMarked)) << MapText();
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << MapText();
    EXPECT_EQ(PagesHolding(project, component.text), 1) << component.text;
}

}
