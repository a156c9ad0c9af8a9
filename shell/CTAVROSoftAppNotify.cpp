// The notification hub: per id, the panels that react and what they do, in
// call order.
#include "shell/CTAVROSoftApp.h"

#include "model/CHubRecord.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"

#include <vector>

namespace {

// Posted to the tool bar with (0, value) for id 43.
constexpr os::UINT kToolBarValueMessage = 0x1439;

struct HubStep {
    HubPanel panel;
    HubAction action;
    // The step gets null instead of the id's argument.
    bool withoutArgument = false;
};

struct HubRoute {
    std::vector<HubStep> steps;
    // The argument is a text that the receivers get a copy of.
    bool text = false;
};

using P = HubPanel;
using A = HubAction;

const std::vector<HubRoute>& Routes()
{
    static const std::vector<HubRoute> routes = {
        /* 0 */ {{{P::ToolBar, A::EnableForView}, {P::Head, A::RefreshItemStates, true},
                  {P::ElementProperty, A::SetElement}, {P::PageModule, A::ShowElementComponents}}},
        /* 1 */ {{{P::Layer, A::ShowViewTree}}},
        /* 2 */ {{{P::MainView, A::CloseDocumentByPath}}, true},
        /* 3 */ {{{P::Layer, A::SelectNodes}}},
        /* 4 */ {{{P::Layer, A::ReinsertNodes}}},
        /* 5 */ {{{P::ToolBar, A::EnableForView, true}, {P::Head, A::RefreshItemStates, true},
                  {P::ElementProperty, A::SetPage}, {P::PageModule, A::ShowPageComponents}}},
        /* 6 */ {{{P::Layer, A::DeleteNodes}}},
        /* 7 */ {{{P::MainView, A::SetHorizontalRulerOffset}}},
        /* 8 */ {{{P::MainView, A::SetVerticalRulerOffset}}},
        /* 9 */ {{{P::MainView, A::RefreshRulers, true}}},
        /* 10 */ {{{P::Layer, A::RebuildTree, true}}},
        /* 11 */ {{{P::MainView, A::TakeFocus, true}}},
        /* 12 */ {{{P::Layer, A::RenameSelectedNode}}, true},
        /* 13 */ {{{P::ElementProperty, A::ShowFont}}},
        /* 14 */ {{{P::FileProperty, A::NewFile, true}}},
        /* 15 */ {{{P::ToolBar, A::EnableForView, true}, {P::Head, A::RefreshItemStates, true},
                   {P::MainView, A::RefreshPropertyPanes, true}, {P::PageModule, A::ShowPageComponents},
                   {P::Layer, A::ShowViewTree}, {P::ToolBar, A::UpdateZoomEnabled, true}}},
        /* 16 */ {{{P::MainView, A::BeginDragToCanvas}}},
        /* 17 */ {{{P::TagModule, A::AddTemplate}}, true},
        /* 18 */ {{{P::TagModule, A::RemoveTemplate}}, true},
        /* 19 */ {{{P::MainView, A::SelectInsertTool}}},
        /* 20 */ {{{P::ToolColumn, A::MarkTool}}},
        /* 21 */ {{{P::Head, A::RefreshItemStates, true}}},
        /* 22 */ {{{P::PageModule, A::AddServerEvent}}},
        /* 23 */ {{{P::PageModule, A::RemoveServerEvent}}},
        /* 24 */ {{{P::PageModule, A::AddScriptEvent}}},
        /* 25 */ {{{P::PageModule, A::RemoveScriptEvent}}},
        /* 26 */ {{{P::TagModule, A::AddPlugin}}, true},
        /* 27 */ {{{P::TagModule, A::RemovePlugin}}, true},
        /* 28 */ {{{P::TagModule, A::Reload, true}}},
        /* 29 */ {{{P::TagModule, A::RemoveAll, true}}},
        /* 30 */ {{{P::FileProperty, A::MarkPage}}, true},
        /* 31 */ {{{P::FileProperty, A::UnmarkPage}}, true},
        /* 32 */ {{{P::Layer, A::UpdateNodeState}}},
        /* 33 */ {{{P::Layer, A::RebuildFromElements}}},
        /* 34 */ {{{P::Layer, A::ReAddNode}}},
        /* 35 */ {{{P::ElementProperty, A::RefreshPicture, true}}},
        /* 36 */ {},
        /* 37 */ {{{P::Layer, A::AddNode}}},
        /* 38 */ {},
        /* 39 */ {{{P::Layer, A::ExpandNode}}, true},
        /* 40 */ {{{P::MainView, A::CloseAllDocuments, true}}},
        /* 41 */ {{{P::FileProperty, A::Regenerate, true}}},
        /* 42 */ {{{P::MainView, A::DestroyDiscardedCanvases, true}}},
        /* 43 */ {},
        /* 44 */ {{{P::TagModule, A::RemoveTemplate}}, true},
        /* 45 */ {{{P::TagModule, A::RefreshTemplate}}, true},
    };
    return routes;
}

}

void CTAVROSoftApp::SetHubPanel(HubPanel panel, CHubPanel* receiver)
{
    hubPanels_[static_cast<std::size_t>(panel)] = receiver;
}

int CTAVROSoftApp::Notify(NotifyId id, void* data)
{
    if (id < 0 || id >= kNotifyIdCount)
        return 0;
    if (id == kNotifyToolBarValue) {
        if (CHubPanel* toolBar = hubPanels_[static_cast<std::size_t>(HubPanel::ToolBar)])
            os::PostMessage(toolBar->HubWindow(), kToolBarValueMessage, 0,
                            static_cast<os::LPARAM>(reinterpret_cast<std::intptr_t>(data)));
        return 0;
    }
    const HubRoute& route = Routes()[static_cast<std::size_t>(id)];
    std::wstring text;
    if (route.text && data) {
        text = *static_cast<const std::wstring*>(data);
        data = &text;
    }
    int result = 0;
    bool recordTaken = false;
    for (const HubStep& step : route.steps) {
        // A receiver may empty slots (a panel closing): read each one afresh.
        CHubPanel* receiver = hubPanels_[static_cast<std::size_t>(step.panel)];
        if (receiver)
            result = receiver->OnHubAction(step.action, step.withoutArgument ? nullptr : data);
        recordTaken = recordTaken || (receiver && result == CHubRecord::kTaken);
    }
    // A record nobody kept is freed here, as its own type.
    if ((id == kNotifyDragToCanvas || id == kNotifyToolPicked) && !recordTaken)
        delete static_cast<CHubRecord*>(data);
    // Last of all the active view takes in what pages saved elsewhere changed.
    if (id == kNotifyViewActivated)
        result = RefreshCurrentView();
    return result;
}
