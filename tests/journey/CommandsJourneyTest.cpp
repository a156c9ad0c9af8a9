// The commands a user reaches through the menus, driven through X input on
// the designer: an item greyed or enabled as the page and the selection
// allow, and an enabled item opening its dialog when clicked.
#include "support/CommandsOnX.h"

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
