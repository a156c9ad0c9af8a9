#include "canvas/PageUndoMark.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionHistory.h"

#include <optional>

namespace {

bool IsOpen(const CPageView* page)
{
    bool open = false;
    CanvasServices().ForEachView([&](CPageView* view, bool) { return open = view == page; });
    return open;
}

// Where the step that was last before the action now stands; -1 for none,
// and nothing when it is gone from the history (more steps than it holds).
std::optional<int> IndexOf(const CActionHistory& history, const CBaseActions* last)
{
    if (!last)
        return -1;
    for (int index = 0; index < history.GetCount(); ++index)
        if (history.GetAction(index) == last)
            return index;
    return std::nullopt;
}

void UndoBackTo(CPageView* page, const CBaseActions* last)
{
    if (!IsOpen(page))
        return;
    CActionHistory& history = page->GetHistory();
    const std::optional<int> mark = IndexOf(history, last);
    // An action that undid steps itself, or recorded none, leaves the
    // history as it is.
    if (!mark || history.GetCurrentIndex() <= *mark)
        return;
    CWorkView* canvas = page->GetWorkView();
    while (history.GetCurrentIndex() > *mark) {
        if (canvas)
            canvas->Undo();
        else
            history.Undo();
    }
    history.DropRedoTail();
}

}

std::function<void()> MarkActivePage()
{
    // The current view is only read once it is known to be open: a view
    // closed without telling the services may still be named there.
    CPageView* page = CanvasServices().GetCurrentView();
    if (!page || !IsOpen(page))
        return {};
    const CActionHistory& history = page->GetHistory();
    const CBaseActions* last = history.CanUndo() ? history.GetAction(history.GetCurrentIndex()) : nullptr;
    return [page, last] { UndoBackTo(page, last); };
}
