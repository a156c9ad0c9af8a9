// The element menu of the design canvas; its items ask the canvas for their
// state and send it their command.
#include "shell/CMenuTools.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "platform/os/CWnd.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "uikit/docking/CUIMenu.h"

namespace {

struct ElementRow {
    int id;
    const wchar_t* label;
};

// Marks a separator by its id, so no command row here may use id 0.
constexpr int kSeparator = 0;

// The key text is part of the label, after a tab, because these rows have no shortcut field as
// CMenuTools::Row has.
constexpr ElementRow kEditRows[] = {
    {11, L"剪切\tCtrl + X"}, {14, L"复制\tCtrl + C"}, {16, L"粘贴\tCtrl + V"}, {18, L"删除(D)"},
    {kSeparator, nullptr},   {20, L"锁定(L)"},       {22, L"隐藏(H)"},       {120, L"清除字体样式(C)"},
    {25, L"视图元素(E)"},    {kSeparator, nullptr},  {27, L"重置位置(R)"},   {28, L"拆分(S)"},
};

constexpr ElementRow kDefaultBorderRow{29, L"默认边框"};
constexpr ElementRow kImageRow{123, L"图片对象(S)"};
constexpr ElementRow kTextRow{122, L"文本(S)"};
constexpr ElementRow kLinkRow{124, L"超链接(H)"};
constexpr ElementRow kAssignRow{121, L"赋值(D)"};

}

// Adds its items straight to the menu instead of through AddRows, so every row is a top item and
// takes the same two offsets.
void CMenuTools::ShowElementMenu(os::CWnd* canvas, os::POINT client, const CElementList& selected)
{
    os::POINT screen = client;
    if (canvas && canvas->GetSafeHwnd())
        os::ClientToScreen(canvas->GetSafeHwnd(), &screen);
    CUIMenu& menu = NewMenu(canvas);
    auto add = [&](const ElementRow& row) {
        if (row.id == kSeparator)
            menu.AddSeparator();
        else
            menu.AddItem(row.id, row.label, kQueryOffset, kExecuteOffset, nullptr, -1, -1);
    };
    for (const ElementRow& row : kEditRows)
        add(row);
    if (TheApp().GetConfig().colors.defaultBorderShown != 0)
        add(kDefaultBorderRow);
    menu.AddSeparator();
    // The element-specific rows need exactly one selected element; with none or several, only the
    // assign row follows the separator.
    const CElemeBaseAttrModel* only = selected.size() == 1 ? selected.front() : nullptr;
    if (only && only->kind == ElemeKind::Image)
        add(kImageRow);
    // Images are excluded so that an image never gets both the image row and the text row.
    if (only && only->kind != ElemeKind::Image && only->CanHoldText())
        add(kTextRow);
    // Tested apart from the text row: a single link that can hold text gets 122, 124 and 121, in
    // that order.
    if (only && only->kind == ElemeKind::Link)
        add(kLinkRow);
    add(kAssignRow);
    menu.Show(canvas, screen.x, screen.y);
}
