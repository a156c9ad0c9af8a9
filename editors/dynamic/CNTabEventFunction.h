#pragma once
// The "函数" page of the server-event dialog: the class name, the main
// function and the grid of the function's request parameters, edited
// through the grid's add/edit/delete popup. The page owns copies of the
// parameters; the event is changed only by the dialog's OK.
#include <memory>
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CUControls.h"

class CUIEdit;

class CNTabEventFunction : public CUControls {
public:
    static constexpr os::UINT kClassId = 1621;
    static constexpr os::UINT kFunctionId = 1622;
    static constexpr os::UINT kGridId = 1623;

    CNTabEventFunction();
    ~CNTabEventFunction() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void Load(const ServerEventRecord& event);
    const std::vector<std::unique_ptr<EventParamRecord>>& GetParams() const { return params_; }
    std::wstring GetClassName() const;
    std::wstring GetMainFunction() const;
    // Whether the names can be saved; shows why not. A system function
    // ("sys_") must exist with these parameter types, and empties the class.
    bool Validate();

    CUIEdit* ClassEdit() const { return class_.get(); }
    CUIEdit* FunctionEdit() const { return function_.get(); }
    CGridViewWnd& Grid() { return grid_; }

    void Draw(gfx::Graphics* g) override;

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    bool Refuse(const std::wstring& text, CUIEdit* edit);
    bool ValidateSystemFunction(const std::wstring& function);
    void RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row);
    void AddParam();
    void EditParam(CGridViewWnd::TR& row);
    void DeleteParam(CGridViewWnd::TR& row);
    void AddRow(EventParamRecord& param);
    static std::vector<std::wstring> CellTexts(const EventParamRecord& param);

    std::unique_ptr<CUIEdit> class_;
    std::unique_ptr<CUIEdit> function_;
    CGridViewWnd grid_;
    CGridItemMenu menu_;
    std::vector<std::unique_ptr<EventParamRecord>> params_;
    os::RECT listLabel_{};
};
