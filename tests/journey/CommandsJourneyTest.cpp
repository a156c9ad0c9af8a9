// The commands a user reaches through the menus, driven through X input on
// the designer: an item greyed or enabled as the page and the selection
// allow, and an enabled item opening its dialog when clicked.
#include "support/CommandsOnX.h"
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

// The page's tab shows "*" once the page holds an unsaved change.
bool TabMarked(const UiMap& map)
{
    const std::optional<UiNode> tabs = map.FindClass("CUITabTitles");
    if (!tabs)
        return false;
    for (const UiNode& tab : map.Items(*tabs))
        if (tab.selected)
            return tab.text.find('*') != std::string::npos;
    return false;
}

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

}
