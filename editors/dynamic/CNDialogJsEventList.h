#pragma once
// The project's JavaScript event library: the events of a source in a grid,
// the details of the clicked one, and a popup to add, edit, delete, export
// and import events and open the maker's page of an imported event. In selection mode (a page's
// references given) the user also marks which events the page uses; each
// change is told to the panes at once (hub ids 24 and 25 with the record).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CDetailColumn.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

struct ScriptEventRecord;
class CUIEdit;
class CUILine;

class CNDialogJsEventList : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kSourceId = 1631;
    static constexpr os::UINT kLineId = 1632;
    static constexpr os::UINT kGridId = 1633;
    static constexpr os::UINT kDetailId = 1634;
    static constexpr int kBodyWidth = 820;
    static constexpr int kBodyHeight = 500;
    // Sources of the source field.
    static constexpr int kAllSources = 0;
    static constexpr int kSelectedSource = 4;
    // The event list popup's commands.
    enum Command : int {
        kNew = 33116,
        kImport = 33117,
        kSelect = 33118,
        kDeselect = 33119,
        kEdit = 33120,
        kDelete = 33121,
        kExport = 33122,
        kDetails = 33123,
    };

    // referencedIds: the ids of the page's event references (selection
    // mode), or null for the plain library.
    explicit CNDialogJsEventList(const std::vector<std::wstring>* referencedIds);
    ~CNDialogJsEventList() override;

    // Rows of the events of that source: 0 all, 4 the selected ones, any
    // other code the events of that origin.
    void FillList(int source);
    // The details of the event, or empty labels for none.
    void ShowDetails(const ScriptEventRecord* event);
    // What a popup command does on the remembered row (or none).
    // The popup as a right-click on the row (or none) opens it.
    void OpenMenu(CGridViewWnd::TR* row, os::POINT screen);

    bool IsSelectionMode() const { return selectionMode_; }
    const std::set<std::wstring>& SelectedIds() const { return selected_; }
    CUIEdit* SourceEdit() const { return source_.get(); }
    CGridViewWnd& Grid() { return grid_; }
    const std::wstring& DetailText(int index) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;
    void OnMenuClosed() override;

private:
    void CreateSource();
    void CreateGrid();
    void CreateDetails();
    int CurrentSource();
    ScriptEventRecord* RowEvent() const;
    void AddEvent();
    void EditEvent(ScriptEventRecord& event);
    void SelectEvent(ScriptEventRecord& event);
    void DeselectEvent(ScriptEventRecord& event);
    void DeleteEvent(ScriptEventRecord& event);
    void OpenDetailsPage(const ScriptEventRecord& event);
    // The event as "<id>.exjqel" in the project's Export folder, after a
    // question; a chosen package into the site and the library.
    void ExportPackage(const ScriptEventRecord& event);
    void ImportPackage();
    void Refill();

    bool selectionMode_;
    std::set<std::wstring> selected_;
    std::unique_ptr<CUIEdit> source_;
    std::unique_ptr<CUILine> line_;
    CGridViewWnd grid_;
    CDetailColumn details_;
    CGridViewWnd::TR* row_ = nullptr;
};
