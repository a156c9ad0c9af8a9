// The notification hub: per id, the panels that react and what they do, in
// call order.
#include "shell/CTAVROSoftApp.h"

#include "model/NotifyIds.h"
#include "model/NotifyPayload.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"

#include <string>
#include <vector>

namespace {

// One call of a route: the slot that receives it and the action passed to it. A braced step that
// leaves out the third member hands on the decoded argument.
struct HubStep {
    HubPanel panel;
    HubAction action;
    // The step gets null instead of the id's argument.
    bool withoutArgument = false;
};

// The steps run from first to last. An empty list is valid: the id is known but calls nobody.
struct HubRoute {
    std::vector<HubStep> steps;
};

using P = HubPanel;
using A = HubAction;

// Built once, on the first call, and shared by reference afterwards.
const std::vector<HubRoute>& Routes()
{
    // A row's position is its id; the numbers in comments are only labels, so a row put in the
    // middle shifts every id after it. There must be at least kNotifyIdCount rows, because Notify
    // checks the id against that count and then indexes without a further check. An id that needs
    // no receiver still keeps its place with an empty row.
    static const std::vector<HubRoute> routes = {
        /* 0 */ {{{P::ToolBar, A::EnableForView}, {P::Head, A::RefreshItemStates, true},
                  {P::ElementProperty, A::SetElement}, {P::PageModule, A::ShowElementComponents}}},
        /* 1 */ {{{P::Layer, A::ShowViewTree}}},
        /* 2 */ {{{P::MainView, A::CloseDocumentByPath}}},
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
        /* 12 */ {{{P::Layer, A::RenameSelectedNode}}},
        /* 13 */ {{{P::ElementProperty, A::ShowFont}}},
        /* 14 */ {{{P::FileProperty, A::NewFile, true}}},
        /* 15 */ {{{P::ToolBar, A::EnableForView, true}, {P::Head, A::RefreshItemStates, true},
                   {P::MainView, A::RefreshPropertyPanes, true}, {P::PageModule, A::ShowPageComponents},
                   {P::Layer, A::ShowViewTree}, {P::ToolBar, A::UpdateZoomEnabled, true}}},
        /* 16 */ {{{P::MainView, A::BeginDragToCanvas}}},
        /* 17 */ {{{P::TagModule, A::AddTemplate}}},
        /* 18 */ {{{P::TagModule, A::RemoveTemplate}}},
        /* 19 */ {{{P::MainView, A::SelectInsertTool}}},
        /* 20 */ {{{P::ToolColumn, A::MarkTool}}},
        /* 21 */ {{{P::Head, A::RefreshItemStates, true}}},
        /* 22 */ {{{P::PageModule, A::AddServerEvent}}},
        /* 23 */ {{{P::PageModule, A::RemoveServerEvent}}},
        /* 24 */ {{{P::PageModule, A::AddScriptEvent}}},
        /* 25 */ {{{P::PageModule, A::RemoveScriptEvent}}},
        /* 26 */ {{{P::TagModule, A::AddPlugin}}},
        /* 27 */ {{{P::TagModule, A::RemovePlugin}}},
        /* 28 */ {{{P::TagModule, A::Reload, true}}},
        /* 29 */ {{{P::TagModule, A::RemoveAll, true}}},
        /* 30 */ {{{P::FileProperty, A::MarkPage}}},
        /* 31 */ {{{P::FileProperty, A::UnmarkPage}}},
        /* 32 */ {{{P::Layer, A::UpdateNodeState}}},
        /* 33 */ {{{P::Layer, A::RebuildFromElements}}},
        /* 34 */ {{{P::Layer, A::ReAddNode}}},
        /* 35 */ {{{P::ElementProperty, A::RefreshPicture, true}}},
        /* 36 */ {},
        /* 37 */ {{{P::Layer, A::AddNode}}},
        /* 38 */ {},
        /* 39 */ {{{P::Layer, A::ExpandNode}}},
        /* 40 */ {{{P::MainView, A::CloseAllDocuments, true}}},
        /* 41 */ {{{P::FileProperty, A::Regenerate, true}}},
        /* 42 */ {{{P::MainView, A::DestroyDiscardedCanvases, true}}},
        /* 43 */ {},
        /* 44 */ {{{P::TagModule, A::RemoveTemplate}}},
        /* 45 */ {{{P::TagModule, A::RefreshTemplate}}},
        /* 46 */ {{{P::FileProperty, A::RenamePage}}},
    };
    return routes;
}

// The sender's pointer read once, as the id's payload kind says; a text is
// copied into textCopy, as a receiver may change what the sender holds.
HubArgument Decode(NotifyId id, void* data, std::wstring& textCopy)
{
    using K = NotifyPayloadKind;
    HubArgument argument;
    // The raw pointer is kept for every kind, beside the typed member that the switch fills.
    argument.untyped = data;
    switch (NotifyPayloadKindOf(id)) {
    // These kinds set no typed member. A held text is not copied, so a receiver sees the sender's
    // own object through untyped.
    case K::None:
    case K::HeldText: break;
    case K::Element: argument.element = static_cast<CElemeBaseAttrModel*>(data); break;
    case K::ElementList: argument.elements = static_cast<const std::vector<CElemeBaseAttrModel*>*>(data); break;
    case K::View: argument.view = static_cast<CPageView*>(data); break;
    // A null text leaves text null, so a receiver can tell a missing text from an empty one.
    // Otherwise both text and untyped point at the copy, which belongs to Notify and lasts only
    // for that call.
    case K::Text:
        if (data) {
            textCopy = *static_cast<const std::wstring*>(data);
            argument.text = &textCopy;
            argument.untyped = &textCopy;
        }
        break;
    // The number travels in the pointer itself and is not dereferenced: a sender's 3 arrives as
    // value 3, and null as 0.
    case K::Value: argument.value = reinterpret_cast<std::intptr_t>(data); break;
    case K::ServerEvent: argument.serverEvent = static_cast<const ServerEventRecord*>(data); break;
    case K::ScriptEvent: argument.scriptEvent = static_cast<const ScriptEventRecord*>(data); break;
    case K::PageRename: argument.pageRenamed = static_cast<const PageRenamedNotice*>(data); break;
    // The records are taken back here, once, as the CHubRecord they were sent as.
    case K::DragRecord: argument.dragRecord.reset(static_cast<CHubRecord*>(data)); break;
    case K::ToolRecord: argument.toolRecord.reset(static_cast<CHubRecord*>(data)); break;
    }
    return argument;
}

}

// The slot holds a plain pointer and owns nothing. A panel that goes away must be replaced by null
// first, as the main dialog's destructor does, or the next notice would call a dead object.
void CTAVROSoftApp::SetHubPanel(HubPanel panel, CHubPanel* receiver)
{
    hubPanels_[static_cast<std::size_t>(panel)] = receiver;
}

// Checks the id, decodes the argument once, then calls the receivers of the id's row in order. Id
// 5, for example, calls the tool bar and the head without an argument, then gives the argument to
// the element property and page module panels.
int CTAVROSoftApp::Notify(NotifyId id, void* data)
{
    if (id < 0 || id >= kNotifyIdCount)
        return 0;
    // This id bypasses the routes. Its value is posted, not sent, so the call returns before the
    // tool bar handles it, and the result is 0 whether or not a tool bar is set.
    if (id == kNotifyToolBarValue) {
        if (CHubPanel* toolBar = hubPanels_[static_cast<std::size_t>(HubPanel::ToolBar)])
            os::PostMessage(toolBar->HubWindow(), ToolkitMsg::StatusText, 0,
                            static_cast<os::LPARAM>(reinterpret_cast<std::intptr_t>(data)));
        return 0;
    }
    // Declared before the argument so that it is destroyed after it: argument.text may point here.
    std::wstring textCopy;
    // Frees, as it goes, a record nobody kept.
    HubArgument argument = Decode(id, data, textCopy);
    int result = 0;
    for (const HubStep& step : Routes()[static_cast<std::size_t>(id)].steps) {
        // A receiver may empty slots (a panel closing): read each one afresh.
        CHubPanel* receiver = hubPanels_[static_cast<std::size_t>(step.panel)];
        if (!receiver)
            continue;
        HubArgument none;
        // Each receiver overwrites the result, so the last one present decides it. An empty slot
        // is skipped and leaves the earlier result; with no receiver at all it stays 0.
        result = receiver->OnHubNotice(step.action, step.withoutArgument ? none : argument);
    }
    // Last of all the active view takes in what pages saved elsewhere changed.
    if (id == kNotifyViewActivated)
        result = RefreshCurrentView();
    // For an activated view this is RefreshCurrentView's answer, 1 with a current view and 0
    // without, whatever the panels returned.
    return result;
}
