#pragma once
// Gathers a new data source or the changes to one, asks, and has
// generate/DataSourceActions do it on the database, the project and the log.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "dynamic/ProjectDatabase.h"
#include "generate/DataSourceActions.h"
#include "store/CDataTableInfo.h"
#include "storelink/DBChangeField.h"
#include "uikit/base/CUIDialogShadow.h"

class CProjectModel;
class CUIEdit;

class CNDialogDataDBNew : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr os::UINT kAliasId = 1561;
    static constexpr os::UINT kListId = 1562;
    static constexpr os::UINT kScriptId = 1563;
    static constexpr os::UINT kGridId = 1564;
    static constexpr int kBodyWidth = 550;
    static constexpr int kBodyHeight = 500;

    // key: the data source's name, empty for a new one; stored: its record
    // in the project's table map (not owned), null for a new one.
    CNDialogDataDBNew(const std::wstring& key, CDataTableInfo* stored);
    ~CNDialogDataDBNew() override;

    // After result 1: the stored name.
    const std::wstring& GetName() const { return name_; }

    CUIEdit* GetEdit(os::UINT id) const;
    CGridViewWnd& GetGrid() { return grid_; }
    const std::vector<DBChangeField>& GetChanges() const { return changes_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateControls();
    void ShowStored();
    void AddFieldRow(const CDataFieldInfo& field);
    static std::vector<std::wstring> CellTexts(const CDataFieldInfo& field);
    void RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row);
    void AddField();
    void EditField(CGridViewWnd::TR& row);
    void DeleteField(CGridViewWnd::TR& row);

    DataSourceForm ReadForm() const;
    // The edited columns in name order, the order they are stored in.
    void CollectFields(std::vector<CDataFieldInfo>& columns) const;
    bool IsUnchanged(const DataSourceForm& form) const;
    bool Refuse(const std::wstring& text, os::UINT focusId);
    void SaveNew(CProjectModel& project, const DataSourceForm& form);
    void SaveExisting(CProjectModel& project, const DataSourceForm& form);
    // Connecting given up by the user: told, and no action runs.
    bool IsCancelled(const SqlHandle& database);
    // Ends the dialog when the action stands in the project (done, or its
    // end unknown), telling its message; tells it and stays otherwise.
    void Finish(const DataSourceResult& result, const std::wstring& name);

    std::wstring key_;
    CDataTableInfo* stored_;
    bool editing_;
    std::unique_ptr<CUIEdit> nameEdit_;
    std::unique_ptr<CUIEdit> aliasEdit_;
    std::unique_ptr<CUIEdit> listEdit_;
    std::unique_ptr<CUIEdit> scriptEdit_;
    CGridViewWnd grid_;
    CGridItemMenu menu_;
    std::map<std::wstring, CDataFieldInfo> fields_;
    std::vector<DBChangeField> changes_;
    std::wstring name_;
};
