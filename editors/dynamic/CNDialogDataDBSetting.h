#pragma once
// The project's data sources beside the columns of the chosen one. With a
// binding the user ties it to a source and its columns, adds conditions,
// order and paging, and OK stores the choice with fresh sample rows; in
// browse mode the list is only managed (new, edit, delete, back-end
// display, identifier) and "关闭" ends it.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "dynamic/ProjectDatabase.h"
#include "model/CDataSourceBinding.h"
#include "store/CDataFieldInfo.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

struct CDataTableInfo;
struct MListItem;
class CMultirowList;
class CUIImageTextButton;
class CUIText;

class CNDialogDataDBSetting : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kSourceLabelId = 1250;
    static constexpr os::UINT kSourceListId = 1251;
    static constexpr os::UINT kFieldLabelId = 1252;
    static constexpr os::UINT kFieldGridId = 1253;
    static constexpr os::UINT kNewButtonId = 1254;
    // Posted once the dialog shows, when the project's database could not be reached.
    static constexpr os::UINT kNoDatabaseNotice = 0x150B;
    static constexpr int kBodyWidth = 700;
    static constexpr int kBodyHeight = 520;

    // target: the binding OK stores into; null for browse mode.
    explicit CNDialogDataDBSetting(CDataSourceBinding* target);
    ~CNDialogDataDBSetting() override;

    void SetBrowseOnly(int browseOnly) { browseOnly_ = browseOnly; }

    CMultirowList& GetSourceList() const { return *list_; }
    CGridViewWnd& GetGrid() { return grid_; }
    const CDataSourceBinding& GetWorkingCopy() const { return working_; }
    CDataSourceBinding& GetWorkingCopy() { return working_; }
    // The source list's item of that data source, or null.
    MListItem* FindItem(const std::wstring& name) const;
    // As a click on the item does.
    void ShowSourceFields(MListItem* item);

    // The popup's commands on the item under the last right click.

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    void CreateControls();
    void CreateGrid();
    void FillSourceList();
    void AddSourceItem(const CDataTableInfo& source, bool bound);
    void FillSourceItem(MListItem& item, const CDataTableInfo& source, bool bound);
    // The data source an item stands for, looked up anew: an edit or a
    // delete may have changed the project's map since the item was made.
    CDataTableInfo* SourceOf(const MListItem* item) const;
    void AddFieldRow(const std::wstring& name, int type, int length, const std::wstring& alias, bool sameSource);
    bool IsBindingUnchanged(const std::wstring& preview) const;
    void OnSourceSelected(MListItem* item);
    void OnSourceContextMenu(MListItem* item, os::POINT screen);
    void OnNewSource();
    void EditSource();
    void DeleteSource();
    void ShowSourceIdentifier();
    // The query dialogs work on the working copy: nothing
    // reaches the target before OK here.
    void OpenWhereDialog();
    void OpenOrderDialog();
    void OpenAdvancedDialog();
    void OpenAdminShowFields();
    // Connects again when sql_ holds no live connection (a wait given up, a
    // statement that lost its answer, a connection that failed); false when
    // the user gives this wait up too.
    bool EnsureConnection();
    // Says plainly that no database answers; a picker, which has nothing
    // to bind without it, closes after.
    void TellNoDatabase();

    CDataSourceBinding* target_;
    CDataSourceBinding working_;
    std::wstring openingSql_;
    std::set<std::wstring> openingFields_;
    std::map<std::wstring, CDataFieldInfo> shownFields_;
    SqlHandle sql_;
    // Why the database did not answer when the dialog opened; empty when it did.
    std::wstring connectionError_;
    int browseOnly_ = 0;
    MListItem* menuItem_ = nullptr;
    // The item whose fields the grid shows, or null.
    MListItem* shownItem_ = nullptr;
    std::unique_ptr<CMultirowList> list_;
    CGridViewWnd grid_;
    std::unique_ptr<CUIText> sourceLabel_;
    std::unique_ptr<CUIText> fieldLabel_;
    std::unique_ptr<CUIImageTextButton> newButton_;
};
