#pragma once
// Arranges the selected elements of one canvas: edges aligned with each
// other or with the parent's content box, even spacing, butting together and
// stretching one element to its parent. Every arrangement moves and resizes
// through the selection's drag engine, so layout follows as for a mouse drag,
// and is one undo step.
#include <vector>

#include "model/CActionTypese.h"
#include "model/CElementList.h"
#include "model/CIntRect.h"

class CPageSelection;
class CPageView;

class CElemeAlign {
public:
    // Commands of the header bar's alignment menu.
    static constexpr int kAlignLeft = 32812;
    static constexpr int kAlignRight = 32813;
    static constexpr int kAlignTop = 32806;
    static constexpr int kAlignBottom = 32807;
    static constexpr int kSpaceVertically = 32808;
    static constexpr int kSpaceHorizontally = 32809;
    static constexpr int kParentLeft = 32814;
    static constexpr int kParentRight = 32815;
    static constexpr int kParentTop = 32816;
    static constexpr int kParentBottom = 32818;
    static constexpr int kButtHorizontally = 32836;
    static constexpr int kButtVertically = 32908;
    static constexpr int kStretchWidthHeight = 33146;
    static constexpr int kStretchWidth = 33147;
    static constexpr int kStretchHeight = 33149;
    static constexpr int kStretchHeightLeft = 33150;
    static constexpr int kStretchHeightRight = 33151;

    // Sides.
    static constexpr int kSideLeft = 1;
    static constexpr int kSideTop = 2;
    static constexpr int kSideRight = 4;
    static constexpr int kSideBottom = 8;
    // Stretch modes.
    static constexpr int kModeHeightLeft = 1;
    static constexpr int kModeHeightRight = 4;
    static constexpr int kModeWidthHeight = 16;
    static constexpr int kModeWidth = 100;
    static constexpr int kModeHeight = 101;

    enum class Direction { Horizontal, Vertical };

    explicit CElemeAlign(CPageView* view);

    // The enabled flag of a menu command (0 or 1); -1 for ids of no command.
    int QueryState(int id) const;
    // Runs the command; false for ids of no command.
    bool Execute(int id);

    void AlignEdges(int side);
    void AlignToParent(int side);
    void SpaceEvenly(Direction direction);
    void ButtTogether(Direction direction);
    void StretchToParent(int mode);

private:
    using Moves = std::vector<CActionTypese::Entry>;

    CPageSelection& Selection() const;
    // The selection in selection order; false when the user cancelled the
    // warning about centred elements.
    bool CollectSelection(bool warn, CElementList& out) const;
    // The selection sorted along the direction, snapshots taken; false when
    // a centred element forbids the horizontal arrangement.
    bool CollectSorted(Direction direction, CElementList& out) const;
    // Moves one element alone through the selection; the area it touched
    // joins the union.
    void MoveOne(CElemeBaseAttrModel* element, int dx, int dy, bool last, CIntRect& dirty);
    // Moves the elements, records one action, re-selects them and repaints.
    void Arrange(const CElementList& elements, const Moves& moves, CIntRect dirty);
    void Finish(const CElementList& elements, CIntRect dirty);

    CPageView* view_;
};
