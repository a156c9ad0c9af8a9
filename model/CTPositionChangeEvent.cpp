/*
 * Runs a move: a positioned element only refits its parent's overflow box, while others take the
 * width change's steps without reflowing their children.
 */
#include "model/CTPositionChangeEvent.h"

#include "model/CElemeBaseAttrModel.h"

void CTPositionChangeEvent::Run()
{
    if (element->IsPositioned()) {
        FitParentToChildren(true);
        return;
    }
    if (HandleParentPercent())
        return;
    AttachHandler();
    MoveSiblings();
    Reflow();
    FitParentAfterFlow();
}

bool CTPositionChangeEvent::ShouldPropagate()
{
    return info && info->positionPropagates && element->IsFloatInMinParent();
}
