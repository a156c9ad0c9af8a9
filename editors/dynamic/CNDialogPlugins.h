#pragma once
// The template components of the per-user store: imported from packages,
// listed with their state in the current project, loaded into the project
// (template page, resource folders, template code, data sources, server
// events and bindings) and unloaded from it, or deleted from the store.
#include <memory>
#include <string>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CDetailColumn.h"
#include "platform/gfx/Bitmap.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

struct PluginEntry;
class CUIEdit;
class CUIImageTextButton;
class CUILine;

class CNDialogPlugins : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kTypeId = 1651;
    static constexpr os::UINT kLineId = 1652;
    static constexpr os::UINT kGridId = 1653;
    static constexpr os::UINT kDetailId = 1654;
    static constexpr os::UINT kImportId = 1655;
    static constexpr int kBodyWidth = 900;
    static constexpr int kBodyHeight = 500;
    // Type filter values.
    static constexpr int kAllComponents = 0;
    static constexpr int kLoadedComponents = 1;
    static constexpr int kUnloadedComponents = 2;
    enum Command : int {
        kLoad = 33125,
        kUnload = 33126,
        kDelete = 33127,
        kDetails = 33128,
    };

    CNDialogPlugins();
    ~CNDialogPlugins() override;

    void FillList(int type);
    // The details and the preview of the entry, or empty ones for none.
    void ShowDetails(const PluginEntry* entry);
    void OpenMenu(CGridViewWnd::TR* row, os::POINT screen);
    // Imports the package at the path into the store (the import button
    // after the file was chosen).
    void ImportPackage(const std::wstring& path);

    CUIEdit* TypeEdit() const { return type_.get(); }
    CUIImageTextButton* ImportButton() const { return import_.get(); }
    CGridViewWnd& Grid() { return grid_; }
    const std::wstring& DetailText(int index) const;
    bool HasPreview() const { return preview_ != nullptr; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawContent(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;
    void OnMenuClosed() override;

private:
    void CreateControls();
    void CreateDetails();
    int CurrentType() const;
    PluginEntry* RowEntry() const;
    bool IsLoaded(const PluginEntry& entry) const;
    void AddEntryRow(PluginEntry& entry);
    void OnImportPackage();
    void OnLoadPlugin(CGridViewWnd::TR& row, PluginEntry& entry);
    void OnUnloadPlugin(CGridViewWnd::TR& row, PluginEntry& entry);
    void OnDeletePlugin(CGridViewWnd::TR& row, PluginEntry& entry);
    void OpenDetailsPage(const PluginEntry& entry);
    // Drops the row: no pointer to a row survives it.
    void DeleteRow(CGridViewWnd::TR& row);

    std::unique_ptr<CUIEdit> type_;
    CDetailColumn details_;
    std::unique_ptr<CUIImageTextButton> import_;
    CGridViewWnd grid_;
    std::unique_ptr<CUILine> line_;
    std::unique_ptr<gfx::Bitmap> preview_;
    CGridViewWnd::TR* row_ = nullptr;
};
