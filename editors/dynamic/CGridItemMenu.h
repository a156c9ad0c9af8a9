#pragma once
// The add/edit/delete popup of a dialog grid. A right-click remembers the
// row under the pointer (or none) and opens the popup with the grid's hot
// tracking off, so the row stays highlighted; "添加(A)" is always enabled,
// "编辑(E)" and "删除(D)" only with a row. The owner window passes its user
// messages to Handle, which answers the popup and runs the chosen command.
#include <functional>

#include "canvas/draw/CGridViewWnd.h"

class CGridItemMenu {
public:
    enum Command : int { kAdd = 1, kEdit = 2, kDelete = 3 };
    using Runner = std::function<void(Command command, CGridViewWnd::TR* row)>;

    // The owner receives the popup's messages; run carries out a command.
    void Attach(CGridViewWnd& grid, os::CWnd& owner, Runner run);
    // True when the message was the popup's; result is then the answer.
    bool Handle(os::UINT message, os::WPARAM wParam, os::LPARAM lParam, os::LRESULT& result);
    // The row the last right-click found, or null.
    CGridViewWnd::TR* Row() const { return row_; }

private:
    void Open(CGridViewWnd::TR* row, os::POINT screen);

    CGridViewWnd* grid_ = nullptr;
    os::CWnd* owner_ = nullptr;
    Runner run_;
    CGridViewWnd::TR* row_ = nullptr;
};
