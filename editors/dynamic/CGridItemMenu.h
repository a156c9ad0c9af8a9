#pragma once
// The add/edit/delete popup of a dialog grid. A right-click remembers the
// row under the pointer (or none) and opens the popup with the grid's hot
// tracking off, so the row stays highlighted; "添加(A)" is always enabled,
// "编辑(E)" and "删除(D)" only with a row. The owner window passes the
// popup's messages (IsMenuMessage) to AnswerMenuMessage.
#include <functional>

#include "canvas/draw/CGridViewWnd.h"
#include "uikit/docking/CUIMenuOwner.h"

class CGridItemMenu : public CUIMenuOwner {
public:
    enum Command : int { kAdd = 1, kEdit = 2, kDelete = 3 };
    using Runner = std::function<void(Command command, CGridViewWnd::TR* row)>;

    // The owner receives the popup's messages; run carries out a command.
    void Attach(CGridViewWnd& grid, os::CWnd& owner, Runner run);
    // The row the last right-click found, or null.
    CGridViewWnd::TR* Row() const { return row_; }

protected:
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;
    void OnMenuClosed() override;

private:
    void Open(CGridViewWnd::TR* row, os::POINT screen);

    CGridViewWnd* grid_ = nullptr;
    os::CWnd* owner_ = nullptr;
    Runner run_;
    CGridViewWnd::TR* row_ = nullptr;
};
