// Every command a user sees, walked through X input on the designer: the
// four drop-downs of the top strip, the header's items and its two lists,
// the file pane's menu on the project and on a page, the layer pane's menu,
// the page-component pane's menu and the element's menu on the canvas. The
// table below names each item with its state in four situations (no page;
// a page with nothing selected; one box selected; a template page with one
// element selected) and what it does, in an HTML project; a second table
// names what differs in a PHP project on a database server. The table tests
// derive the items from the code's menu definitions, so an item the table
// lacks fails; the walk opens every menu in every situation, in both kinds
// of project, checks each item's state, and runs each enabled item,
// checking that what it says happens and undoing it.
#include "support/CommandsOnX.h"
#include "support/MariaDbServer.h"
#include "support/TempDir.h"

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace command_walk_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;

// The values index Item::states and kSituationNames, and Walk enters them in this order. The order
// matters: the box situation draws on the page that the situation before it added, so it cannot be
// entered by itself.
enum Situation : int { kNoPage, kPage, kBox, kTemplateBox, kSituationCount };
const char* const kSituationNames[kSituationCount] = {"no page", "a page, nothing selected", "one box selected",
                                                      "a template page, one element selected"};

// Each value needs a name in MenuNames, whose lookups throw without one, and a place in
// kWalkedMenus, or its items read as not shown.
enum class Menu {
    File,
    View,
    Project,
    Tools,
    Header,
    NewList,
    AlignList,
    FileRoot,
    FilePage,
    Layer,
    PageModule,
    Element,
};

// For the four drop-downs of the top strip the name is also the title that Open looks for and
// clicks, so it must match the screen exactly. The other names serve failure messages.
const std::map<Menu, std::string>& MenuNames()
{
    static const std::map<Menu, std::string> names = {
        {Menu::File, "文件(F)"},        {Menu::View, "视图(V)"},          {Menu::Project, "项目(P)"},
        {Menu::Tools, "工具(T)"},       {Menu::Header, "header"},         {Menu::NewList, "header 新建 list"},
        {Menu::AlignList, "header 排版 list"}, {Menu::FileRoot, "file pane, project"},
        {Menu::FilePage, "file pane, page"},   {Menu::Layer, "layer pane"},
        {Menu::PageModule, "page-component pane"}, {Menu::Element, "element on the canvas"},
    };
    return names;
}

// What an enabled item does, as the user sees it, and how the walk puts
// things back after.
enum class Effect {
    SubMenu,   // pointed at, its rows show (they are rows of their own)
    Opens,     // a window of the caption (one of "a|b") shows; closed through its × (else Escape)
    Asks,      // a question with the text shows; answered 取消
    Tells,     // a message with the text shows; answered 确定
    Changes,   // the page shows "*"; undone with Ctrl+Z and saved
    Toggles,   // the window of the class goes (or comes); run again to restore
    Saves,     // the page file is written
    Closes,    // the page's tab goes; the page is opened again from the file pane
    Reopens,   // the page, closed first through 文件 → 关闭(C), opens again
    Copies,    // 粘贴 of the same menu then adds a copy; undone with Ctrl+Z
    Browses,   // the desktop is asked to open the page (or the folder)
    Nothing,   // the item shows a state only (its effect lies elsewhere, see note)
};

// One item: where it shows, its path of texts, its state in each situation
// ('+' enabled, '-' greyed, ' ' not shown) and its effect.
struct Item {
    Menu menu;
    // One or two steps: the row's text, or the top row's text and then the sub-menu row's.
    // ReadStates and Invoke handle no deeper path.
    std::vector<std::string> path;
    std::array<char, kSituationCount> states;
    Effect effect;
    // Read according to the effect: window captions parted by "|" for Opens, a part of the message
    // for Asks and Tells, a window class for Toggles. The other effects leave it empty.
    std::string what;
};

// The parameter is an array of exactly four characters and the closing zero, so a string of
// another length does not compile. S("-+++") means greyed without a page and enabled in the three
// other situations.
constexpr std::array<char, kSituationCount> S(const char (&text)[kSituationCount + 1])
{
    return {text[0], text[1], text[2], text[3]};
}

// The style editor's caption for each of its modes.
const char kStyleFont[] = "字体样式";
const char kStyleBackground[] = "背景样式";

enum class Kind { Html, Php };

const std::vector<Item>& HtmlTable()
{
    using E = Effect;
    // A sub row is read through its top row, so that row must be here too, with the effect SubMenu
    // and the same text as the sub row's first step. Where the top row is greyed its sub-menu
    // cannot open, so its sub rows carry ' ' there, not '-'. The header's two lists are menus of
    // their own, not sub rows.
    static const std::vector<Item> items = {
        // The file drop-down: the page rules, the template rows with one
        // element selected on any page.
        {Menu::File, {"新建(N)"}, S("++++"), E::SubMenu, ""},
        {Menu::File, {"新建(N)", "新建文件(F)"}, S("++++"), E::Opens, "新建页面"},
        {Menu::File, {"新建(N)", "新建项目(P)"}, S("++++"), E::Opens, "新建项目"},
        {Menu::File, {"打开项目(O)"}, S("++++"), E::Opens, "打开"},
        {Menu::File, {"关闭(C)"}, S("-+++"), E::Closes, ""},
        {Menu::File, {"保存(S)"}, S("-+++"), E::Saves, ""},
        {Menu::File, {"保存为图片(S)"}, S("-+++"), E::Opens, "保存图片"},
        {Menu::File, {"模板(T)"}, S("---+"), E::SubMenu, ""},
        {Menu::File, {"模板(T)", "保存(S)"}, S("   +"), E::Tells, "保存模板成功！"},
        {Menu::File, {"模板(T)", "保存并打包(P)"}, S("   +"), E::Opens, "导出"},
        {Menu::File, {"退出(X)"}, S("++++"), E::Asks, "确定要退出系统！"},

        // The view drop-down: the panes while docked, the rest with a page.
        {Menu::View, {"窗口(W)"}, S("++++"), E::SubMenu, ""},
        {Menu::View, {"窗口(W)", "文件窗口(F)"}, S("++++"), E::Toggles, "CUIFileProperty"},
        {Menu::View, {"窗口(W)", "模板标签窗口(T)"}, S("++++"), E::Toggles, "CUITagModule"},
        {Menu::View, {"窗口(W)", "图层窗口(L)"}, S("++++"), E::Toggles, "CUILayer"},
        {Menu::View, {"窗口(W)", "页面组件窗口(M)"}, S("++++"), E::Toggles, "CUIPageModule"},
        {Menu::View, {"窗口(W)", "属性窗口(P)"}, S("++++"), E::Toggles, "CUICommonProperty"},
        {Menu::View, {"窗口(W)", "字体窗口(N)"}, S("++++"), E::Toggles, "CUIFontProperty"},
        {Menu::View, {"窗口(W)", "对象窗口(O)"}, S("++++"), E::Toggles, "CUIObjectProperty"},
        {Menu::View, {"窗口(W)", "工具窗口(U)"}, S("++++"), E::Toggles, "CUITools"},
        {Menu::View, {"调整视图大小(C)"}, S("-+++"), E::Opens, "调整视图大小"},
        {Menu::View, {"页面属性(P)"}, S("-+++"), E::Opens, "页面属性"},
        {Menu::View, {"样式(S)"}, S("-+++"), E::SubMenu, ""},
        {Menu::View, {"样式(S)", "字体(F)"}, S(" +++"), E::Opens, kStyleFont},
        {Menu::View, {"样式(S)", "背景(G)"}, S(" +++"), E::Opens, kStyleBackground},
        {Menu::View, {"页面引用(U)"}, S("-+++"), E::Opens, "视图引用文件"},
        {Menu::View, {"页面公共样式(A)"}, S("-+++"), E::Opens, "公共样式"},
        {Menu::View, {"重置默认边框设置(D)"}, S("-+++"), E::Asks, "确定要重置默认边框设置？"},
        {Menu::View, {"模板高宽(T)"}, S("---+"), E::Opens, "设置模板宽高属性"},
        {Menu::View, {"模板测试数据(R)"}, S("---+"), E::Opens, "模板数据"},
        {Menu::View, {"显示字体样式(S)"}, S("-+++"), E::Opens, "查看视图的字体样式"},

        // The project drop-down: the server rows greyed in an HTML project,
        // the update row while no update is on its way.
        {Menu::Project, {"更新(U)"}, S("----"), E::Nothing, ""},
        {Menu::Project, {"清除脚本(D)"}, S("----"), E::Nothing, ""},
        {Menu::Project, {"数据连接配置(L)"}, S("----"), E::Nothing, ""},
        {Menu::Project, {"数据源列表(T)"}, S("----"), E::Nothing, ""},
        {Menu::Project, {"项目公共样式(A)"}, S("-+++"), E::Opens, "公共样式"},
        {Menu::Project, {"虚拟目录(R)"}, S("++++"), E::Opens, "设置虚拟目录"},
        {Menu::Project, {"页面脚本事件(E)"}, S("++++"), E::Opens, "事件列表"},
        {Menu::Project, {"JavaScript事件(J)"}, S("++++"), E::Opens, "JavaScript事件"},
        {Menu::Project, {"模板组件(M)"}, S("++++"), E::Opens, "模板组件列表"},
        {Menu::Project, {"样式(P)"}, S("-+++"), E::SubMenu, ""},
        {Menu::Project, {"样式(P)", "字体(F)"}, S(" +++"), E::Opens, kStyleFont},
        {Menu::Project, {"样式(P)", "背景(G)"}, S(" +++"), E::Opens, kStyleBackground},
        {Menu::Project, {"脚本引用(U)"}, S("++++"), E::Opens, "项目引用文件"},
        {Menu::Project, {"字体列表(F)"}, S("++++"), E::Opens, "文本"},
        {Menu::Project, {"配置(S)"}, S("++++"), E::Opens, "配置"},

        // The tools drop-down: one element selected, as its kind allows.
        {Menu::Tools, {"样式(S)"}, S("--++"), E::SubMenu, ""},
        {Menu::Tools, {"样式(S)", "字体(F)"}, S("  ++"), E::Opens, kStyleFont},
        {Menu::Tools, {"样式(S)", "背景(G)"}, S("  ++"), E::Opens, kStyleBackground},
        {Menu::Tools, {"样式(S)", "边框(B)"}, S("  ++"), E::Opens, "边框"},
        {Menu::Tools, {"样式(S)", "内边框(P)"}, S("  ++"), E::Opens, "内边框"},
        {Menu::Tools, {"样式(S)", "外边框(M)"}, S("  ++"), E::Opens, "外边框"},
        {Menu::Tools, {"样式(S)", "定位(P)"}, S("  ++"), E::Opens, "定位"},
        {Menu::Tools, {"样式(S)", "脚本(S)"}, S("  ++"), E::Opens, "脚本"},
        {Menu::Tools, {"阴影(Y)"}, S("--++"), E::Opens, "阴影"},
        {Menu::Tools, {"边框弧度(R)"}, S("--++"), E::Opens, "弧度"},
        {Menu::Tools, {"变形(D)"}, S("--++"), E::SubMenu, ""},
        {Menu::Tools, {"变形(D)", "平移(T)"}, S("  ++"), E::Opens, "平移"},
        {Menu::Tools, {"变形(D)", "旋转(R)"}, S("  ++"), E::Opens, "旋转"},
        {Menu::Tools, {"变形(D)", "缩放(S)"}, S("  ++"), E::Opens, "缩放"},
        {Menu::Tools, {"变形(D)", "倾斜(K)"}, S("  ++"), E::Opens, "倾斜"},
        {Menu::Tools, {"过渡(G)"}, S("--++"), E::Opens, "过渡"},
        {Menu::Tools, {"动画(A)"}, S("--++"), E::Opens, "动画"},
        {Menu::Tools, {"模板数据源(D)"}, S("----"), E::Nothing, ""},
        {Menu::Tools, {"改变元素名称(N)"}, S("--++"), E::Opens, "更改元素名称"},
        {Menu::Tools, {"父节点(F)"}, S("--++"), E::SubMenu, ""},
        {Menu::Tools, {"父节点(F)", "插入父节点(I)"}, S("  ++"), E::Asks, "确定要插入父节点？"},
        // A box at the page's top level has no parent to remove.
        {Menu::Tools, {"父节点(F)", "移除父节点(R)"}, S("  --"), E::Nothing, ""},
        {Menu::Tools, {"插入子节点(I)"}, S("--++"), E::Opens, "插入子节点"},
        {Menu::Tools, {"排序(O)"}, S("----"), E::Nothing, ""},
        {Menu::Tools, {"排序(O)", "顶部(T)"}, S("    "), E::Nothing, ""},
        {Menu::Tools, {"排序(O)", "底部(B)"}, S("    "), E::Nothing, ""},
        {Menu::Tools, {"服务控件(J)"}, S("----"), E::Nothing, ""},
        {Menu::Tools, {"显示字体样式(S)"}, S("--++"), E::Opens, "查看元素的字体样式"},

        // The header: "保存" while the page has unsaved changes; the
        // element's aspects with one element selected.
        {Menu::Header, {"新建"}, S("++++"), E::SubMenu, ""},
        {Menu::Header, {"保存"}, S("----"), E::Nothing, ""},
        {Menu::Header, {"预览"}, S("-+++"), E::Browses, ""},
        {Menu::Header, {"生成"}, S("-+++"), E::Asks, "生成数据需要等待很长时间，确定要重新生成？"},
        {Menu::Header, {"排版"}, S("--++"), E::SubMenu, ""},
        {Menu::Header, {"事件"}, S("-+++"), E::Opens, "页面事件|元素事件"},
        {Menu::Header, {"锁定"}, S("--++"), E::Changes, ""},
        {Menu::Header, {"隐藏"}, S("--++"), E::Changes, ""},
        {Menu::Header, {"字样"}, S("-+++"), E::Opens, kStyleFont},
        {Menu::Header, {"背景"}, S("-+++"), E::Opens, kStyleBackground},
        {Menu::Header, {"边框"}, S("--++"), E::Opens, "边框"},
        {Menu::Header, {"内框"}, S("--++"), E::Opens, "内边框"},
        {Menu::Header, {"外框"}, S("--++"), E::Opens, "外边框"},
        {Menu::Header, {"定位"}, S("----"), E::Nothing, ""},
        {Menu::Header, {"脚本"}, S("--++"), E::Opens, "脚本"},
        {Menu::Header, {"动画"}, S("--++"), E::Opens, "动画"},
        {Menu::Header, {"阴影"}, S("--++"), E::Opens, "阴影"},
        {Menu::Header, {"弧度"}, S("--++"), E::Opens, "弧度"},
        {Menu::Header, {"旋转"}, S("--++"), E::Opens, "旋转"},
        {Menu::Header, {"缩放"}, S("--++"), E::Opens, "缩放"},
        {Menu::Header, {"平移"}, S("--++"), E::Opens, "平移"},
        {Menu::Header, {"倾斜"}, S("--++"), E::Opens, "倾斜"},
        {Menu::Header, {"过渡"}, S("--++"), E::Opens, "过渡"},
        {Menu::NewList, {"新建文件"}, S("++++"), E::Opens, "新建页面"},
        {Menu::NewList, {"新建项目"}, S("++++"), E::Opens, "新建项目"},
        // One element at the page's top level: only the moves to its
        // parent's (the page's) edges have what they need.
        {Menu::AlignList, {"左边对齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"右边对齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"顶部对齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"底部对齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"平均上下距离"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"平均左右距离"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"向父节点左靠齐"}, S("  ++"), E::Changes, ""},
        {Menu::AlignList, {"向父节点右靠齐"}, S("  ++"), E::Changes, ""},
        {Menu::AlignList, {"向父节点顶靠齐"}, S("  ++"), E::Changes, ""},
        {Menu::AlignList, {"向父节点底靠齐"}, S("  ++"), E::Changes, ""},
        {Menu::AlignList, {"横向挨齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"纵向挨齐"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"扩展高宽"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"扩展高度"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"扩展宽度"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"扩展高度并向右"}, S("  --"), E::Nothing, ""},
        {Menu::AlignList, {"扩展高度并向左"}, S("  --"), E::Nothing, ""},

        // The file pane on the project: what a folder takes.
        {Menu::FileRoot, {"添加(A)"}, S("++++"), E::SubMenu, ""},
        {Menu::FileRoot, {"添加(A)", "新建文件(F)"}, S("++++"), E::Opens, "新建页面"},
        {Menu::FileRoot, {"添加(A)", "打开现有文件(G)"}, S("++++"), E::Opens, "打开"},
        {Menu::FileRoot, {"添加(A)", "新建文件夹(D)"}, S("++++"), E::Opens, "添加文件夹"},
        {Menu::FileRoot, {"重新生成(A)"}, S("++++"), E::Asks, "生成数据需要等待很长时间，确定要重新生成？"},
        {Menu::FileRoot, {"启动IISExpress(I)"}, S("----"), E::Nothing, ""},
        {Menu::FileRoot, {"打开(O)"}, S("++++"), E::Browses, ""},
        {Menu::FileRoot, {"删除(D)"}, S("----"), E::Nothing, ""},
        {Menu::FileRoot, {"移除(R)"}, S("----"), E::Nothing, ""},
        {Menu::FileRoot, {"属性(P)"}, S("----"), E::Nothing, ""},
        // On a page: what a page takes.
        {Menu::FilePage, {"添加(A)"}, S(" ---"), E::Nothing, ""},
        {Menu::FilePage, {"添加(A)", "新建文件(F)"}, S("    "), E::Nothing, ""},
        {Menu::FilePage, {"添加(A)", "打开现有文件(G)"}, S("    "), E::Nothing, ""},
        {Menu::FilePage, {"添加(A)", "新建文件夹(D)"}, S("    "), E::Nothing, ""},
        {Menu::FilePage, {"重新生成(A)"}, S(" ---"), E::Nothing, ""},
        {Menu::FilePage, {"启动IISExpress(I)"}, S(" ---"), E::Nothing, ""},
        {Menu::FilePage, {"打开(O)"}, S(" +++"), E::Reopens, ""},
        {Menu::FilePage, {"删除(D)"}, S(" +++"), E::Asks, "确定要删除"},
        {Menu::FilePage, {"移除(R)"}, S(" +++"), E::Asks, "确定要移除"},
        {Menu::FilePage, {"属性(P)"}, S(" ---"), E::Nothing, ""},

        // The layer pane on its page, the element's row pointed at.
        {Menu::Layer, {"剪切"}, S(" -++"), E::Changes, ""},
        {Menu::Layer, {"复制"}, S(" -++"), E::Copies, ""},
        {Menu::Layer, {"粘贴"}, S(" --+"), E::Changes, ""},
        {Menu::Layer, {"删除(D)"}, S(" -++"), E::Changes, ""},
        {Menu::Layer, {"锁定(L)"}, S(" -++"), E::Changes, ""},
        {Menu::Layer, {"隐藏(H)"}, S(" -++"), E::Changes, ""},
        {Menu::Layer, {"插入子节点(I)"}, S(" -++"), E::Opens, "插入子节点"},
        {Menu::Layer, {"优先选择(P)"}, S(" ---"), E::Nothing, ""},
        {Menu::Layer, {"默认边框"}, S(" -++"), E::Changes, ""},
        {Menu::Layer, {"容器(C)"}, S("    "), E::Nothing, ""},

        // The page-component pane on the page's row.
        {Menu::PageModule, {"来源数据(S)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"详情数据(I)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"单个数据(O)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"列表数据(L)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"脚本事件(D)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"JavaScript事件(J)"}, S("++++"), E::Opens, "JavaScript事件"},
        {Menu::PageModule, {"显示数据(S)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"隐藏数据(H)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"预设置字段(B)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"页面全局字段(G)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"详情(Q)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"编辑(E)"}, S("----"), E::Nothing, ""},
        {Menu::PageModule, {"删除(D)"}, S("----"), E::Nothing, ""},

        // The element's menu: on the page's free part, nothing selected.
        {Menu::Element, {"剪切"}, S(" -++"), E::Changes, ""},
        {Menu::Element, {"复制"}, S(" -++"), E::Copies, ""},
        {Menu::Element, {"粘贴"}, S(" --+"), E::Changes, ""},
        {Menu::Element, {"删除(D)"}, S(" -++"), E::Changes, ""},
        {Menu::Element, {"锁定(L)"}, S(" -++"), E::Changes, ""},
        {Menu::Element, {"隐藏(H)"}, S(" -++"), E::Changes, ""},
        {Menu::Element, {"清除字体样式(C)"}, S(" ---"), E::Nothing, ""},
        {Menu::Element, {"视图元素(E)"}, S(" --+"), E::Changes, ""},
        {Menu::Element, {"重置位置(R)"}, S(" -++"), E::Asks, "确定要重置位置？"},
        {Menu::Element, {"拆分(S)"}, S(" -++"), E::Opens, "拆分元素"},
        {Menu::Element, {"默认边框"}, S(" -++"), E::Changes, ""},
        {Menu::Element, {"图片对象(S)"}, S("    "), E::Nothing, ""},
        {Menu::Element, {"文本(S)"}, S("  ++"), E::Opens, "文本"},
        {Menu::Element, {"超链接(H)"}, S("    "), E::Nothing, ""},
        {Menu::Element, {"赋值(D)"}, S(" ---"), E::Nothing, ""},
    };
    return items;
}

// What differs in a PHP project: its data commands, and the page-component
// pane's bindings and events on the page's row while nothing is selected.
const std::vector<Item>& PhpDifferences()
{
    using E = Effect;
    // Each entry replaces the whole row of the same menu and path, effect and text included, so it
    // must state all four situations and not just the one that differs.
    static const std::vector<Item> items = {
        {Menu::Project, {"数据连接配置(L)"}, S("++++"), E::Opens, "数据源配置"},
        {Menu::Project, {"数据源列表(T)"}, S("++++"), E::Opens, "数据源列表"},
        {Menu::PageModule, {"来源数据(S)"}, S("-+--"), E::Opens, "数据源列表"},
        {Menu::PageModule, {"详情数据(I)"}, S("-+--"), E::Opens, "数据源列表"},
        {Menu::PageModule, {"单个数据(O)"}, S("-+--"), E::Opens, "数据源列表"},
        {Menu::PageModule, {"列表数据(L)"}, S("-+--"), E::Opens, "数据源列表"},
        {Menu::PageModule, {"脚本事件(D)"}, S("-+--"), E::Opens, "事件列表"},
        {Menu::PageModule, {"JavaScript事件(J)"}, S("-+--"), E::Opens, "JavaScript事件"},
    };
    return items;
}

const std::vector<Item>& Table(Kind kind = Kind::Html)
{
    // Built once, on the first call, by copying the HTML table and overwriting the matching rows.
    // A difference that matches no row changes nothing and raises no error here;
    // ServerDifferencesNameItemsOfTheTable catches it. Both tables are static, so the reference
    // stays valid and iterators from separate calls with the same kind belong to one vector.
    static const std::vector<Item> php = [] {
        std::vector<Item> items = HtmlTable();
        for (const Item& difference : PhpDifferences())
            for (Item& item : items)
                if (item.menu == difference.menu && item.path == difference.path)
                    item = difference;
        return items;
    }();
    return kind == Kind::Php ? php : HtmlTable();
}

// A file that cannot be opened gives an empty string, not an error. The tests notice it by the
// items that are then not found.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(tavrotest::DesignerOnX::SourceTree() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between "{" after the opening and its closing "}".
std::string Block(const std::string& source, const std::string& opening)
{
    // Finds the opening text, then counts braces from the first "{" after it until the depth is
    // back at 0. Both outer braces are part of the result: for "kRows[] = {a, {b}};" it is "{a,
    // {b}}". Braces inside string literals and comments count as well. An opening that is not
    // there, or a block that does not close, gives an empty string, in which the row patterns then
    // find nothing.
    const std::size_t at = source.find(opening);
    if (at == std::string::npos)
        return "";
    const std::size_t open = source.find('{', at);
    int depth = 0;
    for (std::size_t i = open; i < source.size(); ++i) {
        depth += source[i] == '{' ? 1 : source[i] == '}' ? -1 : 0;
        if (depth == 0)
            return source.substr(open, i - open + 1);
    }
    return "";
}

using Path = std::vector<std::string>;

// The rows of a menu table: a sub row's path starts with the top row
// before it.
std::vector<Path> TableRows(const std::string& block)
{
    // Matches a call of Item, Sub or Parent whose first argument is one plain word and whose
    // second is a wide string literal; a row written in another form is not seen. A Parent
    // labelled "新建(N)" followed by a Sub labelled "新建文件(F)" gives the paths {"新建(N)"} and
    // {"新建(N)", "新建文件(F)"}.
    static const std::regex row(R"re(\b(Item|Sub|Parent)\(\w+,\s*L"([^"]+)")re");
    std::vector<Path> rows;
    std::string parent;
    for (std::sregex_iterator m(block.begin(), block.end(), row), end; m != end; ++m) {
        const std::string label = (*m)[2];
        if ((*m)[1] == "Sub") {
            rows.push_back({parent, label});
        } else {
            // An Item becomes the current parent just as a Parent does, so a Sub belongs to
            // whichever top row came last before it.
            parent = label;
            rows.push_back({label});
        }
    }
    return rows;
}

// Every item of the walked menus as the code defines them.
std::set<std::pair<Menu, Path>> ItemsInCode()
{
    // The menus are read from the source text rather than from a running designer, so rows that
    // are hidden in each situation of the walk are found too. The patterns below depend on how
    // those sources are written: a changed layout there shows up as table rows without an item in
    // the code.
    const std::string tables = ReadSource("shell/CMenuToolsTables.cpp");
    std::set<std::pair<Menu, Path>> items;
    const auto add = [&](Menu menu, const std::vector<Path>& rows) {
        for (const Path& path : rows)
            items.insert({menu, path});
    };
    add(Menu::File, TableRows(Block(tables, "kFileMenu[] =")));
    add(Menu::View, TableRows(Block(tables, "kViewMenu[] =")));
    add(Menu::Project, TableRows(Block(tables, "kProjectMenu[] =")));
    add(Menu::Tools, TableRows(Block(tables, "kToolsMenu[] =")));
    add(Menu::FileRoot, TableRows(Block(tables, "kFileTreeMenu[] =")));
    // The project and its pages share one menu definition and differ just in which rows are
    // enabled, so the same rows are entered under both menus.
    add(Menu::FilePage, TableRows(Block(tables, "kFileTreeMenu[] =")));
    add(Menu::PageModule, TableRows(Block(tables, "kPageModuleMenu[] =")));
    // This row is a single definition, not a braced table, so its text is cut out up to the next
    // semicolon instead of with Block.
    const std::size_t borderRow = tables.find("kDefaultBorderRow =");
    const std::vector<Path> defaultBorder =
        TableRows(tables.substr(borderRow, tables.find(';', borderRow) - borderRow));
    // These two menus have two sources: a table with their head, and rows that the showing
    // function adds in its own body. Both are searched for row calls.
    for (const auto& [menu, head, shower] : {std::tuple{Menu::Element, "kElementMenuHead[] =", "::ShowElementMenu("},
                                             std::tuple{Menu::Layer, "kLayerMenuHead[] =", "::ShowLayerMenu("}}) {
        add(menu, TableRows(Block(tables, head)));
        const std::string body = Block(tables, shower);
        add(menu, TableRows(body));
        // The body names this row by its constant, so the pattern for literal labels cannot see it
        // there; the row counts as part of the menu when the constant is mentioned.
        if (body.find("kDefaultBorderRow") != std::string::npos)
            add(menu, defaultBorder);
    }

    static const std::regex headItem(R"re(\{\d,\s*CUIHead::kItem\w+,\s*L"([^"]+)")re");
    const std::string layout = ReadSource("shell/CUIHeadLayout.cpp");
    for (std::sregex_iterator m(layout.begin(), layout.end(), headItem), end; m != end; ++m)
        items.insert({Menu::Header, {(*m)[1]}});
    const std::string strips = ReadSource("shell/CUIHeadStrips.cpp");
    static const std::regex newOption(R"re(newOptions_\.push_back\(Option\(L"([^"]+)")re");
    for (std::sregex_iterator m(strips.begin(), strips.end(), newOption), end; m != end; ++m)
        items.insert({Menu::NewList, {(*m)[1]}});
    static const std::regex alignRow(R"re(\{L"([^"]+)",\s*\d+,)re");
    const std::string alignRows = Block(strips, "kAlignRows[] =");
    for (std::sregex_iterator m(alignRows.begin(), alignRows.end(), alignRow), end; m != end; ++m)
        items.insert({Menu::AlignList, {(*m)[1]}});
    return items;
}

// Gives, for example, "文件(F) → 新建(N) → 新建文件(F)".
std::string Describe(Menu menu, const Path& path)
{
    std::string text = MenuNames().at(menu);
    for (const std::string& step : path)
        text += " → " + step;
    return text;
}

// Compares the two sets in both directions, so a new menu row needs a table row and a removed one
// must leave the table. States and effects are not looked at here; the walk checks those on the
// running designer.
TEST(CommandTable, NamesEveryItemTheCodeShows)
{
    const std::set<std::pair<Menu, Path>> inCode = ItemsInCode();
    // Stops early when the sources were not read. With an empty set the first comparison below
    // would pass without checking anything, and the second would report each table row separately.
    ASSERT_GT(inCode.size(), 150u) << "the menu definitions were not found under "
                                   << tavrotest::DesignerOnX::SourceTree();
    std::set<std::pair<Menu, Path>> inTable;
    for (const Item& item : Table())
        EXPECT_TRUE(inTable.insert({item.menu, item.path}).second) << Describe(item.menu, item.path) << " twice";
    // A sub row is compared by its full path, so the same label under two parents, or at both
    // levels of one menu such as "保存(S)", counts as separate items.
    for (const auto& [menu, path] : inCode)
        EXPECT_TRUE(inTable.count({menu, path})) << Describe(menu, path) << " shows but the table lacks it";
    for (const auto& [menu, path] : inTable)
        EXPECT_TRUE(inCode.count({menu, path})) << Describe(menu, path) << " is in the table but the code has no such item";
}

TEST(CommandTable, EveryEnabledItemHasAnEffect)
{
    for (Kind kind : {Kind::Html, Kind::Php})
        for (const Item& item : Table(kind)) {
            // The two checks together say that an item is enabled in some situation exactly when
            // it has an effect. The walk relies on it: RunAndCheck reports an enabled item marked
            // Nothing as a failure, and an effect on an item that is greyed throughout would not
            // be tried.
            const bool enabledSomewhere = std::find(item.states.begin(), item.states.end(), '+') != item.states.end();
            EXPECT_TRUE(!enabledSomewhere || item.effect != Effect::Nothing) << Describe(item.menu, item.path);
            EXPECT_TRUE(enabledSomewhere || item.effect == Effect::Nothing) << Describe(item.menu, item.path);
        }
}

TEST(CommandTable, ServerDifferencesNameItemsOfTheTable)
{
    for (const Item& difference : PhpDifferences()) {
        // Compares menu and path, the same key that Table uses to replace rows, so a difference
        // that passes here does reach the PHP table.
        const auto same = [&](const Item& item) { return item.menu == difference.menu && item.path == difference.path; };
        EXPECT_TRUE(std::any_of(HtmlTable().begin(), HtmlTable().end(), same))
            << Describe(difference.menu, difference.path);
    }
}

// Items with nothing behind them are offered greyed in every kind of
// project.
TEST(CommandTable, ItemsWithNothingBehindThemAreGreyedInEveryProject)
{
    const std::vector<std::pair<Menu, Path>> unbuilt = {{Menu::Project, {"清除脚本(D)"}},
                                                        {Menu::Tools, {"服务控件(J)"}}};
    for (Kind kind : {Kind::Html, Kind::Php})
        for (const auto& [menu, path] : unbuilt) {
            const auto found = std::find_if(Table(kind).begin(), Table(kind).end(),
                                            [&](const Item& item) { return item.menu == menu && item.path == path; });
            ASSERT_NE(found, Table(kind).end()) << Describe(menu, path);
            // Four dashes mean shown and greyed in all four situations; a ' ' for a row that is
            // not shown would fail as well.
            EXPECT_EQ(std::string(found->states.begin(), found->states.end()), "----") << Describe(menu, path);
        }
    // This label must not occur anywhere in the menu definitions, not even on a greyed row.
    EXPECT_EQ(ReadSource("shell/CMenuToolsTables.cpp").find("子类模块"), std::string::npos);
}


// ---- The walk ----

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// ReadStates is called for these menus in this order.
const Menu kWalkedMenus[] = {Menu::File,     Menu::View,     Menu::Project, Menu::Tools,
                             Menu::Header,   Menu::NewList,  Menu::AlignList, Menu::FileRoot,
                             Menu::FilePage, Menu::Layer,    Menu::PageModule, Menu::Element};

// Drives one designer through all situations. StartWalk starts it and makes the project, then Walk
// calls Enter for each situation, reads the menus with ReadStates and runs the enabled items with
// RunAndCheck. Enter records the situation, the box's place and the page's name; Prepare, Open and
// PageRow depend on these, so they must be current before a menu is opened.
class CommandWalk : public tavrotest::CommandsOnX {
protected:
    // Wide enough for every header item to show.
    static constexpr int kScreenWidth = 1700;
    static constexpr int kScreenHeight = 1000;
    // For what an item does: a window opening, a page changing, a file being written. The shorter
    // limit is for menus and lists that come and go.
    static constexpr auto kEffectLimit = std::chrono::seconds(15);
    static constexpr auto kShortWait = std::chrono::seconds(10);
    // A point of the page's free part, right of the tool box and below the
    // drawn boxes.
    static constexpr int kFreeLeftFromCanvas = 600;
    static constexpr int kFreeTopFromCanvas = 420;
    // Screen heights of the header's items and of the strip above them.
    static constexpr int kHeaderMiddle = 55;
    static constexpr int kAboveHeader = 10;
    static constexpr int kListLeaveInset = 10;
    // Also the text of the project's row in the file pane, by which Open finds that row.
    const std::string kProject = "demo";

    CommandWalk() : CommandsOnX(kScreenWidth, kScreenHeight) {}

    // The designer with a desktop whose browser and file manager is a
    // program that notes what it was asked to open, set as the private
    // home's default the way a user sets one.
    void StartWalk(Kind kind = Kind::Html)
    {
        // Set before anything else, because ReadStates and Walk choose their table by it.
        kind_ = kind;
        browserLog_ = browserFolder_ / "opened";
        const fs::path browser = browserFolder_ / "browser";
        // Each run appends its arguments as a line to the log, which does not exist until
        // something is opened. The stream is a temporary, closed at the end of the statement, so
        // the script is complete before it is made executable.
        std::ofstream(browser) << "#!/bin/sh\necho \"$@\" >> '" << browserLog_.string() << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        const fs::path applications = home_ / ".local" / "share" / "applications";
        fs::create_directories(applications);
        // Registers the script for web addresses and for folders: the header's 预览 opens a page,
        // and 打开(O) on the project opens its folder. These files must be in place before Start, as
        // the designer runs with this home.
        std::ofstream(applications / "walk-opener.desktop")
            << "[Desktop Entry]\nType=Application\nName=Walk opener\nExec=" << browser.string()
            << " %u\nMimeType=x-scheme-handler/http;inode/directory;\n";
        fs::create_directories(home_ / ".config");
        std::ofstream(home_ / ".config" / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=walk-opener.desktop\n"
               "inode/directory=walk-opener.desktop\n";
        // BROWSER names the same script, so an opener that follows the variable instead of the
        // desktop defaults writes to the same log.
        Start([&](tavrotest::DesignerProcess::Settings& settings) {
            settings.environment.push_back("BROWSER=" + browser.string());
        });
        if (kind == Kind::Php)
            StartPhpProject();
        else
            project_ = NewProject(kProject);
    }

    // A new PHP project on the private MariaDB server.
    void StartPhpProject()
    {
        tavrotest::MariaDbServer* server = nullptr;
        SITE_REQUIRE_MARIADB(server);
        project_ = CommandsOnX::NewPhpProject(*server, kProject);
    }

    void Enter(Situation situation)
    {
        // Each situation builds on the project as the one before it left it. kNoPage adds nothing,
        // kPage adds a page and clears the selection, kBox draws on that same page, and
        // kTemplateBox adds a second page with a box of its own. Pages and boxes made here stay
        // for the rest of the walk.
        situation_ = situation;
        if (situation == kPage) {
            AddPage(false);
            ClickFree();
        } else if (situation == kBox) {
            DrawBox();
        } else if (situation == kTemplateBox) {
            AddPage(true);
            DrawBox();
        }
        if (situation != kNoPage) {
            boxX_ = LastBoxX();
            boxY_ = LastBoxY();
            // Taken after the new page or box is there, so it names the page that the situation
            // works on. PageRow uses it to find the page's file row even while the page is closed.
            pageTab_ = ActiveTab();
            // The walk recognises a change by the \"*\" on the tab, so each situation has to begin
            // with a saved page.
            SaveAndWait();
        }
    }

    // ---- Where things are ----

    static bool IsTopStripTitle(const UiMap& map, const UiNode& node)
    {
        // The same text may show elsewhere on the screen, so a title counts just when its parent
        // is the top strip.
        const std::optional<UiNode> parent = map.Parent(node);
        return node.item && parent && parent->className == "CUITopSysEnum";
    }

    static std::optional<UiNode> HeaderItem(const UiMap& map, const std::string& label)
    {
        // Labels such as "新建" or "边框" are not unique on the screen; the parent's class picks the
        // one in the header.
        for (const UiNode& node : map.FindAll([&](const UiNode& n) { return n.item && n.text == label; })) {
            const std::optional<UiNode> parent = map.Parent(node);
            if (parent && parent->className == "CUITxtIcoButtom")
                return node;
        }
        return std::nullopt;
    }

    // The rows of the pane's tree of that class.
    static std::vector<UiNode> PaneRows(const UiMap& map, const std::string& paneClass)
    {
        // A pane that is not shown gives an empty list, the same as a pane without rows. Callers
        // that must tell the two apart look for the pane itself, as Open does for the layer pane.
        std::vector<UiNode> rows;
        if (const std::optional<UiNode> pane = map.FindClass(paneClass))
            for (const UiNode& node : map.Descendants(*pane))
                if (node.item)
                    rows.push_back(node);
        return rows;
    }

    // The file pane's row of the page walked: its file name.
    std::optional<UiNode> PageRow(const UiMap& map) const
    {
        // The row's text must begin with the page's name and a dot. Without the dot, "page1" would
        // also match "page10.html". An empty name is ruled out first, since it would match a row
        // that begins with a dot.
        for (const UiNode& row : PaneRows(map, "CUIFileProperty"))
            if (!pageTab_.empty() && row.text.rfind(pageTab_ + ".", 0) == 0)
                return row;
        return std::nullopt;
    }

    // The text of the selected document tab, without its "*".
    std::string ActiveTab()
    {
        const UiMap map = Map();
        if (const std::optional<UiNode> tabs = map.FindClass("CUITabTitles"))
            for (const UiNode& tab : map.Items(*tabs))
                if (tab.selected) {
                    std::string text = tab.text;
                    // The mark for unsaved changes is cut off, so the name is the same before and
                    // after a save and can be compared with file names.
                    if (!text.empty() && text.back() == '*')
                        text.pop_back();
                    return text;
                }
        return "";
    }

    static int TabCount(const UiMap& map)
    {
        int count = 0;
        if (const std::optional<UiNode> tabs = map.FindClass("CUITabTitles"))
            for (const UiNode& tab : map.Items(*tabs))
                count += tab.text != "…";
        return count;
    }

    static std::vector<UiNode> MenuWindows(const UiMap& map)
    {
        // Menus are top-level windows, and an open sub-menu is a second one. Depth 0 keeps out
        // nodes of that class nested inside other windows.
        return map.FindAll([](const UiNode& n) { return n.depth == 0 && n.className == "CUIMenu"; });
    }

    static std::vector<UiNode> ListWindows(const UiMap& map)
    {
        return map.FindAll([](const UiNode& n) { return n.depth == 0 && n.className == "CUIDrop"; });
    }

    // ---- Input ----

    void ClickFree()
    {
        // The canvas is looked up again on each click and the offsets are added to where it is
        // now, not to a remembered place.
        const std::optional<UiNode> canvas = WaitForCanvas();
        ASSERT_TRUE(canvas) << MapText();
        Desk().Click(canvas->left + kFreeLeftFromCanvas, canvas->top + kFreeTopFromCanvas);
    }

    void SaveAndWait()
    {
        Key("ctrl+s");
        // A save that does not finish is recorded as a failure but does not stop the walk.
        EXPECT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << "the page stays unsaved\n"
                                                                                 << MapText();
    }

    // The situation's selection, with the focus on the canvas, nothing open.
    void Prepare()
    {
        // Closing comes first, since an open dialog or menu would take the click meant for the
        // canvas. Without a page there is nothing to select, so kNoPage ends after this step.
        CloseEverything();
        if (situation_ == kPage)
            ClickFree();
        else if (situation_ == kBox || situation_ == kTemplateBox)
            Desk().Click(boxX_, boxY_);
    }

    // The windows that hold the input besides the main window: a dialog, a
    // question.
    static std::vector<UiNode> Dialogs(const UiMap& map)
    {
        // The main window is excluded by its class, so it does not count as something to close
        // even if it is reported as modal.
        return map.FindAll([](const UiNode& n) { return n.depth == 0 && n.modal && n.className != "CTAVROSoftDlg"; });
    }

    static bool NothingOpen(const UiMap& map)
    {
        return MenuWindows(map).empty() && ListWindows(map).empty() && Dialogs(map).empty();
    }

    // Whatever an item left open goes, so the next one starts from the main
    // window.
    void CloseEverything()
    {
        // Windows may lie on top of each other, such as a question over a dialog or a sub-menu
        // over its menu, and one Escape need not close them all. So each round reads the map
        // afresh and deals with what shows then. The wait in a round ends early when nothing is
        // open any more.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const UiMap map = Map();
            if (NothingOpen(map))
                return;
            // Lists are handled before menus and dialogs because they are left by moving the
            // pointer, not with a key.
            if (const std::vector<UiNode> lists = ListWindows(map); !lists.empty()) {
                // Out of the header upwards, as a hand leaves a list it does
                // not want.
                Desk().MoveTo(lists.front().left + kListLeaveInset, kHeaderMiddle);
                Desk().MoveTo(lists.front().left + kListLeaveInset, kAboveHeader);
            } else {
                Key("Escape");
            }
            WaitForMap(NothingOpen, kShortWait);
        }
        ADD_FAILURE() << "something stays open:\n" << MapText();
    }

    // Used in the failure text of CloseOpened, to tell which windows did show in place of the
    // expected one.
    static std::string Captions(const UiMap& map)
    {
        std::string captions;
        for (const UiNode& node : map.FindAll([](const UiNode& n) { return n.depth == 0 && !n.text.empty(); }))
            captions += "\"" + node.text + "\" ";
        return captions;
    }

    // Opens the menu; false when it does not show in this situation.
    bool Open(Menu menu)
    {
        // Finds what to click in one reading of the map taken before any input, sends the click or
        // the pointer there, and waits until the menu has rows. False covers both a menu that is
        // not offered in this situation and one that did not come in time. ReadStates then returns
        // no states, so Walk reads the menu's items as ' ' and compares that with the table.
        const UiMap map = Map();
        switch (menu) {
        case Menu::File:
        case Menu::View:
        case Menu::Project:
        case Menu::Tools: {
            const std::string& title = MenuNames().at(menu);
            const std::vector<UiNode> titles =
                map.FindAll([&](const UiNode& n) { return n.text == title && IsTopStripTitle(map, n); });
            if (titles.empty())
                return false;
            Click(titles.front());
            return WaitForMenu();
        }
        // The header's items lie on the main window all the time, so there is nothing to open or
        // to wait for.
        case Menu::Header: return true;
        case Menu::NewList:
        case Menu::AlignList: {
            const std::optional<UiNode> item = HeaderItem(map, menu == Menu::NewList ? "新建" : "排版");
            // A greyed header item opens no list. This is why the rows of the 排版 list carry ' ' in
            // the first two situations, where 排版 itself is '-'.
            if (!item || !item->enabled)
                return false;
            // These lists open when the pointer rests on the header item, without a click.
            MoveTo(*item);
            return bool(WaitForMap([](const UiMap& now) {
                // The list's window alone is not enough: it counts as open once it holds rows,
                // since the caller reads them straight away.
                const std::vector<UiNode> lists = ListWindows(now);
                return !lists.empty() && !now.Items(lists.front()).empty();
            }, kShortWait));
        }
        case Menu::FileRoot:
        case Menu::FilePage: {
            std::optional<UiNode> row;
            if (menu == Menu::FilePage) {
                row = PageRow(map);
            } else {
                for (const UiNode& node : PaneRows(map, "CUIFileProperty"))
                    if (node.text == kProject)
                        row = node;
            }
            if (!row)
                return false;
            // Button 3 is the right mouse button, which opens the context menus here and below.
            Click(*row, 3);
            return WaitForMenu();
        }
        case Menu::Layer: {
            if (situation_ == kNoPage)
                return false;
            const std::vector<UiNode> rows = PaneRows(map, "CUILayer");
            const std::optional<UiNode> pane = map.FindClass("CUILayer");
            if (!pane)
                return false;
            // With layers present the menu is opened on the first row, the element's; on a page
            // without elements there is no row, so the pane's middle is clicked instead. Both give
            // the same menu with different rows enabled.
            if (rows.empty())
                Desk().Click(pane->CentreX(), pane->CentreY(), 3);
            else
                Click(rows.front(), 3);
            return WaitForMenu();
        }
        case Menu::PageModule: {
            const std::vector<UiNode> rows = PaneRows(map, "CUIPageModule");
            if (rows.empty())
                return false;
            // The left click selects the row before the right click asks for its menu.
            Click(rows.front());
            Click(rows.front(), 3);
            return WaitForMenu();
        }
        case Menu::Element: {
            if (situation_ == kNoPage)
                return false;
            const std::optional<UiNode> canvas = WaitForCanvas();
            if (!canvas)
                return false;
            // With nothing selected the click goes to the free part, where there is no element
            // under the pointer; otherwise it goes to the box that Enter remembered.
            if (situation_ == kPage)
                Desk().Click(canvas->left + kFreeLeftFromCanvas, canvas->top + kFreeTopFromCanvas, 3);
            else
                Desk().Click(boxX_, boxY_, 3);
            return WaitForMenu();
        }
        }
        return false;
    }

    bool WaitForMenu()
    {
        // As with the lists, a menu window without rows is not yet taken as open.
        return bool(WaitForMap([](const UiMap& map) {
            const std::vector<UiNode> menus = MenuWindows(map);
            return !menus.empty() && !map.Items(menus.front()).empty();
        }, kShortWait));
    }

    // The rows of the open menu or list (the first, topmost, window).
    std::vector<UiNode> OpenRows(Menu menu)
    {
        const UiMap map = Map();
        if (menu == Menu::Header) {
            std::vector<UiNode> rows;
            // The header has no window of its own, so its items are gathered from the whole map by
            // the class of their parent.
            for (const UiNode& node : map.FindAll([](const UiNode& n) { return n.item; }))
                if (const std::optional<UiNode> parent = map.Parent(node); parent && parent->className == "CUITxtIcoButtom")
                    rows.push_back(node);
            return rows;
        }
        const std::vector<UiNode> windows =
            menu == Menu::NewList || menu == Menu::AlignList ? ListWindows(map) : MenuWindows(map);
        // The last window is the menu itself. A sub-menu that is open comes before it in the map,
        // which is why SubRows takes the first one. With one menu open the two are the same.
        return windows.empty() ? std::vector<UiNode>{} : map.Items(windows.back());
    }

    // The sub-menu's rows once it shows.
    std::vector<UiNode> SubRows(const UiNode& parent, const std::string& firstLabel)
    {
        // The sub-menu opens when its parent row is pointed at, so no click is sent.
        MoveTo(parent);
        std::vector<UiNode> rows;
        WaitForMap([&](const UiMap& map) {
            const std::vector<UiNode> menus = MenuWindows(map);
            if (menus.size() < 2)
                return false;
            rows = map.Items(menus.front());
            // Waits for a label that belongs to the wanted sub-menu. Two open menus alone do not
            // prove that, because the sub-menu of a row pointed at earlier may still be showing.
            // On a timeout the rows read last are returned, and the callers then do not find their
            // label in them.
            return std::any_of(rows.begin(), rows.end(), [&](const UiNode& n) { return n.text == firstLabel; });
        }, kShortWait);
        return rows;
    }

    // Each item of the menu in this situation: '+', '-' or ' '.
    std::map<Path, char> ReadStates(Menu menu)
    {
        // Items that do not show are left out of the result instead of being entered as ' '; Walk
        // supplies the ' ' for them.
        std::map<Path, char> states;
        if (!Open(menu))
            return states;
        const std::vector<UiNode> rows = OpenRows(menu);
        const auto find = [](const std::vector<UiNode>& in, const std::string& text) -> std::optional<UiNode> {
            for (const UiNode& node : in)
                if (node.text == text)
                    return node;
            return std::nullopt;
        };
        for (const Item& item : Table(kind_)) {
            // The loop visits top rows; their sub rows are read from inside it, while the menu is
            // still open.
            if (item.menu != menu || item.path.size() != 1)
                continue;
            const std::optional<UiNode> row = find(rows, item.path[0]);
            if (row)
                states[item.path] = row->enabled ? '+' : '-';
            // Sub rows can be read just below an enabled row that has a sub-menu. The header is
            // left out because its SubMenu items open the 新建 and 排版 lists, which are read as menus
            // of their own.
            if (!row || !row->enabled || item.effect != Effect::SubMenu || menu == Menu::Header)
                continue;
            std::vector<UiNode> subRows;
            for (const Item& sub : Table(kind_))
                if (sub.menu == menu && sub.path.size() == 2 && sub.path[0] == item.path[0]) {
                    // The sub-menu is opened for its first sub row and the rows are kept for the
                    // rest. If it did not show, the list is still empty and the next sub row tries
                    // again.
                    if (subRows.empty())
                        subRows = SubRows(*row, sub.path[1]);
                    if (const std::optional<UiNode> shown = find(subRows, sub.path[1]))
                        states[sub.path] = shown->enabled ? '+' : '-';
                }
        }
        CloseEverything();
        // Guards against a top strip that still takes its menu for open after Escape and spends
        // the next click on closing it. Context menus and lists are not tested this way.
        if (IsTopStrip(menu)) {
            // Escape closed it; its title takes the next click at once.
            EXPECT_TRUE(Open(menu)) << MenuNames().at(menu) << " did not open again right after Escape closed it";
            CloseEverything();
        }
        return states;
    }

    static bool IsTopStrip(Menu menu)
    {
        return menu == Menu::File || menu == Menu::View || menu == Menu::Project || menu == Menu::Tools;
    }

    // ---- Running an item ----

    testing::AssertionResult Invoke(const Item& item)
    {
        // Opens the menu anew instead of using positions from ReadStates, because items run in
        // between may have moved or changed the rows. Success means that the row was clicked;
        // whether anything came of it is for the caller to check.
        if (!Open(item.menu))
            return testing::AssertionFailure() << "the menu did not open:\n" << MapText();
        std::vector<UiNode> rows = OpenRows(item.menu);
        // Captures rows by reference: once rows has been replaced by the sub-menu's rows below,
        // the same lambda searches those. A greyed row counts as not found, so a click is not
        // wasted on it.
        const auto find = [&](const std::string& text) -> std::optional<UiNode> {
            for (const UiNode& node : rows)
                if (node.text == text && node.enabled)
                    return node;
            return std::nullopt;
        };
        std::optional<UiNode> target = find(item.path[0]);
        if (target && item.path.size() == 2) {
            rows = SubRows(*target, item.path[1]);
            target = find(item.path[1]);
        }
        if (!target)
            return testing::AssertionFailure() << "no enabled row:\n" << MapText();
        Click(*target);
        return testing::AssertionSuccess();
    }

    testing::AssertionResult Answer(const std::string& text, const std::string& button)
    {
        // Waits for a node holding the text, clicks the button in that same top-level window, and
        // waits until no node holds the text any more. Looking within the window matters, since a
        // dialog behind the question may have a button with the same label. A part of the text is
        // enough: "确定要删除" also matches a question that goes on with a file name.
        const std::optional<UiNode> line =
            WaitForNode([&](const UiNode& n) { return Contains(n.text, text); }, kEffectLimit);
        if (!line)
            return testing::AssertionFailure() << "no \"" << text << "\" showed:\n" << MapText();
        const UiMap map = Map();
        const std::optional<UiNode> answer = map.ItemText(map.TopLevel(*line), button);
        if (!answer)
            return testing::AssertionFailure() << "\"" << text << "\" has no " << button << ":\n" << MapText();
        Click(*answer);
        if (!WaitForMap([&](const UiMap& now) {
                return now.FindAll([&](const UiNode& n) { return Contains(n.text, text); }).empty();
            }, kEffectLimit))
            return testing::AssertionFailure() << "\"" << text << "\" stayed:\n" << MapText();
        return testing::AssertionSuccess();
    }

    testing::AssertionResult CloseOpened(const std::string& captions)
    {
        std::vector<std::string> choices;
        std::stringstream split(captions);
        // "页面事件|元素事件" gives two choices, as the same item opens one window or the other depending
        // on what is selected. A caption without "|" gives one.
        for (std::string choice; std::getline(split, choice, '|');)
            choices.push_back(choice);
        std::string caption;
        // The result of the wait is not used; caption tells the outcome, staying empty when none
        // of the choices showed in time.
        WaitForMap([&](const UiMap& map) {
            for (const std::string& choice : choices)
                if (map.FindWindow(choice))
                    caption = choice;
            return !caption.empty();
        }, kEffectLimit);
        if (caption.empty())
            return testing::AssertionFailure() << "no window \"" << captions << "\" opened; shown: " << Captions(Map());
        const UiMap map = Map();
        if (const std::optional<UiNode> close = map.ItemText(*map.FindWindow(caption), "×"))
            Click(*close);
        else
            Key("Escape");
        // The window must also close. One that ignores the × or Escape fails the item that opened
        // it, instead of disturbing the next.
        return WaitForGone(caption, kEffectLimit);
    }

    std::map<fs::path, fs::file_time_type> PageFileTimes() const
    {
        // Maps each file below the project's BIN folder to its time of writing. Comparing two such
        // maps shows a file that was rewritten, added or removed.
        std::map<fs::path, fs::file_time_type> times;
        for (const auto& entry : fs::recursive_directory_iterator(project_ / "BIN"))
            if (entry.is_regular_file())
                times[entry.path()] = entry.last_write_time();
        return times;
    }

    testing::AssertionResult Undo()
    {
        // The click gives the canvas the keyboard, so Ctrl+Z reaches the page and not a pane or a
        // text field. One undo is sent, so a change checked this way must be a single step. The
        // save after it clears the tab's mark, which the next item's check needs.
        ClickFree();
        Key("ctrl+z");
        Key("ctrl+s");
        if (!WaitForMap([](const UiMap& map) { return !TabMarked(map); }, kEffectLimit))
            return testing::AssertionFailure() << "the page stayed unsaved after the undo:\n" << MapText();
        return testing::AssertionSuccess();
    }

    // Runs the item and checks its effect; what it opened or changed is
    // closed or undone.
    testing::AssertionResult RunAndCheck(const Item& item)
    {
        // Leftovers are cleared and the selection restored before the state is recorded, so the
        // differences found afterwards come from the item itself. All the readings must be taken
        // before Invoke, since the effects are judged against them.
        Prepare();
        const std::map<fs::path, fs::file_time_type> timesBefore = PageFileTimes();
        const UiMap before = Map();
        const std::size_t layerRowsBefore = PaneRows(before, "CUILayer").size();
        // Looked up for Toggles alone, since for other effects the text is a caption or a message
        // and not a window class.
        const bool paneShown = item.effect == Effect::Toggles && before.FindClass(item.what).has_value();
        if (testing::AssertionResult invoked = Invoke(item); !invoked)
            return invoked;
        switch (item.effect) {
        case Effect::Opens: return CloseOpened(item.what);
        case Effect::Asks: return Answer(item.what, "取消");
        case Effect::Tells: return Answer(item.what, "确定");
        case Effect::Changes: {
            // The tab was unmarked when the item started, so a mark now means that the item
            // changed the page. It does not tell what was changed.
            if (!WaitForMap(TabMarked, kEffectLimit))
                return testing::AssertionFailure() << "the page did not change:\n" << MapText();
            if (testing::AssertionResult undone = Undo(); !undone)
                return undone;
            // Shows that the undo really took hold, as saving alone would clear the mark too. If
            // 剪切 takes the page from one layer row to none, there must be one again here.
            if (PaneRows(Map(), "CUILayer").size() != layerRowsBefore)
                return testing::AssertionFailure() << "the undo left the layers changed:\n" << MapText();
            return testing::AssertionSuccess();
        }
        case Effect::Toggles: {
            const auto shown = [&](bool wanted) {
                return WaitForMap([&](const UiMap& map) { return map.FindClass(item.what).has_value() == wanted; },
                                  kEffectLimit);
            };
            // The pane must be in the opposite state, whichever it started in, and back in the
            // first state after a second run. So the check works both for panes shown at the start
            // and for hidden ones.
            if (!shown(!paneShown))
                return testing::AssertionFailure() << item.what << " did not change:\n" << MapText();
            CloseEverything();
            // The second run is needed even after a successful first one: a pane left hidden would
            // make later items fail, since several menus are opened from panes.
            if (testing::AssertionResult again = Invoke(item); !again)
                return again;
            if (!shown(paneShown))
                return testing::AssertionFailure() << item.what << " did not come back:\n" << MapText();
            return testing::AssertionSuccess();
        }
        case Effect::Saves: {
            // Watches the files and not the tab, because the page was already saved and its tab
            // shows no change.
            const bool written = XDesktopWait([&] { return PageFileTimes() != timesBefore; });
            return written ? testing::AssertionSuccess() : testing::AssertionFailure() << "no page file was written";
        }
        case Effect::Closes: {
            const int tabs = TabCount(before);
            // The page must leave the tab strip and then come back through its file row. The rest
            // of the walk needs it open, with its box in the same place.
            if (!WaitForMap([&](const UiMap& map) { return TabCount(map) < tabs; }, kEffectLimit))
                return testing::AssertionFailure() << "the page stayed open:\n" << MapText();
            const std::optional<UiNode> row = PageRow(Map());
            if (!row)
                return testing::AssertionFailure() << "no file row for " << pageTab_ << ":\n" << MapText();
            DoubleClick(*row);
            if (!WaitForMap([&](const UiMap& map) { return TabCount(map) == tabs; }, kEffectLimit))
                return testing::AssertionFailure() << "the page did not open again:\n" << MapText();
            return testing::AssertionSuccess();
        }
        case Effect::Reopens: {
            // Invoke reads just the menu and the path, so the other members can stay empty in this
            // made-up item.
            const Item close{Menu::File, {"关闭(C)"}, {}, Effect::Closes, ""};
            CloseEverything();
            const int tabs = TabCount(before);
            // The first run of the item, above the switch, met a page that was already open and so
            // proved nothing. The page is closed here and the item is run again, and the number of
            // tabs must return to what it was.
            if (testing::AssertionResult closing = Invoke(close); !closing)
                return closing;
            if (!WaitForMap([&](const UiMap& map) { return TabCount(map) < tabs; }, kEffectLimit))
                return testing::AssertionFailure() << "the page stayed open:\n" << MapText();
            if (testing::AssertionResult opening = Invoke(item); !opening)
                return opening;
            if (!WaitForMap([&](const UiMap& map) { return TabCount(map) == tabs; }, kEffectLimit))
                return testing::AssertionFailure() << "the page did not open:\n" << MapText();
            return testing::AssertionSuccess();
        }
        case Effect::Copies: {
            CloseEverything();
            // A copy leaves no trace on the page, so it is proved by pasting from the same menu.
            // 粘贴 must be enabled by now, and there must be more layer rows than before the copy;
            // the pasted element is then undone.
            const Item paste{item.menu, {"粘贴"}, {}, Effect::Changes, ""};
            if (testing::AssertionResult pasting = Invoke(paste); !pasting)
                return testing::AssertionFailure() << "粘贴 after the copy: " << pasting.message();
            if (!WaitForMap([&](const UiMap& map) { return PaneRows(map, "CUILayer").size() > layerRowsBefore; },
                            kEffectLimit))
                return testing::AssertionFailure() << "粘贴 after the copy added nothing:\n" << MapText();
            return Undo();
        }
        case Effect::Browses: {
            // The script runs as a separate process and writes its line at some later moment, so
            // the log is waited for.
            const bool opened = XDesktopWait([&] { return !tavrotest::ReadFileBytes(browserLog_).empty(); });
            // Removed whether or not the item succeeded, or the next Browses item would pass on
            // this one's line.
            fs::remove(browserLog_);
            return opened ? testing::AssertionSuccess() : testing::AssertionFailure() << "no browser was asked";
        }
        // Not reached when the table is consistent: Walk skips SubMenu rows, and
        // EveryEnabledItemHasAnEffect rules out Nothing for enabled ones. A row that does get here
        // is reported as a failure.
        case Effect::SubMenu:
        case Effect::Nothing: break;
        }
        return testing::AssertionFailure() << "an enabled item with no effect to check";
    }

    // Every menu opened in every situation, each item's state checked and
    // each enabled item run.
    void Walk()
    {
        // All states of a situation are read before any item runs, because running items changes
        // other items. 粘贴 shows this: the table has it greyed with one box, where nothing has been
        // copied yet, and enabled on the template page, after the copies made in the box
        // situation. Reordering the situations, or mixing reading with running, would change what
        // is found.
        for (int situation = kNoPage; situation < kSituationCount; ++situation) {
            SCOPED_TRACE(kSituationNames[situation]);
            Enter(Situation(situation));
            std::map<std::pair<Menu, Path>, char> shown;
            for (Menu menu : kWalkedMenus)
                for (const auto& [path, state] : ReadStates(menu))
                    shown[{menu, path}] = state;
            // Goes over the table and not over what was found, so a row that should show but does
            // not is reported as ' ' against '+' or '-'.
            for (const Item& item : Table(kind_)) {
                const auto found = shown.find({item.menu, item.path});
                const char actual = found == shown.end() ? ' ' : found->second;
                EXPECT_EQ(actual, item.states[situation]) << Describe(item.menu, item.path);
            }
            for (const Item& item : Table(kind_)) {
                if (item.states[situation] != '+' || item.effect == Effect::SubMenu)
                    continue;
                const auto found = shown.find({item.menu, item.path});
                // An item that should be enabled but was not has already been reported by the
                // comparison above; running it would just add a second failure after a wait.
                if (found == shown.end() || found->second != '+')
                    continue;
                // An expectation and not an assertion, so one failing item does not end the walk.
                // Prepare cleans up before the next one.
                EXPECT_TRUE(RunAndCheck(item)) << Describe(item.menu, item.path);
            }
            CloseEverything();
        }
    }

    static bool XDesktopWait(const std::function<bool()>& test)
    {
        // For conditions that the window map does not show, such as files written by the designer
        // or by the browser script.
        return tavrotest::XDesktop::WaitUntil(test, kEffectLimit);
    }

    Kind kind_ = Kind::Html;
    Situation situation_ = kNoPage;
    fs::path project_;
    // The page's name without extension or "*", as its tab shows it. Empty until the first page is
    // added, in which case PageRow finds nothing.
    std::string pageTab_;
    // Screen coordinates of a point to click on the box drawn last. They are used in the two box
    // situations and depend on the canvas staying where it was.
    int boxX_ = 0;
    int boxY_ = 0;
    tavrotest::TempDir browserFolder_;
    fs::path browserLog_;
};

TEST_F(CommandWalk, EveryItemShowsItsStateAndDoesWhatItSaysInEachSituation)
{
    StartWalk();
    Walk();
}

// The same walk in a PHP project on a database server, its own suite so
// that the two walks may run side by side.
class ServerCommandWalk : public CommandWalk {};

TEST_F(ServerCommandWalk, EveryItemShowsItsStateAndDoesWhatItSaysInAPhpProject)
{
    ASSERT_NO_FATAL_FAILURE(StartWalk(Kind::Php));
    // A skip inside a helper function leaves just that helper and is not a fatal failure, so the
    // macro above lets it pass. Without this check the walk would start with no project when the
    // database server is not available.
    if (IsSkipped() || HasFailure())
        return;
    Walk();
}

}
