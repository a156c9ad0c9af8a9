// Every popup menu against its table, the element menu's conditional rows,
// and how menus of one owner replace and close.
#include "MenuScene.h"

#include "platform/os/TestHarness.h"
#include "shell/CMenuTools.h"
#include "store/CConfigStore.h"
#include "uikit/docking/CUIMenu.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

using tavrotest::PageScene;
using tavrotest::RecordingWindow;

namespace menu_tools_test {

// One expected row: "—" a separator; a label starting with "·" belongs to
// the sub-menu of the row above. Offsets of 0 mean the menu's own.
struct Expected {
    // Compared as written, with the leading "·" of a sub row included.
    const wchar_t* label;
    const wchar_t* shortcut = L"";
    int id = 0;
    // Zero is replaced by the query offset of the whole menu when the row is described; "·保存(S)"
    // in the file menu sets 700 against the menu's 800.
    int query = 0;
    // Zero becomes CUIMenuOwner::kExecuteOffset. A -1 counts as set and is compared as it is.
    int execute = 0;
};

// Only the label matters; the description of a separator leaves out the id and the offsets.
const Expected kSep{L"—"};

// One menu to check: how to open it, the query offset its rows share, and its rows from top to
// bottom.
struct MenuCase {
    const char* name;
    // Wraps the different signatures of the Show methods in one call, so a single loop can open
    // them all.
    std::function<void(CMenuTools&, os::CWnd*)> show;
    int query;
    std::vector<Expected> rows;
};

// The tables are the specification of the menus. Rows are compared in order, so a moved separator
// or a swapped pair fails just as a wrong id does. A sub row must directly follow its parent row
// or the rows before it under the same parent.
std::vector<MenuCase> Cases()
{
    // The index is captured by value, because the inner lambda is called long after this one has
    // returned.
    auto main = [](int index) {
        return [index](CMenuTools& tools, os::CWnd* owner) { tools.ShowMainMenu(owner, index, {10, 10}); };
    };
    // Takes a pointer to any method with just an owner and a point. Menus that also need a flag
    // have lambdas of their own in the table.
    auto plain = [](void (CMenuTools::*show)(os::CWnd*, os::POINT)) {
        return [show](CMenuTools& tools, os::CWnd* owner) { (tools.*show)(owner, {300, 200}); };
    };
    return {
        {"file", main(0), 800,
         {{L"新建(N)", L"", 12}, {L"·新建文件(F)", L"", 111}, {L"·新建项目(P)", L"", 112},
          {L"打开项目(O)", L"", 15}, {L"关闭(C)", L"", 17}, {L"保存(S)", L"Ctrl + S", 19},
          {L"保存为图片(S)", L"", 21}, {L"模板(T)", L"", 24}, {L"·保存(S)", L"", 161, 700},
          {L"·保存并打包(P)", L"", 162, 700}, {L"退出(X)", L"", 26}}},
        {"view", main(1), 700,
         {{L"窗口(W)", L"", 30}, {L"·文件窗口(F)", L"", 211}, {L"·模板标签窗口(T)", L"", 212},
          {L"·图层窗口(L)", L"", 213}, {L"·页面组件窗口(M)", L"", 214}, {L"·属性窗口(P)", L"", 215},
          {L"·字体窗口(N)", L"", 216}, {L"·对象窗口(O)", L"", 217}, {L"·工具窗口(U)", L"", 218},
          {L"调整视图大小(C)", L"", 32}, {L"页面属性(P)", L"", 33}, {L"样式(S)", L"", 34},
          {L"·字体(F)", L"", 241}, {L"·背景(G)", L"", 242}, kSep, {L"页面引用(U)", L"", 35},
          {L"页面公共样式(A)", L"", 36}, kSep, {L"重置默认边框设置(D)", L"", 37}, kSep,
          {L"模板高宽(T)", L"", 182}, {L"模板测试数据(R)", L"", 153}, kSep, {L"显示字体样式(S)", L"", 1524}}},
        {"project", main(2), 900,
         {{L"更新(U)", L"", 39}, {L"清除脚本(D)", L"", 40}, kSep, {L"数据连接配置(L)", L"", 41},
          {L"数据源列表(T)", L"", 42}, {L"项目公共样式(A)", L"", 43}, {L"虚拟目录(R)", L"", 44}, kSep,
          {L"页面脚本事件(E)", L"", 45}, {L"JavaScript事件(J)", L"", 390}, {L"模板组件(M)", L"", 391}, kSep,
          {L"样式(P)", L"", 392}, {L"·字体(F)", L"", 3921}, {L"·背景(G)", L"", 3922}, {L"脚本引用(U)", L"", 393},
          kSep, {L"字体列表(F)", L"", 396}, {L"配置(S)", L"", 38}}},
        {"tools", main(3), 109,
         {{L"样式(S)", L"", 1400, 0, -1}, {L"·字体(F)", L"", 1401}, {L"·背景(G)", L"", 1402},
          {L"·边框(B)", L"", 1403}, {L"·内边框(P)", L"", 1404}, {L"·外边框(M)", L"", 1405},
          {L"·定位(P)", L"", 1406}, {L"·脚本(S)", L"", 1407}, {L"阴影(Y)", L"", 141}, {L"边框弧度(R)", L"", 142},
          {L"变形(D)", L"", 143, 0, -1}, {L"·平移(T)", L"", 1431}, {L"·旋转(R)", L"", 1432},
          {L"·缩放(S)", L"", 1433}, {L"·倾斜(K)", L"", 1434}, {L"过渡(G)", L"", 144}, {L"动画(A)", L"", 145},
          kSep, {L"模板数据源(D)", L"", 149}, {L"改变元素名称(N)", L"", 150},
          kSep, {L"父节点(F)", L"", 151, 0, -1}, {L"·插入父节点(I)", L"", 1511}, {L"·移除父节点(R)", L"", 1512},
          {L"插入子节点(I)", L"", 394}, {L"排序(O)", L"", 152, 0, -1}, {L"·顶部(T)", L"", 1521},
          {L"·底部(B)", L"", 1522}, {L"服务控件(J)", L"", 154}, kSep,
          {L"显示字体样式(S)", L"", 1523}}},
        {"layer", [](CMenuTools& t, os::CWnd* o) { t.ShowLayerMenu(o, {300, 200}, false); }, 100,
         {{L"剪切", L"Ctrl + X", 11}, {L"复制", L"Ctrl + C", 14}, {L"粘贴", L"Ctrl + V", 16}, {L"删除(D)", L"", 18},
          kSep, {L"锁定(L)", L"", 20}, {L"隐藏(H)", L"", 22}, kSep, {L"插入子节点(I)", L"", 394},
          {L"优先选择(P)", L"", 23}, {L"默认边框", L"", 29}}},
        {"layer of a master page", [](CMenuTools& t, os::CWnd* o) { t.ShowLayerMenu(o, {300, 200}, true); }, 100,
         {{L"剪切", L"Ctrl + X", 11}, {L"复制", L"Ctrl + C", 14}, {L"粘贴", L"Ctrl + V", 16}, {L"删除(D)", L"", 18},
          kSep, {L"锁定(L)", L"", 20}, {L"隐藏(H)", L"", 22}, kSep, {L"插入子节点(I)", L"", 394},
          {L"优先选择(P)", L"", 23}, {L"默认边框", L"", 29}, kSep, {L"容器(C)", L"", 395}}},
        {"file tree", plain(&CMenuTools::ShowFileTreeMenu), 100,
         {{L"添加(A)", L"", 1}, {L"·新建文件(F)", L"", 11}, {L"·打开现有文件(G)", L"", 12},
          {L"·新建文件夹(D)", L"", 13}, {L"重新生成(A)", L"", 2}, {L"启动IISExpress(I)", L"", 4},
          {L"打开(O)", L"", 5}, kSep, {L"删除(D)", L"", 7}, {L"移除(R)", L"", 8}, {L"属性(P)", L"", 9}}},
        {"add edit delete", plain(&CMenuTools::ShowAddEditDeleteMenu), 100,
         {{L"添加(A)", L"", 1}, {L"编辑(E)", L"", 2}, {L"删除(D)", L"", 3}}},
        {"delete", plain(&CMenuTools::ShowDeleteMenu), 100, {{L"删除(D)", L"", 3}}},
        {"animation", plain(&CMenuTools::ShowAnimationMenu), 100,
         {{L"新建(C)", L"", 33152}, {L"删除(D)", L"", 33153}, {L"预览选择动画(S)", L"", 33155},
          {L"定位动画(L)", L"", 33156}}},
        {"page module", plain(&CMenuTools::ShowPageModuleMenu), 100,
         {{L"来源数据(S)", L"", 33052}, {L"详情数据(I)", L"", 33053}, {L"单个数据(O)", L"", 33054},
          {L"列表数据(L)", L"", 33055}, {L"脚本事件(D)", L"", 33073}, {L"JavaScript事件(J)", L"", 33145}, kSep,
          {L"显示数据(S)", L"", 33060}, {L"隐藏数据(H)", L"", 33061}, kSep, {L"预设置字段(B)", L"", 33083},
          {L"页面全局字段(G)", L"", 33084}, kSep, {L"详情(Q)", L"", 33065}, {L"编辑(E)", L"", 33062},
          {L"删除(D)", L"", 33063}}},
        {"data source", plain(&CMenuTools::ShowDataSourceMenu), 100,
         {{L"编辑(E)", L"", 33146}, {L"删除(D)", L"", 33147}, kSep, {L"条件(W)", L"", 33148},
          {L"排序(O)", L"", 33149}, {L"高级(A)", L"", 33110}, kSep, {L"后台显示(B)", L"", 33111},
          {L"查看标识符(G)", L"", 33112}}},
        {"field order", plain(&CMenuTools::ShowFieldOrderMenu), 100,
         {{L"上移(E)", L"", 33113}, {L"下移(D)", L"", 33114}, {L"自定义值(W)", L"", 33115}}},
        {"event list", [](CMenuTools& t, os::CWnd* o) { t.ShowEventListMenu(o, {300, 200}, false); }, 100,
         {{L"新建(N)", L"", 33116}, {L"导入(M)", L"", 33117}, kSep, {L"选择(S)", L"", 33118},
          {L"取消选择(C)", L"", 33119}, kSep, {L"编辑(E)", L"", 33120}, {L"删除(D)", L"", 33121},
          {L"导出(X)", L"", 33122}, kSep, {L"详情(I)", L"", 33123}}},
        {"event list with identifiers",
         [](CMenuTools& t, os::CWnd* o) { t.ShowEventListMenu(o, {300, 200}, true); }, 100,
         {{L"新建(N)", L"", 33116}, {L"导入(M)", L"", 33117}, kSep, {L"选择(S)", L"", 33118},
          {L"取消选择(C)", L"", 33119}, kSep, {L"编辑(E)", L"", 33120}, {L"删除(D)", L"", 33121},
          {L"导出(X)", L"", 33122}, kSep, {L"详情(I)", L"", 33123}, {L"查看标识符(S)", L"", 33124}}},
        {"component", plain(&CMenuTools::ShowComponentMenu), 100,
         {{L"载入(S)", L"", 33125}, {L"卸载(R)", L"", 33126}, {L"删除(D)", L"", 33127}, kSep,
          {L"详情(I)", L"", 33128}}},
        {"recent project", plain(&CMenuTools::ShowRecentProjectMenu), 100,
         {{L"打开项目(O)", L"", 33128}, {L"打开所在的文件夹(D)", L"", 33129}, {L"从列表中移除(R)", L"", 33130}}},
    };
}

// "label|shortcut|id|query|execute" per row, sub rows with a leading "·".
std::vector<std::wstring> Describe(const CUIMenu& menu)
{
    // Flattens an open menu to text, one string per row, so a mismatch shows up as readable lines.
    // Sub rows follow their parent, one level deep.
    std::vector<std::wstring> rows;
    // A row such as "保存(S)" of the file menu starts "保存(S)|Ctrl + S|19|800|" and ends with the
    // execute offset.
    auto line = [](const CUIMenuItem& item, const wchar_t* prefix) {
        return prefix + item.label + L"|" + item.shortcut + L"|" + std::to_wstring(item.id) + L"|"
               + std::to_wstring(item.queryOffset) + L"|" + std::to_wstring(item.executeOffset);
    };
    for (const CUIMenuItem* item : menu.Items()) {
        if (item->IsSeparator()) {
            // Just the dash, so whatever id or offsets a separator may hold are not compared.
            rows.push_back(L"—");
            continue;
        }
        rows.push_back(line(*item, L""));
        for (const auto& sub : item->subItems)
            rows.push_back(line(*sub, L"·"));
    }
    return rows;
}

// Brings the table into the same form as the open menu, with the zeros filled in. No prefix is
// added, since the labels of sub rows already carry it.
std::vector<std::wstring> Describe(const std::vector<Expected>& expected, int query)
{
    std::vector<std::wstring> rows;
    for (const Expected& row : expected) {
        // Made into a string first, because comparing two wide character pointers would compare
        // addresses and not text.
        if (std::wstring(row.label) == L"—") {
            rows.push_back(L"—");
            continue;
        }
        // The first operand has to be a string object, as two plain literals cannot be joined with
        // a plus sign.
        rows.push_back(std::wstring(row.label) + L"|" + row.shortcut + L"|" + std::to_wstring(row.id) + L"|"
                       + std::to_wstring(row.query ? row.query : query) + L"|"
                       + std::to_wstring(row.execute ? row.execute : CUIMenuOwner::kExecuteOffset));
    }
    return rows;
}

// Members are destroyed in reverse order, so the menu tools go before the owner window and the
// harness goes last. Each test gets its own owner and starts with an empty message record.
class MenuToolsTest : public testing::Test {
protected:
    os::TestHarness harness_;
    RecordingWindow owner_{{0, 0, 1000, 700}};
    CMenuTools tools_;
    // Read before a test changes it. The configuration belongs to the application and would carry
    // the change into later tests.
    int savedBorders_ = TheApp().GetConfig().colors.defaultBorderShown;

    ~MenuToolsTest() override
    {
        // Done in the destructor's body, while the owner window still exists.
        tools_.CloseMenu(&owner_);
        TheApp().GetConfig().colors.defaultBorderShown = savedBorders_;
    }

    // Only for moments when a menu must be open. The reference holds until that menu closes or
    // another replaces it, so the tests call this again for each use.
    const CUIMenu& Open()
    {
        const CUIMenu* menu = tools_.OpenMenu(&owner_);
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // The index counts separators but not sub rows. The point lies 60 pixels in and halfway down
    // the row: a row from 24 to 48 gives y 36, which is then turned into a screen point.
    os::POINT RowPoint(const CUIMenu& menu, int index) const
    {
        const os::RECT& row = menu.Items()[index]->rect;
        return harness_.ScreenPoint(menu.m_hWnd, os::POINT{60, (row.top + row.bottom) / 2});
    }
    // Counts since the record was last cleared, so the numbers add up within a test.
    int Closes() const { return owner_.Count(CUIMenuOwner::kClosedMessage); }
};

// The menus are opened one after another for the same owner without closing any, so each must
// replace the one before it.
TEST_F(MenuToolsTest, EveryMenuHoldsItsTableRows)
{
    // The layer tables list "默认边框", so the setting is fixed here and not left to whatever the
    // configuration holds.
    TheApp().GetConfig().colors.defaultBorderShown = 1;
    for (const MenuCase& c : Cases()) {
        c.show(tools_, &owner_);
        EXPECT_EQ(Describe(Open()), Describe(c.rows, c.query)) << c.name;
    }
}

// The menu is a fixed head of twelve rows followed by a tail that depends on the selection and on
// the border setting.
TEST_F(MenuToolsTest, TheElementMenuEndsWithTheRowsTheSelectionAllows)
{
    // Declared before the page, so it outlives the page view that has it as owner window.
    RecordingWindow canvas{{0, 0, 10, 10}};
    PageScene page(canvas);
    CElemeBaseAttrModel* image = page.Add(ElemeKind::Image);
    CElemeBaseAttrModel* link = page.Add(ElemeKind::Link);
    CElemeBaseAttrModel* div = page.Add(ElemeKind::Div);
    CElemeBaseAttrModel* input = page.Add(ElemeKind::TextInput);
    const std::vector<std::wstring> head = {L"剪切", L"复制", L"粘贴", L"删除(D)", L"—", L"锁定(L)",
                                            L"隐藏(H)", L"清除字体样式(C)", L"视图元素(E)", L"—",
                                            L"重置位置(R)", L"拆分(S)"};
    // The tail alone is listed for each case; the head is put in front of it before the
    // comparison.
    struct Case {
        const char* name;
        CElementList selected;
        int bordersShown;
        std::vector<std::wstring> tail;
    };
    // Rows for a single kind appear only when one element is selected: an image with a div beside
    // it loses "图片对象(S)". The border row depends on the setting alone, and "赋值(D)" ends the menu
    // even with nothing selected.
    const Case cases[] = {
        {"two selected", {image, div}, 1, {L"默认边框", L"—", L"赋值(D)"}},
        {"two selected, no default borders", {image, div}, 0, {L"—", L"赋值(D)"}},
        {"an image", {image}, 1, {L"默认边框", L"—", L"图片对象(S)", L"赋值(D)"}},
        {"a link", {link}, 1, {L"默认边框", L"—", L"文本(S)", L"超链接(H)", L"赋值(D)"}},
        {"a div", {div}, 0, {L"—", L"文本(S)", L"赋值(D)"}},
        {"a text field", {input}, 0, {L"—", L"赋值(D)"}},
        {"nothing", {}, 0, {L"—", L"赋值(D)"}},
    };
    for (const Case& c : cases) {
        TheApp().GetConfig().colors.defaultBorderShown = c.bordersShown;
        // The selection is passed in directly; the page's own selection is not set for this.
        tools_.ShowElementMenu(&owner_, {50, 50}, c.selected);
        std::vector<std::wstring> labels;
        for (const CUIMenuItem* item : Open().Items())
            labels.push_back(item->IsSeparator() ? L"—" : item->label);
        std::vector<std::wstring> expected = head;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(labels, expected) << c.name;
        // The loop above compares labels only, so the shortcut is checked here on the first row.
        EXPECT_EQ(Open().Items().front()->shortcut, L"Ctrl + X") << c.name;
    }
}

// The owner stands at (200, 100), because the fixture's owner at (0, 0) has equal client and
// screen points and could not show the conversion. The client point (30, 40) must give 200 + 30 =
// 230 and 100 + 40 = 140.
TEST_F(MenuToolsTest, AClientPointIsTurnedIntoAScreenPointForTheElementMenu)
{
    RecordingWindow owner{{200, 100, 600, 400}};
    tools_.ShowElementMenu(&owner, {30, 40}, {});
    const os::RECT rect = tools_.OpenMenu(&owner)->GetWindowRect();
    EXPECT_EQ(rect.left, 230);
    EXPECT_EQ(rect.top, 140);
    // This owner is local to the test and the fixture closes only its own menu, so the menu is
    // closed here while its owner still exists.
    tools_.CloseMenu(&owner);
}

// Three ways a menu can end: replaced, used or dismissed. The owner hears nothing of the first and
// gets exactly one notice for each of the others.
TEST_F(MenuToolsTest, ASecondMenuReplacesTheFirstSilentlyAndClosingTellsOnce)
{
    tools_.ShowElementMenu(&owner_, {50, 50}, {});
    // Handles what is queued, so any late notice from opening or replacing would be on record
    // before the counts are checked.
    harness_.Pump();
    // Window handles are never reused, unlike the address of a freed menu.
    ASSERT_NE(tools_.OpenMenu(&owner_), nullptr);
    const os::HWND first = tools_.OpenMenu(&owner_)->m_hWnd;
    tools_.ShowElementMenu(&owner_, {60, 60}, {});
    harness_.Pump();
    ASSERT_NE(tools_.OpenMenu(&owner_), nullptr);
    EXPECT_NE(tools_.OpenMenu(&owner_)->m_hWnd, first);
    EXPECT_FALSE(os::IsWindow(first));
    EXPECT_EQ(Closes(), 0);

    // A click on "复制" runs it and closes the menu: one notice.
    harness_.MoveTo(RowPoint(Open(), 1));
    // Row 1 is "复制", whose id is 14. The mouse is moved there first, as a user's would be.
    harness_.ClickAt(RowPoint(Open(), 1));
    harness_.Pump();
    // Filtered by id, so this shows which command ran and that it ran once.
    EXPECT_EQ(owner_.Count(CUIMenuOwner::kExecuteMessage, 14), 1);
    EXPECT_EQ(tools_.OpenMenu(&owner_), nullptr);
    EXPECT_EQ(Closes(), 1);

    // Dismissed by a click elsewhere: one more.
    tools_.ShowElementMenu(&owner_, {50, 50}, {});
    harness_.Pump();
    // Inside the owner, which is 1000 by 700, but well away from a menu opened at (50, 50).
    harness_.ClickAt(harness_.ScreenPoint(owner_.m_hWnd, os::POINT{900, 650}));
    harness_.Pump();
    EXPECT_EQ(tools_.OpenMenu(&owner_), nullptr);
    // The record was not cleared in between: one notice from the click on the row and one from
    // this dismissal.
    EXPECT_EQ(Closes(), 2);
}

// Uses the file menu, whose row 0 has two sub rows and whose template row has sub rows with a
// query offset of their own.
TEST_F(MenuToolsTest, NewOpensItsSubMenuAndPostsNothingAndTemplateRowsAskAsView)
{
    tools_.ShowMainMenu(&owner_, 0, {10, 10});
    harness_.Pump();
    harness_.MoveTo(RowPoint(Open(), 0));
    harness_.ClickAt(RowPoint(Open(), 0));
    harness_.Pump();
    // A click on a row with a sub-menu opens it and leaves the menu itself standing.
    EXPECT_NE(Open().OpenSubMenu(), nullptr);
    // Without an id this counts every execute message, so no command at all may have been sent.
    EXPECT_EQ(owner_.Count(CUIMenuOwner::kExecuteMessage), 0);
    EXPECT_EQ(Closes(), 0);

    // From here on the record holds only what the template row causes.
    owner_.received.clear();
    // Index 5 is "模板(T)": sub rows have no index of their own, so the two under "新建(N)" are not
    // counted.
    harness_.MoveTo(RowPoint(Open(), 5));
    harness_.Pump();
    // Opening the sub-menu asks for the state of its rows, 161 and 162, in that order. They are
    // asked through offset 700, although the file menu's own rows use 800.
    EXPECT_EQ(owner_.Ids(os::WM_USER + 700), (std::vector<int>{161, 162}));
    EXPECT_EQ(owner_.Count(os::WM_USER + 800), 0);

    // With the focus back on the menu, a click elsewhere still closes it.
    harness_.ClickAt(RowPoint(Open(), 5));
    harness_.ClickAt(harness_.ScreenPoint(owner_.m_hWnd, os::POINT{900, 650}));
    harness_.Pump();
    EXPECT_EQ(tools_.OpenMenu(&owner_), nullptr);
    // One notice, because the record was cleared after the first part of the test.
    EXPECT_EQ(Closes(), 1);
}

}
