// The contents of every popup menu, in display order.
#include "shell/CMenuTools.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIMenu.h"

#include <vector>

namespace {

using Row = CMenuTools::Row;

// The zero offsets are placeholders that AddRows replaces with the offsets of the menu being
// built.
constexpr Row Item(int id, const wchar_t* label, const wchar_t* shortcut = nullptr)
{
    return {id, label, shortcut, false, 0, 0};
}

// Must follow its top row with no separator between them, since AddRows forgets the parent at a
// separator. The execute offset always comes from the menu; only the query offset can be set per
// row.
constexpr Row Sub(int id, const wchar_t* label, int queryOffset = 0)
{
    return {id, label, nullptr, true, queryOffset, 0};
}

// A parent row that carries out nothing itself.
constexpr Row Parent(int id, const wchar_t* label)
{
    return {id, label, nullptr, false, 0, -1};
}

// All defaults: the null label is what makes AddRows treat the row as a separator.
constexpr Row kSeparator{};

// The two rows below 模板 carry a query offset of their own: their state is asked for with 700,
// while the rest of this menu uses 800 from kMainMenus.
constexpr Row kFileMenu[] = {
    // No keys are shown for 新建, 打开项目 and 保存为图片: on the page their
    // Ctrl keys cut, show the object pane and open the element's
    // attributes, and one key runs one command.
    Item(kCmdNew, L"新建(N)"),
    Sub(kCmdNewFile, L"新建文件(F)"),
    Sub(kCmdNewProject, L"新建项目(P)"),
    Item(kCmdOpenProject, L"打开项目(O)"),
    Item(kCmdClose, L"关闭(C)"),
    Item(kCmdSave, L"保存(S)", L"Ctrl + S"),
    Item(kCmdSaveAsImage, L"保存为图片(S)"),
    Item(kCmdTemplate, L"模板(T)"),
    Sub(kCmdTemplateExport, L"保存(S)", CMenuTools::kViewQueryOffset),
    Sub(kCmdTemplatePublish, L"保存并打包(P)", CMenuTools::kViewQueryOffset),
    Item(kCmdExit, L"退出(X)"),
};

// 窗口 and 样式 are plain Item rows although sub rows follow them, so they keep the menu's execute
// offset, unlike rows made with Parent.
constexpr Row kViewMenu[] = {
    Item(kCmdWindows, L"窗口(W)"),
    Sub(kCmdFilePane, L"文件窗口(F)"),
    Sub(kCmdTagComponentPane, L"模板标签窗口(T)"),
    Sub(kCmdLayerPane, L"图层窗口(L)"),
    Sub(kCmdPageComponentPane, L"页面组件窗口(M)"),
    Sub(kCmdCommonPropertyPane, L"属性窗口(P)"),
    Sub(kCmdFontPropertyPane, L"字体窗口(N)"),
    Sub(kCmdObjectPropertyPane, L"对象窗口(O)"),
    Sub(kCmdToolColumn, L"工具窗口(U)"),
    Item(kCmdAdjustViewSize, L"调整视图大小(C)"),
    Item(kCmdPageProperties, L"页面属性(P)"),
    Item(kCmdPageStyle, L"样式(S)"),
    Sub(kCmdPageStyleFont, L"字体(F)"),
    Sub(kCmdPageStyleBackground, L"背景(G)"),
    kSeparator,
    Item(kCmdPageReferences, L"页面引用(U)"),
    Item(kCmdPageCommonStyles, L"页面公共样式(A)"),
    kSeparator,
    Item(kCmdResetDefaultBorders, L"重置默认边框设置(D)"),
    kSeparator,
    Item(kCmdTemplateSize, L"模板高宽(T)"),
    Item(kCmdTemplateTestData, L"模板测试数据(R)"),
    kSeparator,
    Item(kCmdShowViewFontStyles, L"显示字体样式(S)"),
};

constexpr Row kProjectMenu[] = {
    Item(kCmdUpdate, L"更新(U)"),
    Item(kCmdClearScripts, L"清除脚本(D)"),
    kSeparator,
    Item(kCmdDatabaseConnection, L"数据连接配置(L)"),
    Item(kCmdDataSources, L"数据源列表(T)"),
    Item(kCmdProjectCommonStyles, L"项目公共样式(A)"),
    Item(kCmdVirtualPath, L"虚拟目录(R)"),
    kSeparator,
    Item(kCmdPageScriptEvents, L"页面脚本事件(E)"),
    Item(kCmdJavaScriptEvents, L"JavaScript事件(J)"),
    Item(kCmdTemplateComponents, L"模板组件(M)"),
    kSeparator,
    Item(kCmdProjectStyle, L"样式(P)"),
    Sub(kCmdProjectStyleFont, L"字体(F)"),
    Sub(kCmdProjectStyleBackground, L"背景(G)"),
    Item(kCmdScriptReferences, L"脚本引用(U)"),
    kSeparator,
    Item(kCmdFontList, L"字体列表(F)"),
    Item(kCmdSettings, L"配置(S)"),
};

// The four Parent rows pass -1 as their execute offset. Their sub rows hold 0 there and so still
// take the menu's normal one, which leaves the commands with the sub rows.
constexpr Row kToolsMenu[] = {
    Parent(kCmdStyle, L"样式(S)"),
    Sub(kCmdStyleFont, L"字体(F)"),
    Sub(kCmdStyleBackground, L"背景(G)"),
    Sub(kCmdStyleBorder, L"边框(B)"),
    Sub(kCmdStylePadding, L"内边框(P)"),
    Sub(kCmdStyleMargin, L"外边框(M)"),
    Sub(kCmdStylePosition, L"定位(P)"),
    Sub(kCmdStyleScript, L"脚本(S)"),
    Item(kCmdShadow, L"阴影(Y)"),
    Item(kCmdBorderRadius, L"边框弧度(R)"),
    Parent(kCmdTransform, L"变形(D)"),
    Sub(kCmdTranslate, L"平移(T)"),
    Sub(kCmdRotate, L"旋转(R)"),
    Sub(kCmdScale, L"缩放(S)"),
    Sub(kCmdSkew, L"倾斜(K)"),
    Item(kCmdTransition, L"过渡(G)"),
    Item(kCmdAnimation, L"动画(A)"),
    kSeparator,
    Item(kCmdTemplateDataSource, L"模板数据源(D)"),
    Item(kCmdRenameElement, L"改变元素名称(N)"),
    kSeparator,
    Parent(kCmdParentNode, L"父节点(F)"),
    Sub(kCmdInsertParent, L"插入父节点(I)"),
    Sub(kCmdRemoveParent, L"移除父节点(R)"),
    Item(kCmdInsertChild, L"插入子节点(I)"),
    Parent(kCmdOrder, L"排序(O)"),
    Sub(kCmdOrderTop, L"顶部(T)"),
    Sub(kCmdOrderBottom, L"底部(B)"),
    Item(kCmdServerControl, L"服务控件(J)"),
    kSeparator,
    Item(kCmdShowFontStyles, L"显示字体样式(S)"),
};

// Ties a table to the offset its state queries use. The span does not own the rows, so it may only
// refer to tables that live as long as the program, like the constants above.
struct MainMenu {
    std::span<const Row> rows;
    int queryOffset;
};

// The position is the index ShowMainMenu receives: 0 is the file menu, 1 view, 2 project and 3
// tools. Reordering the entries changes which drop-down opens. When a menu is added,
// kMainMenuCount must grow with it, as it also bounds the index check.
const MainMenu kMainMenus[CMenuTools::kMainMenuCount] = {
    {kFileMenu, CMenuTools::kPageQueryOffset},
    {kViewMenu, CMenuTools::kViewQueryOffset},
    {kProjectMenu, CMenuTools::kProjectQueryOffset},
    {kToolsMenu, CMenuTools::kToolsQueryOffset},
};

// Only the fixed start of the element menu; ShowElementMenu appends the rows that depend on the
// settings and the selection.
constexpr Row kElementMenuHead[] = {
    Item(kCmdCut, L"剪切", L"Ctrl + X"),
    Item(kCmdCopy, L"复制", L"Ctrl + C"),
    Item(kCmdPaste, L"粘贴", L"Ctrl + V"),
    Item(kCmdDelete, L"删除(D)"),
    kSeparator,
    Item(kCmdLock, L"锁定(L)"),
    Item(kCmdHide, L"隐藏(H)"),
    Item(kCmdClearFontStyle, L"清除字体样式(C)"),
    Item(kCmdViewElement, L"视图元素(E)"),
    kSeparator,
    Item(kCmdResetPosition, L"重置位置(R)"),
    Item(kCmdSplit, L"拆分(S)"),
};

// Kept out of the tables because the element and layer menus add it only while default borders are
// shown.
constexpr Row kDefaultBorderRow = Item(kCmdDefaultBorder, L"默认边框");

// Only the fixed start of the layer menu; ShowLayerMenu adds the default-border row and, for a
// master page, the container row.
constexpr Row kLayerMenuHead[] = {
    Item(kCmdCut, L"剪切", L"Ctrl + X"),
    Item(kCmdCopy, L"复制", L"Ctrl + C"),
    Item(kCmdPaste, L"粘贴", L"Ctrl + V"),
    Item(kCmdDelete, L"删除(D)"),
    kSeparator,
    Item(kCmdLock, L"锁定(L)"),
    Item(kCmdHide, L"隐藏(H)"),
    kSeparator,
    Item(kCmdInsertChild, L"插入子节点(I)"),
    Item(kCmdPrioritySelect, L"优先选择(P)"),
};

// The three sub rows hang under 添加; the next Item starts a new top row, so no separator is needed
// to end the group.
constexpr Row kFileTreeMenu[] = {
    Item(kCmdFileAdd, L"添加(A)"),
    Sub(kCmdFileNewFile, L"新建文件(F)"),
    Sub(kCmdFileOpenExisting, L"打开现有文件(G)"),
    Sub(kCmdFileNewFolder, L"新建文件夹(D)"),
    Item(kCmdFileRegenerate, L"重新生成(A)"),
    Item(kCmdFileStartIISExpress, L"启动IISExpress(I)"),
    Item(kCmdFileOpen, L"打开(O)"),
    kSeparator,
    Item(kCmdFileDelete, L"删除(D)"),
    Item(kCmdFileRemove, L"移除(R)"),
    Item(kCmdFileProperties, L"属性(P)"),
};

// Shares kCmdListDelete with kDeleteMenu, so an owner that shows either menu receives the same
// delete command.
constexpr Row kAddEditDeleteMenu[] = {Item(kCmdListAdd, L"添加(A)"), Item(kCmdListEdit, L"编辑(E)"), Item(kCmdListDelete, L"删除(D)")};

constexpr Row kDeleteMenu[] = {Item(kCmdListDelete, L"删除(D)")};

constexpr Row kAnimationMenu[] = {
    Item(kCmdAnimationNew, L"新建(C)"),
    Item(kCmdAnimationDelete, L"删除(D)"),
    Item(kCmdAnimationPreview, L"预览选择动画(S)"),
    Item(kCmdAnimationLocate, L"定位动画(L)"),
};

// The show and hide rows are both always listed. The table holds no state; that comes from the
// owner's answers to the state queries.
constexpr Row kPageModuleMenu[] = {
    Item(kCmdBindSource, L"来源数据(S)"),
    Item(kCmdBindDetail, L"详情数据(I)"),
    Item(kCmdBindSingle, L"单个数据(O)"),
    Item(kCmdBindList, L"列表数据(L)"),
    Item(kCmdModuleScriptEvent, L"脚本事件(D)"),
    Item(kCmdModuleJavaScriptEvent, L"JavaScript事件(J)"),
    kSeparator,
    Item(kCmdModuleShowData, L"显示数据(S)"),
    Item(kCmdModuleHideData, L"隐藏数据(H)"),
    kSeparator,
    Item(kCmdModulePresetFields, L"预设置字段(B)"),
    Item(kCmdModulePageFields, L"页面全局字段(G)"),
    kSeparator,
    Item(kCmdModuleDetails, L"详情(Q)"),
    Item(kCmdModuleEdit, L"编辑(E)"),
    Item(kCmdModuleDelete, L"删除(D)"),
};

constexpr Row kDataSourceMenu[] = {
    Item(kCmdSourceEdit, L"编辑(E)"),
    Item(kCmdSourceDelete, L"删除(D)"),
    kSeparator,
    Item(kCmdSourceConditions, L"条件(W)"),
    Item(kCmdSourceOrder, L"排序(O)"),
    Item(kCmdSourceAdvanced, L"高级(A)"),
    kSeparator,
    Item(kCmdSourceShownInAdmin, L"后台显示(B)"),
    Item(kCmdSourceIdentifier, L"查看标识符(G)"),
};

constexpr Row kFieldOrderMenu[] = {
    Item(kCmdFieldUp, L"上移(E)"),
    Item(kCmdFieldDown, L"下移(D)"),
    Item(kCmdFieldCustomValue, L"自定义值(W)"),
};

constexpr Row kEventListMenu[] = {
    Item(kCmdEventNew, L"新建(N)"),
    Item(kCmdEventImport, L"导入(M)"),
    kSeparator,
    Item(kCmdEventSelect, L"选择(S)"),
    Item(kCmdEventDeselect, L"取消选择(C)"),
    kSeparator,
    Item(kCmdEventEdit, L"编辑(E)"),
    Item(kCmdEventDelete, L"删除(D)"),
    Item(kCmdEventExport, L"导出(X)"),
    kSeparator,
    Item(kCmdEventDetails, L"详情(I)"),
};

// Separate from kEventListMenu because it is appended only when the caller asks for it.
constexpr Row kIdentifierRow = Item(kCmdEventIdentifier, L"查看标识符(S)");

constexpr Row kComponentMenu[] = {
    Item(kCmdComponentLoad, L"载入(S)"),
    Item(kCmdComponentUnload, L"卸载(R)"),
    Item(kCmdComponentDelete, L"删除(D)"),
    kSeparator,
    Item(kCmdComponentDetails, L"详情(I)"),
};

constexpr Row kRecentProjectMenu[] = {
    Item(kCmdRecentOpen, L"打开项目(O)"),
    Item(kCmdRecentOpenFolder, L"打开所在的文件夹(D)"),
    Item(kCmdRecentRemove, L"从列表中移除(R)"),
};

// Reads the setting each time a menu is built, so a change shows the next time the menu opens.
bool DefaultBordersShown()
{
    return TheApp().GetConfig().colors.defaultBorderShown != 0;
}

}

void CMenuTools::ShowMainMenu(os::CWnd* owner, int index, os::POINT client)
{
    // An index outside 0 to 3 does nothing at all; a menu the owner already has open stays open.
    if (index < 0 || index >= kMainMenuCount)
        return;
    // The only difference from the other menus is the query offset: index 1 asks for states with
    // 700, while commands still go out with the shared execute offset.
    ShowRows(owner, ToScreen(owner, client), kMainMenus[index].rows, kMainMenus[index].queryOffset);
}

// Builds the row list anew for each call: the fixed head, the optional border row, a separator,
// the rows for a single selected element, and last the assign row.
void CMenuTools::ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected)
{
    // A copy that can grow. It has to last only until ShowRows returns, because AddRows builds its
    // own text from each label.
    std::vector<Row> rows(std::begin(kElementMenuHead), std::end(kElementMenuHead));
    if (DefaultBordersShown())
        rows.push_back(kDefaultBorderRow);
    rows.push_back(kSeparator);
    // Null unless exactly one element is selected, which turns off every element-specific row
    // below with one test.
    const CElemeBaseAttrModel* only = selected.size() == 1 ? selected.front() : nullptr;
    // Image comes first, so an image that can also hold text gets the image row only. With borders
    // hidden, one plain image gives 12 head rows, the separator, the image row and the assign row,
    // 15 in all.
    if (only && only->kind == ElemeKind::Image)
        rows.push_back(Item(kCmdImageObject, L"图片对象(S)"));
    else if (only && only->CanHoldText())
        rows.push_back(Item(kCmdEditText, L"文本(S)"));
    // Not part of the chain above: a link that can hold text gets both the text row and this one.
    if (only && only->kind == ElemeKind::Link)
        rows.push_back(Item(kCmdHyperlink, L"超链接(H)"));
    rows.push_back(Item(kCmdAssignData, L"赋值(D)"));
    ShowRows(owner, ToScreen(owner, client), rows);
}

// Takes a point already in screen coordinates, unlike ShowElementMenu, so it must not go through
// ToScreen.
void CMenuTools::ShowLayerMenu(os::CWnd* owner, os::POINT screen, bool masterPage)
{
    std::vector<Row> rows(std::begin(kLayerMenuHead), std::end(kLayerMenuHead));
    if (DefaultBordersShown())
        rows.push_back(kDefaultBorderRow);
    // The separator is added together with the container row, so an ordinary page's menu does not
    // end in a bare line. With borders shown, a master page gets 10 + 1 + 2 = 13 rows.
    if (masterPage) {
        rows.push_back(kSeparator);
        rows.push_back(Item(kCmdMasterContainer, L"容器(C)"));
    }
    ShowRows(owner, screen, rows);
}

// Like the fixed menus below, it passes its table directly: the rows never vary, and ShowRows
// applies its default query offset.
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
    // Goes after the details row and in the same group, as no separator is added: 11 rows without
    // it, 12 with it.
    if (withIdentifier)
        rows.push_back(kIdentifierRow);
    ShowRows(owner, screen, rows);
}

void CMenuTools::ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kComponentMenu);
}

// As with the other menus, opening it replaces whatever menu this owner still has open, without a
// closed message.
void CMenuTools::ShowRecentProjectMenu(os::CWnd* owner, os::POINT screen)
{
    ShowRows(owner, screen, kRecentProjectMenu);
}
