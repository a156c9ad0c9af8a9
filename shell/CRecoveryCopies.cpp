#include "shell/CRecoveryCopies.h"

#include "canvas/CPageView.h"
#include "dynamic/HeldPrompts.h"
#include "store/CPageLoader.h"

void CRecoveryCopies::Check(const std::vector<CPageView*>& pages, std::uint64_t nowMs)
{
    std::map<const CPageView*, PageState> looked;
    for (CPageView* page : pages) {
        if (!page || !page->IsModified())
            continue;
        const auto known = pages_.find(page);
        PageState state = known == pages_.end() ? PageState{page->ChangeCount(), nowMs, {}} : known->second;
        looked[page] = Look(*page, state, nowMs);
    }
    pages_ = std::move(looked);
}

CRecoveryCopies::PageState CRecoveryCopies::Look(CPageView& page, PageState state, std::uint64_t nowMs)
{
    const std::uint64_t change = page.ChangeCount();
    if (change != state.seenChange) {
        state.seenChange = change;
        state.seenAt = nowMs;
        return state;
    }
    if (state.written == change || nowMs - state.seenAt < kQuietMs)
        return state;
    // Nobody asked for this write: a failure is not put to the user, and it
    // is tried again after the next change, not every second.
    const HeldPrompts quiet;
    CPageLoader(&page).SaveRecoveryCopy();
    state.written = change;
    return state;
}
