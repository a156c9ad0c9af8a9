#pragma once
// "模板数据": test data as name/value rows, standing in for a data row while
// designing. For a template instance the rows are the element's data values
// and OK shows them in the instance at once; for a page they are the page's
// own map, kept for the session (the page file does not store it).
#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "uikit/base/CUIDialogShadow.h"

#include <map>
#include <string>

class CElemeBaseAttrModel;
class CPageView;

class CNDialogTempleteSetData : public CUIDialogShadow {
public:
    using DataMap = std::map<std::wstring, std::wstring>;
    static constexpr os::UINT kGridId = 15640;
    static constexpr int kBodyWidth = 700;
    static constexpr int kBodyHeight = 350;

    // Element mode: the element's data values.
    CNDialogTempleteSetData(CPageView* view, CElemeBaseAttrModel* element);
    // Page mode: the page's map, written back on a confirmed OK.
    CNDialogTempleteSetData(CPageView* view, DataMap& pageMap);
    ~CNDialogTempleteSetData() override;

    CGridViewWnd& GetGrid() { return grid_; }
    const DataMap& GetWorkingMap() const { return working_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void FillGrid();
    void AddEntry();
    void AddEntryRow(const std::wstring& name, const std::wstring& value);
    void EditEntry(CGridViewWnd::TR& row);
    void DeleteEntry(CGridViewWnd::TR& row);
    void Store();

    CGridViewWnd grid_;
    CGridItemMenu menu_;
    DataMap working_;
    // The pairs as the dialog opened, to tell whether OK changes anything.
    DataMap opening_;
    CElemeBaseAttrModel* element_ = nullptr;
    DataMap* pageMap_ = nullptr;
    CPageView* view_;
};
