#pragma once
// A panel of the main window as the notification hub sees it: the main
// window fills one slot per panel as it creates it, and the hub calls the
// operations its routing table names, in order.
#include "model/NotifyPayload.h"
#include "platform/os/WinTypes.h"
#include "shell/HubArgument.h"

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
// convention (NotifyIds.h) unless the route passes none, and is of the kind
// HubActionPayload names.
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
    AddServerEvent,         // page-component pane: event
    RemoveServerEvent,      // page-component pane: event
    AddScriptEvent,         // page-component pane: event
    RemoveScriptEvent,      // page-component pane: event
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
    RenamePage,             // project-file pane: rename
};

// What an action reads of its argument; the routing table pairs each
// action with ids of that kind only.
constexpr NotifyPayloadKind HubActionPayload(HubAction action)
{
    using K = NotifyPayloadKind;
    switch (action) {
    case HubAction::EnableForView:
    case HubAction::SetElement:
    case HubAction::UpdateNodeState:
    case HubAction::ReAddNode:
    case HubAction::AddNode:
    case HubAction::ShowElementComponents: return K::Element;
    case HubAction::SelectNodes:
    case HubAction::ReinsertNodes:
    case HubAction::DeleteNodes:
    case HubAction::RebuildFromElements: return K::ElementList;
    case HubAction::SetPage:
    case HubAction::ShowFont:
    case HubAction::ShowViewTree:
    case HubAction::ShowPageComponents: return K::View;
    case HubAction::CloseDocumentByPath:
    case HubAction::RenameSelectedNode:
    case HubAction::ExpandNode:
    case HubAction::AddTemplate:
    case HubAction::RemoveTemplate:
    case HubAction::RefreshTemplate:
    case HubAction::AddPlugin:
    case HubAction::RemovePlugin:
    case HubAction::MarkPage:
    case HubAction::UnmarkPage: return K::Text;
    case HubAction::SetHorizontalRulerOffset:
    case HubAction::SetVerticalRulerOffset:
    case HubAction::MarkTool: return K::Value;
    case HubAction::AddServerEvent:
    case HubAction::RemoveServerEvent: return K::ServerEvent;
    case HubAction::AddScriptEvent:
    case HubAction::RemoveScriptEvent: return K::ScriptEvent;
    case HubAction::RenamePage: return K::PageRename;
    case HubAction::BeginDragToCanvas: return K::DragRecord;
    case HubAction::SelectInsertTool: return K::ToolRecord;
    default: return K::None;
    }
}

class CHubPanel {
public:
    virtual ~CHubPanel() = default;
    // The typed face: the hub's call, with the argument decoded. A panel
    // reads the field of the action's kind and moves out a record it keeps.
    // By default the untyped face below gets the call.
    virtual int OnHubNotice(HubAction action, HubArgument& argument);
    // The untyped face underneath: the sender's pointer; a panel that keeps
    // a record returns CHubRecord::kTaken.
    virtual int OnHubAction(HubAction action, void* argument) { return 0; }
    // The panel's window, for notifications that are posted.
    virtual os::HWND HubWindow() const = 0;
};
