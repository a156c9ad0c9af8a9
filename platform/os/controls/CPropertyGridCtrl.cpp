/*
 * Shows groups of properties as a scrolled list of rows, a name beside a value, with an optional
 * description strip below. Rows() flattens the groups afresh when needed, and painting, hit
 * testing and scrolling share its index: a row lies at index * kRowHeight - scroll_. Values change
 * through the in-place edit (BeginEdit, EndEdit), the drop-down (OpenOptions) or StepOption. The
 * edit window is placed once over the selected value and does not follow it, so scrolling,
 * resizing or selecting another row ends the edit first.
 */
#include "platform/os/controls/CPropertyGridCtrl.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kIndent = 16;
constexpr int kPadding = 4;
constexpr int kDropWidth = 16;
constexpr int kWheelRows = 3;
constexpr COLORREF kGridLine = RGB(222, 222, 222);
constexpr COLORREF kGroupFace = RGB(232, 232, 232);
constexpr COLORREF kGridBorder = RGB(130, 135, 144);
constexpr COLORREF kInactiveSelection = RGB(204, 204, 204);

// Right and bottom are outside, so an empty rectangle contains no point. OnLButtonDown relies on
// this when a property has no drop button.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}

bool CPropertyGridCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD | WS_VSCROLL, rect, parent ? parent->m_hWnd : nullptr, id);
}

// The grid takes ownership of the group. Groups may be added before the window exists, as
// UpdateScrollBar then does nothing and WM_SIZE sets the bar later.
void CPropertyGridCtrl::AddProperty(std::unique_ptr<CPropertyGridProperty> group)
{
    groups_.push_back(std::move(group));
    UpdateScrollBar();
    Invalidate();
}

// Looks at a group and then its items before the next group, collapsed ones included, and returns
// the first match. The pointer stays owned by the grid.
CPropertyGridProperty* CPropertyGridCtrl::FindProperty(const std::wstring& name) const
{
    for (const auto& group : groups_) {
        if (group->GetName() == name)
            return group.get();
        for (const auto& item : group->SubItems())
            if (item->GetName() == name)
                return item.get();
    }
    return nullptr;
}

void CPropertyGridCtrl::ResetOriginalValues()
{
    // Only items are reset, not the groups themselves. The repaint is needed because the bold mark
    // on a value depends on whether it counts as modified.
    for (const auto& group : groups_)
        for (const auto& item : group->SubItems())
            item->SetOriginalValue();
    Invalidate();
}

// A position in this list is the row number used everywhere else. A collapsed group adds just its
// own row: with two groups of three items and the first collapsed there are five rows, the second
// group being row 1.
std::vector<CPropertyGridProperty*> CPropertyGridCtrl::Rows() const
{
    std::vector<CPropertyGridProperty*> rows;
    for (const auto& group : groups_) {
        rows.push_back(group.get());
        if (group->IsExpanded())
            for (const auto& item : group->SubItems())
                rows.push_back(item.get());
    }
    return rows;
}

int CPropertyGridCtrl::RowIndex(const CPropertyGridProperty* property) const
{
    std::vector<CPropertyGridProperty*> rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), property);
    // Gives -1 for null and for an item inside a collapsed group.
    return it == rows.end() ? -1 : int(it - rows.begin());
}

int CPropertyGridCtrl::ListHeight() const
{
    RECT rc = GetClientRect();
    // The description strip takes its height from the bottom; a window shorter than the strip
    // leaves 0 for the rows.
    return std::max(0, int(rc.bottom - rc.top) - (showDescription_ ? kDescriptionHeight : 0));
}

int CPropertyGridCtrl::NameWidth() const
{
    RECT rc = GetClientRect();
    return (rc.right - rc.left) / 2;
}

CPropertyGridProperty* CPropertyGridCtrl::RowAt(POINT client) const
{
    // Points in the description strip belong to no row, even if rows continue beneath it.
    if (client.y < 0 || client.y >= ListHeight())
        return nullptr;
    std::vector<CPropertyGridProperty*> rows = Rows();
    // Adding scroll_ turns the window position into a list position: scrolled by two whole rows, a
    // click at the very top gives index 2.
    int index = (client.y + scroll_) / kRowHeight;
    return index >= 0 && index < int(rows.size()) ? rows[size_t(index)] : nullptr;
}

RECT CPropertyGridCtrl::NameRect(const CPropertyGridProperty* property) const
{
    int row = RowIndex(property);
    // A property without a row gets an empty rectangle, which ValueRect and DropButtonRect detect
    // by equal top and bottom.
    if (row < 0)
        return {};
    int top = row * kRowHeight - scroll_;
    return {0, top, NameWidth(), top + kRowHeight};
}

RECT CPropertyGridCtrl::ValueRect(const CPropertyGridProperty* property) const
{
    RECT name = NameRect(property);
    if (name.bottom == name.top)
        return {};
    RECT rc = GetClientRect();
    return {name.right, name.top, rc.right, name.bottom};
}

RECT CPropertyGridCtrl::DropButtonRect(const CPropertyGridProperty* property) const
{
    RECT value = ValueRect(property);
    if (value.bottom == value.top || property->Options().empty())
        return {};
    return {value.right - kDropWidth, value.top, value.right, value.bottom};
}

void CPropertyGridCtrl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    int total = int(Rows().size()) * kRowHeight;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The bar's maximum is inclusive, so 200 pixels of rows give 0 to 199. With a page of 150 the
    // thumb then stops at 50, the same limit as the clamp on scroll_ below.
    info.nMax = std::max(0, total - 1);
    info.nPage = UINT(std::max(1, ListHeight()));
    // Collapsing a group or enlarging the window can leave the old offset past the end, so it is
    // brought back before it is reported.
    scroll_ = std::clamp(scroll_, 0, std::max(0, total - ListHeight()));
    info.nPos = scroll_;
    SetScrollInfo(m_hWnd, SB_VERT, &info, true);
}

void CPropertyGridCtrl::ScrollTo(int offset)
{
    int total = int(Rows().size()) * kRowHeight;
    int clamped = std::clamp(offset, 0, std::max(0, total - ListHeight()));
    // A scroll that moves nothing leaves an open edit alone.
    if (clamped == scroll_)
        return;
    // The edit must end before scroll_ changes, or its window would stay behind over a different
    // row.
    EndEdit(true);
    scroll_ = clamped;
    SetScrollPos(m_hWnd, SB_VERT, scroll_, true);
    Invalidate();
}

void CPropertyGridCtrl::EnsureVisible(const CPropertyGridProperty* property)
{
    int row = RowIndex(property);
    if (row < 0)
        return;
    int top = row * kRowHeight;
    // Scrolls the shortest way: a row above the view is aligned with the top, one below it with
    // the bottom.
    if (top < scroll_)
        ScrollTo(top);
    else if (top + kRowHeight > scroll_ + ListHeight())
        ScrollTo(top + kRowHeight - ListHeight());
}

void CPropertyGridCtrl::SetCurSel(CPropertyGridProperty* property)
{
    if (property == selected_)
        return;
    // EndEdit stores the text in selected_, so it has to run before the selection changes;
    // otherwise the text would land in the newly selected property.
    EndEdit(true);
    selected_ = property;
    // For null there is no row, so clearing the selection does not scroll.
    EnsureVisible(property);
    Invalidate();
}

void CPropertyGridCtrl::PaintRow(cairo_t* cr, const CPropertyGridProperty* property, int row) const
{
    RECT rc = GetClientRect();
    int top = row * kRowHeight - scroll_;
    RECT line{0, top, rc.right, top + kRowHeight};
    bool selected = property == selected_;
    // The edit window counts as part of the grid, so the row keeps its active colour while its
    // value is edited.
    bool focused = GetFocus() == m_hWnd || GetFocus() == editor_.m_hWnd;
    if (property->GetKind() == CPropertyGridProperty::Kind::Group) {
        ControlLook::Fill(cr, line, kGroupFace);
        // The odd side of 9 leaves one middle pixel for the strokes of the sign.
        RECT box{kPadding, top + (kRowHeight - 9) / 2, kPadding + 9, top + (kRowHeight - 9) / 2 + 9};
        ControlLook::Frame(cr, box, ControlLook::kGrayText);
        ControlLook::HorizontalLine(cr, box.left + 2, box.right - 2, (box.top + box.bottom) / 2, ControlLook::kText);
        // The horizontal stroke alone reads as a minus; this upright one turns it into a plus for
        // a collapsed group.
        if (!property->IsExpanded())
            ControlLook::Fill(cr, {(box.left + box.right) / 2, box.top + 2, (box.left + box.right) / 2 + 1, box.bottom - 2},
                              ControlLook::kText);
        RECT text{kIndent + kPadding, top, rc.right, top + kRowHeight};
        // For a group the highlight covers just the caption, measured from its text, not the whole
        // row.
        if (selected)
            ControlLook::Fill(cr, {text.left - 2, top + 1, text.left + ControlLook::TextWidth(property->GetName()) + 4,
                                   top + kRowHeight - 1},
                              focused ? ControlLook::kHighlight : kInactiveSelection);
        ControlLook::Text(cr, property->GetName(), text, selected && focused ? ControlLook::kHighlightText : ControlLook::kText,
                          ControlLook::kVCenter | ControlLook::kBold);
        return;
    }
    RECT name{0, top, NameWidth(), top + kRowHeight};
    RECT value{name.right, top, rc.right, top + kRowHeight};
    ControlLook::Fill(cr, {0, top, kIndent, top + kRowHeight}, kGroupFace);
    if (selected)
        ControlLook::Fill(cr, {kIndent, top, name.right, name.bottom}, focused ? ControlLook::kHighlight : kInactiveSelection);
    ControlLook::Text(cr, property->GetName(), {kIndent + kPadding, top, name.right - kPadding, name.bottom},
                      selected && focused ? ControlLook::kHighlightText : ControlLook::kText, ControlLook::kVCenter);
    unsigned flags = ControlLook::kVCenter | (markModified_ && property->IsModified() ? ControlLook::kBold : 0u);
    // Room for the drop button is kept free even when none is drawn, so the text does not shift
    // when the row is selected.
    ControlLook::Text(cr, property->GetValueText(), {value.left + kPadding, top, value.right - kDropWidth, value.bottom},
                      ControlLook::kText, flags);
    if (selected && !property->Options().empty()) {
        RECT drop = DropButtonRect(property);
        ControlLook::Fill(cr, drop, ControlLook::kFace);
        ControlLook::Frame(cr, drop, ControlLook::kBorder);
        ControlLook::DropArrow(cr, drop, ControlLook::kText);
    }
    // The grid lines come after the fills, which would otherwise cover them.
    ControlLook::HorizontalLine(cr, kIndent, rc.right, top + kRowHeight - 1, kGridLine);
    ControlLook::Fill(cr, {name.right - 1, top, name.right, top + kRowHeight}, kGridLine);
}

void CPropertyGridCtrl::PaintDescription(cairo_t* cr) const
{
    RECT rc = GetClientRect();
    RECT area{rc.left, ListHeight(), rc.right, rc.bottom};
    ControlLook::Fill(cr, area, ControlLook::kFace);
    ControlLook::HorizontalLine(cr, area.left, area.right, area.top, kGridBorder);
    // With no selection the strip stays blank.
    if (!selected_)
        return;
    RECT title{area.left + kPadding, area.top + kPadding, area.right - kPadding, area.top + kPadding + 16};
    ControlLook::Text(cr, selected_->GetName(), title, ControlLook::kText, ControlLook::kBold);
    RECT body{title.left, title.bottom + 2, title.right, area.bottom - kPadding};
    ControlLook::Text(cr, selected_->GetDescription(), body, ControlLook::kText, ControlLook::kWordBreak);
}

void CPropertyGridCtrl::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kWindow);
    cairo_save(cr);
    // Rows are drawn whole even if partly or fully out of view, so this clip keeps them out of the
    // description strip. The restore below lifts it before the strip itself is painted.
    cairo_rectangle(cr, 0, 0, rc.right, ListHeight());
    cairo_clip(cr);
    std::vector<CPropertyGridProperty*> rows = Rows();
    for (int row = 0; row < int(rows.size()); ++row)
        PaintRow(cr, rows[size_t(row)], row);
    cairo_restore(cr);
    if (showDescription_)
        PaintDescription(cr);
}

void CPropertyGridCtrl::BeginEdit()
{
    if (!selected_ || !selected_->AllowsEdit() || IsEditing())
        return;
    RECT value = ValueRect(selected_);
    // The edit stops short of the drop button, which stays visible and clickable.
    if (!selected_->Options().empty())
        value.right -= kDropWidth;
    editor_.Create(WS_VISIBLE, value, this, kEditorId);
    editor_.SetWantAllKeys(true);
    editor_.SetWindowText(selected_->GetValueText());
    editor_.SetFocus();
    // Selects the whole text, so typing replaces the old value; the text must be set before this.
    editor_.SetSel(0, -1);
}

void CPropertyGridCtrl::EndEdit(bool keep)
{
    // Destroying the edit while it has the focus can send EN_KILLFOCUS, which leads back here
    // through OnCommand; endingEdit_ stops that second pass.
    if (!IsEditing() || endingEdit_)
        return;
    endingEdit_ = true;
    // The text and the focus have to be read while the edit window still exists.
    std::wstring text = editor_.GetWindowText();
    bool hadFocus = GetFocus() == editor_.m_hWnd;
    editor_.DestroyWindow();
    endingEdit_ = false;
    if (keep && selected_)
        selected_->SetValueText(text);
    // The grid takes the focus back only from its own edit. If the edit ended because the user
    // went to another window, the focus stays there.
    if (hadFocus)
        SetFocus();
    Invalidate();
}

void CPropertyGridCtrl::OpenOptions()
{
    if (!selected_ || selected_->Options().empty())
        return;
    // Stores any typed text first, so the lookup below finds the current value.
    EndEdit(true);
    const std::vector<std::wstring>& options = selected_->Options();
    auto current = std::find(options.begin(), options.end(), selected_->GetValueText());
    // A value that is not among the options opens the list with no entry highlighted.
    int index = current == options.end() ? -1 : int(current - options.begin());
    RECT value = ValueRect(selected_);
    POINT topLeft{value.left, value.top};
    POINT bottomRight{value.right, value.bottom};
    // The popup is placed in screen coordinates, while ValueRect works in the grid's own.
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    // Remembered separately, so the choice goes to the property the list was opened for even if
    // the selection has changed since.
    CPropertyGridProperty* property = selected_;
    HWND self = m_hWnd;
    options_.Open(self, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, options, index,
                  [this, self, property](int chosen) {
                      // The window is checked before any member is used, and a dismissed list (-1)
                      // changes nothing.
                      if (!IsWindow(self) || chosen < 0)
                          return;
                      property->SetValueText(property->Options()[size_t(chosen)]);
                      Invalidate();
                  });
}

void CPropertyGridCtrl::StepOption()
{
    if (!selected_ || selected_->Options().empty())
        return;
    const std::vector<std::wstring>& options = selected_->Options();
    auto current = std::find(options.begin(), options.end(), selected_->GetValueText());
    // Wraps round: of three options, index 2 is followed by 0. A value not in the list also goes
    // to 0.
    size_t next = current == options.end() ? 0 : (size_t(current - options.begin()) + 1) % options.size();
    selected_->SetValueText(options[next]);
    Invalidate();
}

void CPropertyGridCtrl::OnLButtonDown(POINT client)
{
    // Taking the focus from an open edit makes it report EN_KILLFOCUS, which stores its text
    // before the click is handled.
    SetFocus();
    CPropertyGridProperty* property = RowAt(client);
    if (!property)
        return;
    // Must be read before SetCurSel. The first click on a value just selects the row, and a
    // further one starts the edit.
    bool wasSelected = property == selected_;
    SetCurSel(property);
    if (property->GetKind() == CPropertyGridProperty::Kind::Group) {
        // A click on the caption only selects the group; the left margin with the plus or minus
        // sign toggles it.
        if (client.x < kIndent) {
            property->Expand(!property->IsExpanded());
            UpdateScrollBar();
            Invalidate();
        }
        return;
    }
    // Tested before the value, whose rectangle includes the button. It works on the first click,
    // as SetCurSel has already set the property OpenOptions uses.
    if (Contains(DropButtonRect(property), client)) {
        OpenOptions();
        return;
    }
    if (wasSelected && Contains(ValueRect(property), client))
        BeginEdit();
}

void CPropertyGridCtrl::OnLButtonDblClk(POINT client)
{
    CPropertyGridProperty* property = RowAt(client);
    if (!property)
        return;
    if (property->GetKind() == CPropertyGridProperty::Kind::Group) {
        // Unlike a single click, a double click toggles the group anywhere on its row.
        property->Expand(!property->IsExpanded());
        UpdateScrollBar();
        Invalidate();
        return;
    }
    // StepOption acts on selected_, which the first press of the double click has set. Values that
    // can be typed are not stepped.
    if (!property->AllowsEdit())
        StepOption();
}

void CPropertyGridCtrl::OnKeyDown(int vk)
{
    std::vector<CPropertyGridProperty*> rows = Rows();
    if (rows.empty())
        return;
    // Without a visible selected row the keys count from row 0.
    int row = std::max(0, RowIndex(selected_));
    switch (vk) {
    case VK_UP:
        SetCurSel(rows[size_t(std::max(0, row - 1))]);
        break;
    case VK_DOWN:
        SetCurSel(rows[size_t(std::min(int(rows.size()) - 1, row + 1))]);
        break;
    case VK_RETURN:
        // Enter opens the edit where typing is allowed and otherwise moves to the next option.
        if (selected_ && selected_->AllowsEdit())
            BeginEdit();
        else
            StepOption();
        break;
    case VK_F4:
        OpenOptions();
        break;
    default:
        break;
    }
}

void CPropertyGridCtrl::OnVScroll(int code)
{
    SCROLLINFO info;
    // The thumb position is read from here because WM_VSCROLL itself carries just 16 bits of it.
    info.fMask = SIF_ALL;
    GetScrollInfo(m_hWnd, SB_VERT, &info);
    switch (code) {
    case SB_LINEUP:
        // These offsets may run past either end; ScrollTo limits them.
        ScrollTo(scroll_ - kRowHeight);
        break;
    case SB_LINEDOWN:
        ScrollTo(scroll_ + kRowHeight);
        break;
    case SB_PAGEUP:
        ScrollTo(scroll_ - ListHeight());
        break;
    case SB_PAGEDOWN:
        ScrollTo(scroll_ + ListHeight());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(info.nTrackPos);
        break;
    default:
        break;
    }
}

void CPropertyGridCtrl::OnMouseWheel(int delta)
{
    // Turning the wheel away from the user gives a positive delta, so one notch of 120 lowers the
    // offset by three rows.
    ScrollTo(scroll_ - delta / WHEEL_DELTA * kWheelRows * kRowHeight);
}

void CPropertyGridCtrl::OnSize()
{
    // The edit was sized for the old width, so it is ended, keeping its text, before the new
    // layout is used.
    EndEdit(true);
    UpdateScrollBar();
    Invalidate();
}

// The in-place edit reports Enter and Esc as keys and its focus loss.
LRESULT CPropertyGridCtrl::OnCommand(WPARAM wParam)
{
    // Leaving the edit by a click elsewhere or a change of window keeps the text, as Enter does.
    if (LOWORD(wParam) == unsigned(kEditorId) && HIWORD(wParam) == EN_KILLFOCUS)
        EndEdit(true);
    return 0;
}

// Enter and Esc typed into the in-place edit end the edit.
bool CPropertyGridCtrl::PreTranslateMessage(MSG* msg)
{
    // Keys meant for other windows, or pressed while no edit is open, pass through untouched.
    if (msg->message != WM_KEYDOWN || !IsEditing() || msg->hwnd != editor_.m_hWnd)
        return false;
    if (msg->wParam == WPARAM(VK_RETURN) || msg->wParam == WPARAM(VK_ESCAPE)) {
        // Enter keeps the text and Esc drops it. Returning true ends the key's processing here, so
        // it does not reach the edit window.
        EndEdit(msg->wParam == WPARAM(VK_RETURN));
        return true;
    }
    return false;
}

LRESULT CPropertyGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(int(LOWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    case WM_DESTROY:
        // An open list is dismissed before the grid goes away; its callback gets -1 and leaves the
        // property as it was.
        options_.Close();
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

}
