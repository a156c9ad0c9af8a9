#pragma once
// "页面全局字段": the page's global fields, ticked among the column names of
// its record bindings (list bindings offer none). OK stores the ticked names
// in row order (result 1) after asking; an unchanged choice closes as
// Cancel.
#include "canvas/draw/CGridViewWnd.h"
#include "uikit/base/CUIDialogShadow.h"

#include <string>
#include <vector>

struct CPageData;

class CNDialogGlobalFields : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 1564;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 500;

    explicit CNDialogGlobalFields(CPageData* page);
    ~CNDialogGlobalFields() override;

    CGridViewWnd& GetGrid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillGrid();
    std::vector<std::wstring> TickedNames();

    CPageData* page_;
    CGridViewWnd grid_;
    std::vector<std::wstring> initialNames_;
};
