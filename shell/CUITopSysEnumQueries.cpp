// The state answers of the top command strip's drop-downs.
#include "shell/CUITopSysEnum.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "model/helpers/Catalogues.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIToolChild.h"

#include <algorithm>

namespace {

constexpr int kFirstPaneCommand = 211;
constexpr int kLastPaneCommand = 218;
// The pane ids in the order of the commands 211 to 218.
constexpr int kPaneIds[] = {15610, 15611, 15613, 15612, 15614, 15616, 15615, 15617};
constexpr int kDocked = 3;

bool HasServerSide()
{
    const CProjectModel* project = TheApp().GetCurrentProject();
    return project && project->kind != kProjectHtml;
}

bool IsTemplatePage(CPageView* view)
{
    return view && view->GetPageData().pageType == PageType::Template;
}

int AllSelected(const CElemeBaseAttrModel& parent, const CPageSelection& selection)
{
    return std::all_of(parent.children.begin(), parent.children.end(),
                       [&](const CElemeBaseAttrModel* child) { return selection.Find(child); });
}

}

int CUITopSysEnum::PaneIdOfCommand(int id)
{
    if (id < kFirstPaneCommand || id > kLastPaneCommand)
        return 0;
    return kPaneIds[id - kFirstPaneCommand];
}

void CUITopSysEnum::QueryCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    const CPageSelection& selection = view->GetSelection();
    const int count = selection.GetCount();
    const CElemeBaseAttrModel* element = selection.GetFirst();
    if (count == 1) {
        if (element->IsEditBlocked())
            return;
        const int kind = element->kind;
        switch (id) {
        case 147:
            state.enabled = element->CanHoldChildren(false) && !element->children.empty();
            break;
        case 149:
        case 155:
            state.enabled = kind == ElemeKind::Template;
            break;
        case 152:
        case 1521:
        case 1522:
            state.enabled = element->IsPositioned();
            break;
        case 154:
            state.enabled = HasServerSide() && kind != ElemeKind::Template;
            break;
        case 394:
            state.enabled = element->CanHoldChildren(false);
            break;
        case 1401:
        case 1402:
            state.enabled = kind != ElemeKind::Image;
            break;
        case 1404:
            state.enabled = kind != ElemeKind::Image && kind != ElemeKind::Template;
            break;
        default:
            state.enabled = 1;
            break;
        }
        return;
    }
    if (count < 2)
        return;
    switch (id) {
    case 151:
    case 1511:
        state.enabled = 1;
        break;
    case 1512: {
        const CElemeBaseAttrModel* parent = element->parent;
        state.enabled = parent && !parent->IsEditBlocked() && int(parent->children.size()) == count
                        && AllSelected(*parent, selection);
        break;
    }
    default:
        break;
    }
}

void CUITopSysEnum::QueryViewCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    switch (id) {
    case 30:
    case 243:
        state.enabled = 1;
        return;
    case 153:
        state.enabled = IsTemplatePage(view);
        return;
    case 182:
        state.enabled = IsTemplatePage(view) && !view->GetElements().empty();
        return;
    // The template sub-items of the file menu ask here; they follow the
    // file menu's template rule.
    case 161:
    case 162:
        QueryPageCommandState(id, state);
        return;
    case 244:
        state.enabled = 1;
        state.checkMark = 1;
        return;
    case 245:
    case 246:
        state.enabled = 1;
        return;
    default:
        break;
    }
    if (const int paneId = PaneIdOfCommand(id)) {
        os::CWnd* pane = TheApp().GetPaneById(paneId);
        if (paneId == kToolColumnId) {
            state.enabled = 1;
            const auto* tools = dynamic_cast<CUIToolChild*>(pane);
            state.checkMark = tools && tools->IsShown();
        } else if (const auto* dock = dynamic_cast<CUIDockPane*>(pane); dock && dock->GetState() == kDocked) {
            state.enabled = 1;
            state.checkMark = !dock->IsClosed();
        }
        return;
    }
    state.enabled = view != nullptr;
}

void CUITopSysEnum::QueryPageCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    switch (id) {
    case 17:
    case 19:
    case 21:
        state.enabled = view != nullptr;
        break;
    case 24:
    case 161:
    case 162:
        state.enabled = IsTemplatePage(view);
        break;
    default:
        state.enabled = 1;
        break;
    }
    const bool templateRow = id == 21 || id == 24 || id == 161 || id == 162;
    if (templateRow && view && view->GetSelection().GetCount() == 1)
        state.enabled = !view->GetSelection().GetFirst()->IsEditBlocked();
}

void CUITopSysEnum::QueryProjectCommandState(int id, CUIMenuItemState& state) const
{
    switch (id) {
    case 39:
        state.enabled = TheApp().GetUpdate().state != CDownUpdate::kIdle;
        break;
    case 40:
    case 41:
    case 42:
        state.enabled = HasServerSide();
        break;
    default:
        state.enabled = 1;
        break;
    }
}
