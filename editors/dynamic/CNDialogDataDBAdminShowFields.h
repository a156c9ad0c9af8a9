#pragma once
// Which columns of a data source the generated back end lists, and in what
// order: ticks in the grid, the move-up/move-down popup and a typed
// position. OK stores the ticked names in grid order.
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "dynamic/AdminShowItems.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

struct CDataTableInfo;

class CNDialogDataDBAdminShowFields : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kGridId = 1564;
    static constexpr int kBodyWidth = 500;
    static constexpr int kBodyHeight = 400;

    // name: the data source's name in the current project.
    explicit CNDialogDataDBAdminShowFields(const std::wstring& name);
    ~CNDialogDataDBAdminShowFields() override;

    CGridViewWnd& GetGrid() { return grid_; }
    const AdminShowItems& GetItems() const { return items_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;
    void OnMenuClosed() override;

private:
    void CreateGrid();
    void LoadItems();
    void FillGrid();
    void OpenMenu(CGridViewWnd::TR* row, os::POINT screen);
    // The sorted index of the item under the popup; the count when none.
    std::size_t MenuIndex() const;
    // The ticks belong to the rows until OK: kept in the items across a refill.
    void KeepTicks();
    void MoveItem(bool up);
    void SetOrderValue();

    std::wstring name_;
    CDataTableInfo* table_ = nullptr;
    CGridViewWnd grid_;
    AdminShowItems items_;
    // The item under the popup; null over no row.
    AdminShowItem* menuItem_ = nullptr;
};
