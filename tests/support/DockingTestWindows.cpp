/*
 * Stands in for the designer's main window in docking tests: three berths report their wishes
 * through callbacks, and the window answers by placing them, counting the calls and showing a bar
 * during a drag. Layout() is the centre: a berth's layout callback and RelayoutMain() both end
 * there, and it asks each berth for its size before moving it.
 */
#include "support/DockingTestWindows.h"

#include "platform/os/WindowApi.h"

namespace tavrotest {

TestPane::TestPane(const std::wstring& name, int preferredWidth, int defaultHeight)
    : preferredWidth_(preferredWidth), defaultHeight_(defaultHeight)
{
    SetText(name, 0, L"", kNoColor, 13);
    LoadLayout(name);
}

TestMainWindow::TestMainWindow() : NoticeParent({0, 0, kWidth, kHeight}, os::RGB(250, 250, 250))
{
    SetUp(left, CUIBerth::kLeft, kLeftId);
    SetUp(right, CUIBerth::kRight, kRightId);
    SetUp(bottom, CUIBerth::kBottom, kBottomId);
    Layout();
    // The tests count from zero, whatever the first placement above has added.
    layoutCalls = 0;
}

TestMainWindow::~TestMainWindow()
{
    // The bar's window is destroyed before the members go, in case a test ends in the middle of a
    // drag.
    if (feedback_)
        feedback_->DestroyWindow();
}

void TestMainWindow::SetUp(CUIBerth& berth, int type, int id)
{
    berth.SetType(type);
    berth.Create(this, {0, 0, 10, 10}, os::UINT(id));
    berth.SetLayoutCallback([this](int) {
        ++layoutCalls;
        Layout();
    });
    berth.SetDragCallback([this](int begin, int type, CUIBerthDragBar* record) { OnDrag(begin, type, record); });
    berth.SetExpandCallback([this](CUIBerth*) { ++expandCalls; });
    berth.SetSizeLimitCallback([this](int type, os::SIZE* limit) { LimitSize(type, limit); });
}

// The first Layout() has no real sizes to read, since SetUp() created the berths as 10 x 10 boxes,
// so it takes the default ones.
int TestMainWindow::BerthExtent(const CUIBerth& berth, bool height) const
{
    if (!placed_)
        return berth.GetDefaultSize();
    os::SIZE size;
    berth.GetBerthSize(&size);
    return height ? size.cy : size.cx;
}

void TestMainWindow::Layout()
{
    const int bottomHeight = BerthExtent(bottom, true);
    const int leftWidth = BerthExtent(left, false);
    const int rightWidth = BerthExtent(right, false);
    const int top = kHeight - bottomHeight;
    left.MoveWindow({leftMargin, 0, leftMargin + leftWidth, top}, true);
    right.MoveWindow({kWidth - rightWidth, 0, kWidth, top}, true);
    bottom.MoveWindow({0, top, kWidth, kHeight}, true);
    placed_ = true;
}

void TestMainWindow::RelayoutMain()
{
    Layout();
    left.NotifyPanes();
}

void TestMainWindow::HandToolChoice(int tool, os::HWND sender)
{
    if (toolChoice)
        toolChoice(tool, sender);
}

void TestMainWindow::OnDrag(int begin, int type, CUIBerthDragBar* record)
{
    // Begin and end both drop the old bar first, so two begins in a row leave one bar.
    if (feedback_) {
        feedback_->DestroyWindow();
        feedback_.reset();
    }
    if (!begin)
        return;
    const CUIBerth& berth = type == CUIBerth::kLeft ? left : type == CUIBerth::kRight ? right : bottom;
    const os::RECT rect = berth.GetWindowRect();
    os::RECT bar = type == CUIBerth::kLeft    ? os::RECT{rect.right - 5, rect.top, rect.right, rect.bottom}
                   : type == CUIBerth::kRight ? os::RECT{rect.left, rect.top, rect.left + 5, rect.bottom}
                                              : os::RECT{rect.left, rect.top, rect.right, rect.top + 5};
    feedback_ = std::make_unique<CUIMoveSplit>(this);
    feedback_->Create();
    feedback_->MoveWindow(bar, true);
    feedback_->ShowWindow(os::SW_SHOWNOACTIVATE);
    *record = {feedback_.get(), bar.left, bar.top, bar.Width(), bar.Height()};
}

void TestMainWindow::LimitSize(int type, os::SIZE* limit) const
{
    // Side berths leave 400 pixels between them: with the right one 230 wide, the left may grow to
    // 1200 - 230 - 400 = 570.
    const int leftWidth = left.GetWindowRect().Width();
    const int rightWidth = right.GetWindowRect().Width();
    if (type == CUIBerth::kLeft)
        limit->cx = kWidth - rightWidth - 400;
    else if (type == CUIBerth::kRight)
        limit->cx = kWidth - leftWidth - 400;
    else
        limit->cy = kHeight - 355;
}

}
