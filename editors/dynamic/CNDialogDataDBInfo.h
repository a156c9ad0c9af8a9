#pragma once
// The first sample row of a single-record binding, name beside value. "刷新
//数据(R)" queries the database again; OK stores the fresh rows into the
// binding only when they differ from what it opened with.
#include <memory>
#include <set>
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "model/CDataSourceBinding.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIImageTextButton;

class CNDialogDataDBInfo : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 1564;
    static constexpr os::UINT kRefreshId = 1565;
    static constexpr int kBodyWidth = 700;
    static constexpr int kBodyHeight = 450;

    explicit CNDialogDataDBInfo(CDataSourceBinding* binding);
    ~CNDialogDataDBInfo() override;

    CGridViewWnd& GetGrid() { return grid_; }
    CUIImageTextButton* GetRefreshButton() const { return refresh_.get(); }
    void RefreshData();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    // The grid anew from the working copy; the names and values shown,
    // joined, or "" when there is no sample row.
    std::wstring FillRows();

    CDataSourceBinding* binding_;
    CDataSourceBinding working_;
    std::set<std::wstring> pageEvents_;
    std::wstring openingSignature_;
    std::wstring signature_;
    CGridViewWnd grid_;
    std::unique_ptr<CUIImageTextButton> refresh_;
};
