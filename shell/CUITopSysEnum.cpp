/*
 * Draws the four titles, tracks the pointer over them and opens the matching menu through the
 * application's menu tools. The hover_ and menuOpen_ members drive it: mouse handlers change them
 * and Draw reads the first. While a menu is open the highlight survives the pointer leaving, and
 * the close message brings it back in line with the pointer. Commands and state queries arrive as
 * user messages and are passed to the matching methods.
 */
#include "shell/CUITopSysEnum.h"


#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/docking/CUIMenuItemState.h"

CUITopSysEnum::CUITopSysEnum()
    : titles_{L"文件(F)", L"视图(V)", L"项目(P)", L"工具(T)"}
{
    backColour_ = kBack;
}

// The menu tools were given this strip as the menu's owner, so an open menu is closed before the
// owner disappears.
CUITopSysEnum::~CUITopSysEnum()
{
    if (TheApp().GetMenuTools().OpenMenu(this))
        TheApp().GetMenuTools().CloseMenu(this);
}

// The brushes are made before the window because Draw dereferences them without a check.
bool CUITopSysEnum::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    titleBrush_ = CreateSolidBrush(kTitleText);
    hotTextBrush_ = CreateSolidBrush(kHotText);
    hotBackBrush_ = CreateSolidBrush(kHotBack);
    const bool created = CUControls::Create(parent, rect, id, L"CUITopSysEnum");
    clientSize_ = {rect.Width(), rect.Height()};
    return created;
}

void CUITopSysEnum::Draw(gfx::Graphics* g)
{
    const gfx::Font font(TheApp().GetResourceManager().DefaultFace(), float(kTitleFontSize),
                         gfx::FontStyleRegular);
    gfx::StringFormat format;
    format.SetAlignment(gfx::StringAlignment::Center);
    format.SetLineAlignment(gfx::StringAlignment::Center);
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    for (int i = 0; i < kTitleCount; ++i) {
        const gfx::RectF cell{float(i * kTitleWidth), 0.0f, float(kTitleWidth), float(kTitleHeight)};
        const bool hot = i == hover_;
        if (hot)
            g->FillRectangle(*hotBackBrush_, cell.x, cell.y, cell.width, cell.height);
        g->DrawString(titles_[i], font, cell, format, hot ? *hotTextBrush_ : *titleBrush_);
    }
}

void CUITopSysEnum::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (int i = 0; i < kTitleCount; ++i)
        sink.Item({.text = titles_[i],
                   .rect = {i * kTitleWidth, 0, (i + 1) * kTitleWidth, kTitleHeight},
                   .selected = i == hover_});
}

// Returns -1 outside the titles. Negative x is tested explicitly since -5 / 60 truncates to 0 and
// would hit the first title. An x of 245 lies within kTitlesWidth but gives index 4, which is past
// the last title.
int CUITopSysEnum::TitleAt(os::POINT point)
{
    if (point.x < 0 || point.y < 0 || point.y >= kTitleHeight)
        return -1;
    const int index = point.x / kTitleWidth;
    return index < kTitleCount ? index : -1;
}

void CUITopSysEnum::RepaintTitles()
{
    const os::RECT titles{0, 0, kTitlesWidth, kTitleHeight};
    os::InvalidateRect(m_hWnd, &titles, false);
}

void CUITopSysEnum::OpenMenu(int index)
{
    TheApp().GetMenuTools().ShowMainMenu(this, index, os::POINT{index * kTitleWidth, kTitleHeight});
}

// Moving onto an empty part of the strip keeps the last highlight; OnMouseLeave or OnMenuClosed
// removes it.
void CUITopSysEnum::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    const int index = TitleAt(point);
    if (index < 0 || index == hover_)
        return;
    hover_ = index;
    RepaintTitles();
    if (menuOpen_)
        OpenMenu(index);
}

void CUITopSysEnum::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    if (point.x >= kTitlesWidth)
        return;
    const int index = TitleAt(point);
    if (index < 0)
        return;
    hover_ = index;
    RepaintTitles();
    OpenMenu(index);
    // Set after the call, so a close message handled while the menu opens cannot leave the flag
    // false.
    menuOpen_ = true;
}

void CUITopSysEnum::OnMouseLeave()
{
    // With a menu open the pointer normally leaves the strip to reach it, and the title has to
    // stay highlighted.
    if (menuOpen_ || hover_ < 0)
        return;
    hover_ = -1;
    RepaintTitles();
}

// Catches up on pointer moves that OnMouseLeave ignored while the menu was open. The cursor
// position is read afresh, and -1 clears the highlight if no title lies under it.
void CUITopSysEnum::OnMenuClosed()
{
    menuOpen_ = false;
    // The title keeps its highlight only while the pointer is still on it.
    os::POINT pointer{};
    os::GetCursorPos(&pointer);
    os::ScreenToClient(m_hWnd, &pointer);
    const int under = TitleAt(pointer);
    if (under == hover_)
        return;
    hover_ = under;
    RepaintTitles();
}

os::LRESULT CUITopSysEnum::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    auto* state = reinterpret_cast<CUIMenuItemState*>(lParam);
    switch (message) {
    case CUIMenuOwner::kClosedMessage:
        OnMenuClosed();
        return 0;
    case kExecute:
        ExecuteCommand(int(wParam));
        return 1;
    case kQueryCommand:
        QueryCommandState(int(wParam), *state);
        return 1;
    case kQueryView:
        QueryViewCommandState(int(wParam), *state);
        return 1;
    case kQueryPage:
        QueryPageCommandState(int(wParam), *state);
        return 1;
    case kQueryProject:
        QueryProjectCommandState(int(wParam), *state);
        return 1;
    default:
        return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
