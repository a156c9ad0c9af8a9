// The contents of every popup menu, in display order.
#include "shell/CMenuTools.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "uikit/docking/CUIMenu.h"

#include <vector>

namespace {

using Row = CMenuTools::Row;

constexpr Row Item(int id, const wchar_t* label, const wchar_t* shortcut = nullptr)
{
    return {id, label, shortcut, false, 0, 0};
}

constexpr Row Sub(int id, const wchar_t* label, int queryOffset = 0)
{
    return {id, label, nullptr, true, queryOffset, 0};
}

// A parent row that carries out nothing itself.
constexpr Row Parent(int id, const wchar_t* label)
{
    return {id, label, nullptr, false, 0, -1};
}

constexpr Row kSeparator{};

constexpr Row kFileMenu[] = {
    Item(12, L"新建(N)", L"Ctrl + X"),
    Sub(111, L"新建文件(F)"),
    Sub(112, L"新建项目(P)"),
    Item(15, L"打开项目(O)", L"Ctrl + O"),
    Item(17, L"关闭(C)"),
    Item(19, L"保存(S)", L"Ctrl + S"),
    Item(21, L"保存为图片(S)", L"Ctrl + P"),
    Item(24, L"模板(T)"),
    Sub(161, L"保存(S)", CMenuTools::kViewQueryOffset),
    Sub(162, L"保存并打包(P)", CMenuTools::kViewQueryOffset),
    Item(26, L"退出(X)"),
};

constexpr Row kViewMenu[] = {
    Item(30, L"窗口(W)"),
    Sub(211, L"文件窗口(F)"),
    Sub(212, L"模板标签窗口(T)"),
    Sub(213, L"图层窗口(L)"),
    Sub(214, L"页面组件窗口(M)"),
    Sub(215, L"属性窗口(P)"),
    Sub(216, L"字体窗口(N)"),
    Sub(217, L"对象窗口(O)"),
    Sub(218, L"工具窗口(U)"),
    Item(32, L"调整视图大小(C)"),
    Item(33, L"页面属性(P)"),
    Item(34, L"样式(S)"),
    Sub(241, L"字体(F)"),
    Sub(242, L"背景(G)"),
    kSeparator,
    Item(35, L"页面引用(U)"),
    Item(36, L"页面公共样式(A)"),
    kSeparator,
    Item(37, L"重置默认边框设置(D)"),
    kSeparator,
    Item(182, L"模板高宽(T)"),
    Item(153, L"模板测试数据(R)"),
    kSeparator,
    Item(1524, L"显示字体样式(S)"),
};

constexpr Row kProjectMenu[] = {
    Item(39, L"更新(U)"),
    Item(40, L"清除脚本(D)"),
    kSeparator,
    Item(41, L"数据连接配置(L)"),
    Item(42, L"数据源列表(T)"),
    Item(43, L"项目公共样式(A)"),
    Item(44, L"虚拟目录(R)"),
    kSeparator,
    Item(45, L"页面脚本事件(E)"),
    Item(390, L"JavaScript事件(J)"),
    Item(391, L"模板组件(M)"),
    kSeparator,
    Item(392, L"样式(P)"),
    Sub(3921, L"字体(F)"),
    Sub(3922, L"背景(G)"),
    Item(393, L"脚本引用(U)"),
    kSeparator,
    Item(396, L"字体列表(F)"),
    Item(38, L"配置(S)"),
};

constexpr Row kToolsMenu[] = {
    Parent(1400, L"样式(S)"),
    Sub(1401, L"字体(F)"),
    Sub(1402, L"背景(G)"),
    Sub(1403, L"边框(B)"),
    Sub(1404, L"内边框(P)"),
    Sub(1405, L"外边框(M)"),
    Sub(1406, L"定位(P)"),
    Sub(1407, L"脚本(S)"),
    Item(141, L"阴影(Y)"),
    Item(142, L"边框弧度(R)"),
    Parent(143, L"变形(D)"),
    Sub(1431, L"平移(T)"),
    Sub(1432, L"旋转(R)"),
    Sub(1433, L"缩放(S)"),
    Sub(1434, L"倾斜(K)"),
    Item(144, L"过渡(G)"),
    Item(145, L"动画(A)"),
    kSeparator,
    Item(147, L"子类模块(C)"),
    kSeparator,
    Item(149, L"模板数据源(D)"),
    Item(150, L"改变元素名称(N)"),
    kSeparator,
    Parent(151, L"父节点(F)"),
    Sub(1511, L"插入父节点(I)"),
    Sub(1512, L"移除父节点(R)"),
    Item(394, L"插入子节点(I)"),
    Parent(152, L"排序(O)"),
    Sub(1521, L"顶部(T)"),
    Sub(1522, L"底部(B)"),
    Item(397, L"实际样式(F)"),
    Item(154, L"服务控件(J)"),
    kSeparator,
    Item(1523, L"显示字体样式(S)"),
};

struct MainMenu {
    std::span<const Row> rows;
    int queryOffset;
};

const MainMenu kMainMenus[CMenuTools::kMainMenuCount] = {
    {kFileMenu, CMenuTools::kPageQueryOffset},
    {kViewMenu, CMenuTools::kViewQueryOffset},
    {kProjectMenu, CMenuTools::kProjectQueryOffset},
    {kToolsMenu, CMenuTools::kToolsQueryOffset},
};

constexpr Row kElementMenuHead[] = {
    Item(11, L"剪切", L"Ctrl + X"),
    Item(14, L"复制", L"Ctrl + C"),
    Item(16, L"粘贴", L"Ctrl + V"),
    Item(18, L"删除(D)"),
    kSeparator,
    Item(20, L"锁定(L)"),
    Item(22, L"隐藏(H)"),
    Item(120, L"清除字体样式(C)"),
    Item(25, L"视图元素(E)"),
    kSeparator,
    Item(27, L"重置位置(R)"),
    Item(28, L"拆分(S)"),
};

constexpr Row kDefaultBorderRow = Item(29, L"默认边框");

constexpr Row kLayerMenuHead[] = {
    Item(11, L"剪切", L"Ctrl + X"),
    Item(14, L"复制", L"Ctrl + C"),
    Item(16, L"粘贴", L"Ctrl + V"),
    Item(18, L"删除(D)"),
    kSeparator,
    Item(20, L"锁定(L)"),
    Item(22, L"隐藏(H)"),
    kSeparator,
    Item(394, L"插入子节点(I)"),
    Item(23, L"优先选择(P)"),
};

constexpr Row kFileTreeMenu[] = {
    Item(1, L"添加(A)"),
    Sub(11, L"新建文件(F)"),
    Sub(12, L"打开现有文件(G)"),
    Sub(13, L"新建文件夹(D)"),
    Item(2, L"重新生成(A)"),
    Item(4, L"启动IISExpress(I)"),
    Item(5, L"打开(O)"),
    kSeparator,
    Item(7, L"删除(D)"),
    Item(8, L"移除(R)"),
    Item(9, L"属性(P)"),
};

constexpr Row kAddEditDeleteMenu[] = {Item(1, L"添加(A)"), Item(2, L"编辑(E)"), Item(3, L"删除(D)")};

constexpr Row kDeleteMenu[] = {Item(3, L"删除(D)")};

constexpr Row kAnimationMenu[] = {
    Item(33152, L"新建(C)"),
    Item(33153, L"删除(D)"),
    Item(33155, L"预览选择动画(S)"),
    Item(33156, L"定位动画(L)"),
};

constexpr Row kPageModuleMenu[] = {
    Item(33052, L"来源数据(S)"),
    Item(33053, L"详情数据(I)"),
    Item(33054, L"单个数据(O)"),
    Item(33055, L"列表数据(L)"),
    Item(33073, L"脚本事件(D)"),
    Item(33145, L"JavaScript事件(J)"),
    kSeparator,
    Item(33060, L"显示数据(S)"),
    Item(33061, L"隐藏数据(H)"),
    kSeparator,
    Item(33083, L"预设置字段(B)"),
    Item(33084, L"页面全局字段(G)"),
    kSeparator,
    Item(33065, L"详情(Q)"),
    Item(33062, L"编辑(E)"),
    Item(33063, L"删除(D)"),
};

constexpr Row kDataSourceMenu[] = {
    Item(33146, L"编辑(E)"),
    Item(33147, L"删除(D)"),
    kSeparator,
    Item(33148, L"条件(W)"),
    Item(33149, L"排序(O)"),
    Item(33110, L"高级(A)"),
    kSeparator,
    Item(33111, L"后台显示(B)"),
    Item(33112, L"查看标识符(G)"),
};

constexpr Row kFieldOrderMenu[] = {
    Item(33113, L"上移(E)"),
    Item(33114, L"下移(D)"),
    Item(33115, L"自定义值(W)"),
};

constexpr Row kEventListMenu[] = {
    Item(33116, L"新建(N)"),
    Item(33117, L"导入(M)"),
    kSeparator,
    Item(33118, L"选择(S)"),
    Item(33119, L"取消选择(C)"),
    kSeparator,
    Item(33120, L"编辑(E)"),
    Item(33121, L"删除(D)"),
    Item(33122, L"导出(X)"),
    kSeparator,
    Item(33123, L"详情(I)"),
};

constexpr Row kIdentifierRow = Item(33124, L"查看标识符(S)");

constexpr Row kComponentMenu[] = {
    Item(33125, L"载入(S)"),
    Item(33126, L"卸载(R)"),
    Item(33127, L"删除(D)"),
    kSeparator,
    Item(33128, L"详情(I)"),
};

constexpr Row kRecentProjectMenu[] = {
    Item(33128, L"打开项目(O)"),
    Item(33129, L"打开所在的文件夹(D)"),
    Item(33130, L"从列表中移除(R)"),
};

bool DefaultBordersShown()
{
    return TheApp().GetConfig().colors.defaultBorderShown != 0;
}

}

void CMenuTools::ShowMainMenu(os::CWnd* owner, int index, os::POINT client)
{
    if (index < 0 || index >= kMainMenuCount)
        return;
    ShowRows(owner, ToScreen(owner, client), kMainMenus[index].rows, kMainMenus[index].queryOffset);
}

void CMenuTools::ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected)
{
    std::vector<Row> rows(std::begin(kElementMenuHead), std::end(kElementMenuHead));
    if (DefaultBordersShown())
        rows.push_back(kDefaultBorderRow);
    rows.push_back(kSeparator);
    const CElemeBaseAttrModel* only = selected.size() == 1 ? selected.front() : nullptr;
    if (only && only->kind == ElemeKind::Image)
        rows.push_back(Item(123, L"图片对象(S)"));
    else if (only && only->CanHoldText())
        rows.push_back(Item(122, L"文本(S)"));
    if (only && only->kind == ElemeKind::Link)
        rows.push_back(Item(124, L"超链接(H)"));
    rows.push_back(Item(121, L"赋值(D)"));
    ShowRows(owner, ToScreen(owner, client), rows);
}

void CMenuTools::ShowLayerMenu(os::CWnd* owner, os::POINT screen, bool masterPage)
{
    std::vector<Row> rows(std::begin(kLayerMenuHead), std::end(kLayerMenuHead));
    if (DefaultBordersShown())
        rows.push_back(kDefaultBorderRow);
    if (masterPage) {
        rows.push_back(kSeparator);
        rows.push_back(Item(395, L"容器(C)"));
    }
    ShowRows(owner, screen, rows);
}

void CMenuTools::ShowFileTreeMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kFileTreeMenu);
}

void CMenuTools::ShowPageModuleMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kPageModuleMenu);
}

void CMenuTools::ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kAddEditDeleteMenu);
}

void CMenuTools::ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kDeleteMenu);
}

void CMenuTools::ShowAnimationMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kAnimationMenu);
}

void CMenuTools::ShowDataSourceMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kDataSourceMenu);
}

void CMenuTools::ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kFieldOrderMenu);
}

void CMenuTools::ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    std::vector<Row> rows(std::begin(kEventListMenu), std::end(kEventListMenu));
    if (withIdentifier)
        rows.push_back(kIdentifierRow);
    ShowRows(owner, screen, rows);
}

void CMenuTools::ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kComponentMenu);
}

void CMenuTools::ShowRecentProjectMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kRecentProjectMenu);
}
