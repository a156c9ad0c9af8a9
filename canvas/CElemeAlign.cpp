/*
 * Ties the ids of the alignment menu to the arranging methods of the class. QueryState decides
 * from the selection whether a command is offered, and Execute translates the id into a side,
 * direction or stretch mode and runs it. Execute does not ask QueryState, so the arranging methods
 * check again what they cannot work without.
 */
#include "canvas/CElemeAlign.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"

CElemeAlign::CElemeAlign(CPageView* view) : view_(view) {}

int CElemeAlign::QueryState(int id) const
{
    const CPageSelection& selection = Selection();
    const int count = selection.GetCount();
    // Null unless exactly one element is selected, so the stretch commands, which need a parent
    // through it, are off for none and for several.
    const CElemeBaseAttrModel* single = count == 1 ? selection.GetFirst() : nullptr;
    const bool withParent = single && single->parent;
    const bool movableWithParent = withParent && !single->centred;
    switch (id) {
    case kAlignLeft:
    case kAlignRight:
    case kAlignTop:
    case kAlignBottom:
    case kButtHorizontally:
    case kButtVertically: return count > 1 ? 1 : 0;
    // Two elements have a single gap between them, so there is nothing to even out.
    case kSpaceVertically:
    case kSpaceHorizontally: return count > 2 ? 1 : 0;
    // Only a lone centred element is refused here; with several selected, CollectSelection asks
    // the user instead.
    case kParentLeft:
    case kParentRight: return count > 0 && !(single && single->centred) ? 1 : 0;
    case kParentTop:
    case kParentBottom: return count > 0 ? 1 : 0;
    // Needs the element to be its parent's only child, a test that Execute does not repeat.
    case kStretchWidthHeight: return movableWithParent && single->parent->children.size() == 1 ? 1 : 0;
    case kStretchWidth:
    case kStretchHeightLeft:
    case kStretchHeightRight: return movableWithParent ? 1 : 0;
    case kStretchHeight: return withParent ? 1 : 0;
    default: return -1;
    }
}

bool CElemeAlign::Execute(int id)
{
    switch (id) {
    case kAlignLeft: AlignEdges(kSideLeft); return true;
    case kAlignRight: AlignEdges(kSideRight); return true;
    case kAlignTop: AlignEdges(kSideTop); return true;
    case kAlignBottom: AlignEdges(kSideBottom); return true;
    case kSpaceVertically: SpaceEvenly(Direction::Vertical); return true;
    case kSpaceHorizontally: SpaceEvenly(Direction::Horizontal); return true;
    case kParentLeft: AlignToParent(kSideLeft); return true;
    case kParentRight: AlignToParent(kSideRight); return true;
    case kParentTop: AlignToParent(kSideTop); return true;
    case kParentBottom: AlignToParent(kSideBottom); return true;
    case kButtHorizontally: ButtTogether(Direction::Horizontal); return true;
    case kButtVertically: ButtTogether(Direction::Vertical); return true;
    case kStretchWidthHeight: StretchToParent(kModeWidthHeight); return true;
    case kStretchWidth: StretchToParent(kModeWidth); return true;
    case kStretchHeight: StretchToParent(kModeHeight); return true;
    // The labels say right and left the other way round; the modes hold.
    case kStretchHeightLeft: StretchToParent(kModeHeightLeft); return true;
    case kStretchHeightRight: StretchToParent(kModeHeightRight); return true;
    default: return false;
    }
}
