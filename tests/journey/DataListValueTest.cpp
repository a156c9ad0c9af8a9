// A data list's field value through X input on the designer: a PHP project
// on the private MariaDB server, a box bound as a list of a data source's
// rows and a box inside it with "@title" typed into the object pane's
// 数据值, saved and generated; the page php serves lists the rows' titles.
// Until Ctrl+S reaches the page from a pane's field, the test moves the
// focus to the canvas first.
#include "support/CommandsOnX.h"
#include "support/CurlSession.h"
#include "support/ExternalTools.h"
#include "support/MariaDbServer.h"
#include "support/PhpServer.h"

#include "platform/os/CodePage.h"

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

namespace data_list_value_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;

const char kProject[] = "shop";
const char kSourcesCaption[] = "数据源列表";
const char kNewSourceCaption[] = "新建数据源";
const char kFieldCaption[] = "数据源字段";
const char kSource[] = "articles";
const char kColumn[] = "title";
const char kElementModuleRow[] = "元素组件列表";
// The picker's check cell, left of a column's name.
constexpr int kCheckCellWidth = 28;
// The inner box's inset in the list box.
constexpr int kInset = 20;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class DataListValue : public tavrotest::CommandsOnX {
protected:
    // The first node the test picks out inside the window of that caption.
    std::optional<UiNode> NodeIn(const std::string& caption, const std::function<bool(const UiNode&)>& test)
    {
        return WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            if (const std::optional<UiNode> window = map.FindWindow(caption))
                for (const UiNode& node : map.Descendants(*window))
                    if (test(node))
                        return node;
            return std::nullopt;
        });
    }

    void ClickIn(const std::string& caption, const std::string& text, int button = 1)
    {
        const std::optional<UiNode> node = NodeIn(caption, [&](const UiNode& n) { return n.text == text; });
        ASSERT_TRUE(node) << MapText();
        Click(*node, button);
    }

    // Types over the edit the label names inside the window.
    void RetypeIn(const std::string& caption, const std::string& label, const std::string& text)
    {
        const std::optional<UiNode> name = NodeIn(caption, [&](const UiNode& n) { return n.item && n.text == label; });
        ASSERT_TRUE(name) << MapText();
        const std::optional<UiNode> edit = Map().Parent(*name);
        ASSERT_TRUE(edit) << MapText();
        Desk().Click((name->right + edit->right) / 2, edit->CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
    }

    // 数据源列表's 新建(N): a source of one text column, confirmed.
    void NewDataSource()
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText();
        ASSERT_TRUE(WaitForWindow(kSourcesCaption)) << MapText();
        ClickIn(kSourcesCaption, "新建(N)");
        ASSERT_TRUE(WaitForWindow(kNewSourceCaption)) << MapText();
        RetypeIn(kNewSourceCaption, "名称：", kSource);
        RetypeIn(kNewSourceCaption, "别名：", kSource);
        const std::optional<UiNode> fields =
            NodeIn(kNewSourceCaption, [](const UiNode& n) { return n.className == "CGridViewWnd"; });
        ASSERT_TRUE(fields) << MapText();
        Click(*fields, 3);
        ASSERT_TRUE(ClickText("添加(A)")) << MapText();
        ASSERT_TRUE(WaitForWindow(kFieldCaption)) << MapText();
        RetypeIn(kFieldCaption, "名称：", kColumn);
        ClickIn(kFieldCaption, "确定");
        ASSERT_TRUE(WaitForGone(kFieldCaption)) << MapText();
        ClickIn(kNewSourceCaption, "确定");
        ASSERT_TRUE(WaitForText("确定要新建数据源？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForGone(kNewSourceCaption)) << MapText();
        ClickIn(kSourcesCaption, "关闭");
        ASSERT_TRUE(WaitForGone(kSourcesCaption)) << MapText();
    }

    // The selected box's 列表数据 on the source, its column ticked.
    void BindSelectedAsList()
    {
        const std::optional<UiNode> row = WaitForNode([](const UiNode& n) { return n.item && n.text == kElementModuleRow; });
        ASSERT_TRUE(row) << MapText();
        Click(*row);
        Click(*row, 3);
        ASSERT_TRUE(OpenMenu({"列表数据(L)"})) << MapText();
        ASSERT_TRUE(WaitForWindow(kSourcesCaption)) << MapText();
        const std::optional<UiNode> source = NodeIn(
            kSourcesCaption, [](const UiNode& n) { return n.item && n.text.rfind(kSource, 0) == 0; });
        ASSERT_TRUE(source) << MapText();
        Click(*source);
        // The column's name cell; its check cell is the one left of it.
        std::optional<UiNode> name = WaitForSteady([](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> picker = map.FindWindow(kSourcesCaption);
            std::optional<UiNode> cell;
            if (picker)
                for (const UiNode& n : map.Descendants(*picker))
                    if (n.item && n.text == kColumn && (!cell || n.left > cell->left))
                        cell = n;
            return cell;
        });
        ASSERT_TRUE(name) << MapText();
        name->right = name->left - 2;
        name->left -= kCheckCellWidth;
        Click(*name);
        ClickIn(kSourcesCaption, "确定");
        ASSERT_TRUE(WaitForText("确定要保存数据配置？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForGone(kSourcesCaption)) << MapText();
    }

    // The header's 生成, confirmed; waits until the run ended.
    void BuildAll(const fs::path& page)
    {
        fs::remove(page);
        ASSERT_TRUE(ClickText("生成")) << MapText();
        ASSERT_TRUE(WaitForText("生成数据需要等待很长时间，确定要重新生成？")) << MapText();
        Key("Return");
        ASSERT_TRUE(WaitForMap([&](const UiMap& map) {
            return fs::exists(page) && !map.FindClass("CNDilaogBuildAllFile");
        }, kStartLimit)) << MapText();
        EXPECT_FALSE(Map().FindClass("CUIAlert")) << "生成 reported: " << MapText();
    }
};

TEST_F(DataListValue, ATitleTypedIntoTheDataValueIsWhatTheServedListShows)
{
    SITE_REQUIRE_TOOL("php");
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    Start();
    const fs::path project = NewPhpProject(*server, kProject);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(AddPage(false, kProject));
    ASSERT_NO_FATAL_FAILURE(NewDataSource());

    // The list box, bound; a box inside it takes the row's title.
    ASSERT_NO_FATAL_FAILURE(DrawBox());
    const int listX = LastBoxX();
    const int listY = LastBoxY();
    ASSERT_NO_FATAL_FAILURE(BindSelectedAsList());
    ASSERT_NO_FATAL_FAILURE(DrawBoxBetween(listX - kBoxWidth / 2 + kInset, listY - kBoxHeight / 2 + kInset,
                                           listX + kBoxWidth / 2 - kInset, listY));
    // Drawn and selected: the property pane shows its width.
    const std::string innerWidth = std::to_string(kBoxWidth - 2 * kInset) + "px";
    ASSERT_TRUE(WaitForNode([&](const UiNode& n) { return n.className == "CUIEdit" && n.text == innerWidth; }))
        << MapText();
    ASSERT_TRUE(TypeIntoField("数据值", "@title")) << MapText();
    // The focus to the canvas, off the page's boxes, then Ctrl+S.
    Desk().Click(listX, listY + kBoxHeight * 2);
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([&](const UiMap&) {
        return Contains(tavrotest::ReadFileBytes(project / "BIN" / "index.qel"), "@title");
    })) << MapText();

    ASSERT_NO_FATAL_FAILURE(BuildAll(project / "HTML" / "index.php"));
    // The rows, on the database the project names.
    std::smatch named;
    const std::string config = tavrotest::ReadFileBytes(project / "HTML" / "config" / "dbconfig.php");
    ASSERT_TRUE(std::regex_search(config, named, std::regex("define\\('DB_DataName', '([^']+)'\\)"))) << config;
    server->Execute(os::FromUtf8(named[1].str()), std::string("INSERT INTO ") + kSource + " (" + kColumn +
                                                      ") VALUES ('Alpha'), ('Beta')");
    tavrotest::PhpServer php(project / "HTML");
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession visitor;
    const auto [status, html] = visitor.Get(php.Url("/index.php"));
    EXPECT_EQ(status, 200) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex(">\\s*Alpha\\s*<"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex(">\\s*Beta\\s*<"))) << html;
}

}
