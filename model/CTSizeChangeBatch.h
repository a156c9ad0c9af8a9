#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CPageSide;
class CTBaseEvent;
class CTEventQueue;
class CTWidthChangeEvent;

// A run of measured size changes of children of one parent, handled in one
// walk over the parent's children: each sibling shifted sideways by the
// width changes before it in its row, each later row moved once by the
// height change of each row before it, and the parent fitted once. It takes
// only rows the walk reproduces exactly (flowed, not floated or positioned,
// no sibling sized by its neighbours); other changes run one by one.
class CTSizeChangeBatch {
public:
    CTSizeChangeBatch(CPageSide* view, CIntRect* dirty, const CTEventQueue& queue);

    // How many events from `first` on form such a run; 0 or 1 when none.
    std::size_t Collect(const std::vector<std::unique_ptr<CTBaseEvent>>& events, std::size_t first);
    // Runs the collected changes.
    void Run();

private:
    bool Takes(const CTWidthChangeEvent& event) const;
    bool RowsAreSimple(const CElemeBaseAttrModel& parent) const;
    void Shift(CElemeBaseAttrModel& sibling, int dx, int dy);
    void Union(const CElemeBaseAttrModel& element);

    CPageSide* view_;
    CIntRect* dirty_;
    const CTEventQueue& queue_;
    std::vector<CTWidthChangeEvent*> changes_;
};
