#pragma once
// A panel of the main window as the notification hub sees it: the main
// window fills one slot per panel as it creates it, and the hub calls the
// operations its routing table names, in order.
#include "platform/os/WinTypes.h"

// The main window's panels that receive notifications.
enum class HubPanel {
    ToolBar,
    Head,
    MainView,
    ElementProperty,
    Layer,
    PageModule,
    TagModule,
    FileProperty,
    ToolColumn,
};
constexpr int kHubPanelCount = 9;

// The panel operations the hub triggers; the argument follows the id's
// convention (NotifyIds.h) unless the route passes none.
enum class HubAction {
    EnableForView,          // tool bar: element or null
    UpdateZoomEnabled,      // tool bar
    RefreshItemStates,      // header
    CloseDocumentByPath,    // document tabs: text
    SetHorizontalRulerOffset, // document tabs: value
    SetVerticalRulerOffset, // document tabs: value
    RefreshRulers,          // document tabs
    TakeFocus,              // document tabs
    RefreshPropertyPanes,   // document tabs
    BeginDragToCanvas,      // document tabs: record
    SelectInsertTool,       // document tabs: record
    CloseAllDocuments,      // document tabs, no questions
    DestroyDiscardedCanvases, // document tabs
    SetElement,             // element property host: element
    SetPage,                // element property host: view
    ShowFont,               // element property host: view
    RefreshPicture,         // element property host
    ShowViewTree,           // layer pane: view
    SelectNodes,            // layer pane: element list
    ReinsertNodes,          // layer pane: element list
    DeleteNodes,            // layer pane: element list
    RebuildTree,            // layer pane, from the current view
    RenameSelectedNode,     // layer pane: text
    UpdateNodeState,        // layer pane: element
    RebuildFromElements,    // layer pane: element list
    ReAddNode,              // layer pane: element
    AddNode,                // layer pane: element
    ExpandNode,             // layer pane: text
    ShowElementComponents,  // page-component pane: element
    ShowPageComponents,     // page-component pane: view
    AddServerEvent,         // page-component pane: record
    RemoveServerEvent,      // page-component pane: record
    AddScriptEvent,         // page-component pane: record
    RemoveScriptEvent,      // page-component pane: record
    AddTemplate,            // tag-component pane: text
    RemoveTemplate,         // tag-component pane: text
    RefreshTemplate,        // tag-component pane: text
    AddPlugin,              // tag-component pane: text
    RemovePlugin,           // tag-component pane: text
    Reload,                 // tag-component pane
    RemoveAll,              // tag-component pane
    NewFile,                // project-file pane
    MarkPage,               // project-file pane: text
    UnmarkPage,             // project-file pane: text
    Regenerate,             // project-file pane
    MarkTool,               // tool column: value
};

class CHubPanel {
public:
    virtual ~CHubPanel() = default;
    virtual int OnHubAction(HubAction action, void* argument) = 0;
    // The panel's window, for notifications that are posted.
    virtual os::HWND HubWindow() const = 0;
};
