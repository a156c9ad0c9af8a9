#pragma once
// "元素属性": the element's extra HTML attributes as a two-column grid,
// rows added, edited and deleted through the grid's popup menu. OK replaces
// the element's map as one undo step when the rows' map differs from it
// (result 1), else closes with 2.
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "uikit/base/CUIDialogShadow.h"

#include <map>
#include <string>
#include <vector>

class CElemeBaseAttrModel;

class CNDialogEelemAttr : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 56984;
    static constexpr int kBodyWidth = 450;
    static constexpr int kBodyHeight = 300;
    static constexpr int kAttributeMapKind = 12;

    explicit CNDialogEelemAttr(CElemeBaseAttrModel* element);
    ~CNDialogEelemAttr() override;

    // The names the add dialog offers for an element of that kind.
    static std::vector<std::wstring> CollectNameSuggestions(int kind);
    // The rows as a map, the first of two rows of one name winning.
    std::map<std::wstring, std::wstring> RowsMap();

    CGridViewWnd& GetGrid() { return grid_; }
    CGridItemMenu& GetMenu() { return menu_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void FillGrid();
    void AddRow();
    void EditRow(CGridViewWnd::TR& row);
    void DeleteRow(CGridViewWnd::TR& row);
    void AppendRow(const std::wstring& name, const std::wstring& value);

    CElemeBaseAttrModel* element_;
    CGridViewWnd grid_;
    CGridItemMenu menu_;
};
