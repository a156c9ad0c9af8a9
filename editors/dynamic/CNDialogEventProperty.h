#pragma once
// Edits the title and the property values of a page's or element's event
// reference. The dialog works on a copy; on OK, after the user confirms a
// change, the reference takes the copy's title and values.
#include <memory>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "model/EventPropertyRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;

class CNDialogEventProperty : public CUIDialogShadow {
public:
    static constexpr os::UINT kTitleId = 1651;
    static constexpr os::UINT kGridId = 1652;
    static constexpr int kBodyWidth = 600;
    static constexpr int kBodyHeight = 400;

    explicit CNDialogEventProperty(EventPropertyRecord& reference);
    ~CNDialogEventProperty() override;

    CUIEdit* TitleEdit() const { return title_.get(); }
    CGridViewWnd& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row);
    void AddValue();
    void EditValue(CGridViewWnd::TR& row);
    void DeleteValue(CGridViewWnd::TR& row);
    void AddRow(NamedValue& value);
    static std::vector<std::wstring> CellTexts(const NamedValue& value);
    std::vector<const NamedValue*> Siblings() const;
    bool IsUnchanged(const std::wstring& title) const;

    EventPropertyRecord& reference_;
    // The copy's values; rows point at them.
    std::vector<std::unique_ptr<NamedValue>> values_;
    std::unique_ptr<CUIEdit> title_;
    CGridViewWnd grid_;
    CGridItemMenu menu_;
};
