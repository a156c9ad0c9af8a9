#pragma once
// Every sample row of a list binding as a table, one column per chosen
// field. "刷新数据(R)" queries the database again for a look; nothing is
// stored.
#include <memory>

#include "canvas/draw/CGridViewWnd.h"
#include "model/CDataSourceBinding.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIImageTextButton;
class IBindingOwner;

class CNDialogDataDBList : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 1564;
    static constexpr os::UINT kRefreshId = 1565;
    static constexpr int kBodyWidth = 800;
    static constexpr int kBodyHeight = 400;

    explicit CNDialogDataDBList(IBindingOwner& owner);
    ~CNDialogDataDBList() override;

    CGridViewWnd& GetGrid() { return grid_; }
    CUIImageTextButton* GetRefreshButton() const { return refresh_.get(); }
    void RefreshData();

protected:
    bool OnInitDialog() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void FillRows();

    IBindingOwner& owner_;
    CDataSourceBinding working_;
    CGridViewWnd grid_;
    std::unique_ptr<CUIImageTextButton> refresh_;
};
