#pragma once
// The project's server events: filtered by source and request method in a
// grid, the details of the clicked one, and a popup to add, edit, delete,
// show the identifier of and import events, and to open the maker's page of
// an imported one. In selection mode (the names referenced by the current
// element or page given) the user also selects LOAD events for it; each
// choice is told to the panes at once (hub ids 22 and 23 with the event).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CDetailColumn.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

struct ServerEventRecord;
class CUIEdit;
class CUILine;

class CNDialogEventList : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kSourceId = 1641;
    static constexpr os::UINT kTypeId = 1642;
    static constexpr os::UINT kLineId = 1643;
    static constexpr os::UINT kGridId = 1644;
    static constexpr os::UINT kDetailId = 1645;
    static constexpr int kBodyWidth = 920;
    static constexpr int kBodyHeight = 500;
    // Source filter values beyond the event groups.
    static constexpr int kAllSources = 0;
    static constexpr int kSelectedSource = 4;
    static constexpr int kAllTypes = -1;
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
        kIdentifier = 33124,
    };

    // referencedNames: the names of the events the element or page
    // references (selection mode), or null for the plain list.
    explicit CNDialogEventList(const std::vector<std::wstring>* referencedNames);
    ~CNDialogEventList() override;

    // Rows of the events passing both filters, in name order.
    void FillList(int source, int type);
    // The details of the event, or the bare headings for none.
    void ShowDetails(const ServerEventRecord* event);
    // The popup as a right-click on the row (or none) opens it.
    void OpenMenu(CGridViewWnd::TR* row, os::POINT screen);
    // Reads an event package and merges it into the project (the import
    // command after the file was chosen).
    void ImportPackage(const std::wstring& path);

    bool IsSelectionMode() const { return selectionMode_; }
    const std::set<std::wstring>& SelectedNames() const { return selected_; }
    CUIEdit* SourceEdit() const { return source_.get(); }
    CUIEdit* TypeEdit() const { return type_.get(); }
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
    void CreateFilters();
    void CreateGrid();
    void CreateDetails();
    int CurrentSource() const;
    int CurrentType() const;
    ServerEventRecord* RowEvent() const;
    std::vector<std::wstring> RowTexts(const ServerEventRecord& event) const;
    void AddEvent();
    void EditEvent(ServerEventRecord& event);
    void SelectEvent(ServerEventRecord& event);
    void DeselectEvent(ServerEventRecord& event);
    void DeleteEvent(ServerEventRecord& event);
    void OpenDetailsPage(const ServerEventRecord& event);
    void OnImportPackage();
    void Refill();

    bool selectionMode_;
    std::set<std::wstring> selected_;
    std::unique_ptr<CUIEdit> source_;
    std::unique_ptr<CUIEdit> type_;
    std::unique_ptr<CUILine> line_;
    CGridViewWnd grid_;
    CDetailColumn details_;
    CGridViewWnd::TR* row_ = nullptr;
};
