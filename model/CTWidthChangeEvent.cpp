/*
 * Carries one size change through the layout around it. Run lets HandleParentPercent deal with a
 * percent-wide parent in a shrink-to-fit one and stops there if it did; otherwise it attaches a
 * handler, reflows the children if asked, moves the siblings, lays the row out again and fits the
 * parent's overflow box. The handler must exist before the siblings move, and Reflow later asks it
 * whether rows changed. The steps share extent, siblingsDepend and fitParentAfterFlow_, and
 * effects on the parent go up through its Resize or a posted box event.
 */
#include "model/CTWidthChangeEvent.h"

#include <algorithm>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElemeRowContext.h"
#include "model/CElementResizer.h"
#include "model/CEventModelPropertyHanld.h"
#include "model/CPageSide.h"
#include "model/CTEventQueue.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"

CTWidthChangeEvent::CTWidthChangeEvent(
    CElemeBaseAttrModel* changed, int deltaX, int deltaY, std::unique_ptr<CTChangeInfo> change)
    : CTBaseEvent(changed, std::move(change))
    , dx(deltaX)
    , dy(deltaY)
    , calc(std::make_unique<CElemeLayoutCalc>())
{
}

// Defined where CElemeLayoutCalc is complete, as its unique_ptr needs in order to delete it.
CTWidthChangeEvent::~CTWidthChangeEvent() = default;

void CTWidthChangeEvent::Run()
{
    if (HandleParentPercent())
        return;
    AttachHandler();
    ReflowChildren();
    MoveSiblings();
    Reflow();
    FitParentAfterFlow();
}

bool CTWidthChangeEvent::ShouldPropagate()
{
    // Changes with these codes leave the siblings in place. For others the size must come from
    // content: at fixed width and automatic height, dy of 12 moves them and dy of 0 does not.
    switch (Code()) {
    case 3:
    case ChangeCode::ResizeDrag:
    case ChangeCode::PercentResolved:
    case ChangeCode::Relayout:
    case ChangeCode::PercentParent:
        return false;
    default:
        return element->GetWidthSizing() == WidthSizing::Shrink || (element->IsHeightAuto() && dy != 0);
    }
}

bool CTWidthChangeEvent::HandleParentPercent()
{
    CElemeBaseAttrModel* parent = element->parent;
    // Here the parent's width hangs on the grandparent's and the other way round, so the parent is
    // not fitted by deltas but sent through a resize of its own.
    if (!parent || parent->width.unit != UnitCode::Percent || !parent->parent
        || parent->parent->GetWidthSizing() != WidthSizing::Shrink)
        return false;
    FitParentToChildren(false);
    auto change = std::make_unique<CTChangeInfo>();
    change->reflowChildren = siblingsDepend;
    // This code gets a resize with zero deltas past PostSizeChange, and makes ResizeParent ask for
    // a reflow of the children.
    change->code = ChangeCode::PercentParent;
    UnionElementRect(*parent);
    parent->Resize(0, 0, std::move(change), false);
    UnionElementRect(*parent);
    return true;
}

void CTWidthChangeEvent::AttachHandler()
{
    handler = CEventModelPropertyHanld::Create(element);
    handler->SetEvent(this);
    handler->SetDeltas(dx, dy);
}

void CTWidthChangeEvent::ReflowChildren()
{
    if (!info || !info->reflowChildren)
        return;
    calc->SetView(view);
    CElemeRowContext context;
    context.horizontalChange = dx;
    calc->ReflowChildren(*element, context);
}

void CTWidthChangeEvent::MoveSiblings()
{
    const bool propagate = ShouldPropagate();
    const bool grow = CanGrowParent();
    if (!propagate && !grow) {
        // The fit reads the children's margins, which the flow of Reflow may
        // still rewrite for the element's new place.
        fitParentAfterFlow_ = true;
        return;
    }
    // Without growth no rows are collected below, so the overflow box is fitted from the children
    // directly.
    if (!grow)
        FitParentToChildren(true);
    CElementList* siblings = GetSiblings();
    if (!siblings)
        return;
    handler->BeginRows(*siblings);
    // Positioned siblings take no part in the rows, but the parent's
    // overflow box must still hold those that lie outside it.
    CIntRect positioned{INT_MAX, INT_MAX, 0, 0};
    for (CElemeBaseAttrModel* sibling : *siblings) {
        // Noted for positioned siblings too, and before ResizeParent, which reads the result to
        // decide whether the children need a reflow.
        NoteSiblingDependence(*sibling);
        if (sibling->IsPositioned()) {
            if (sibling->IsDisplayed())
                positioned = UnionRects(positioned, sibling->GetRect());
            continue;
        }
        if (!handler->IsAffected(*sibling))
            continue;
        // Moved before it is collected, so that the parent is fitted to the sibling's new place.
        if (propagate)
            handler->Step(*sibling);
        if (grow)
            handler->CollectRows(*sibling);
    }
    int dw = 0;
    int dh = 0;
    if (grow) {
        handler->ComputeParentDelta(dw, dh);
        ResizeParent(dw, dh);
    }
    extent = handler->GetBounds();
    // Still inverted, with left above right, if no displayed positioned sibling was met; it must
    // then stay out of the union.
    if (positioned.left <= positioned.right)
        extent = UnionRects(extent, positioned);
    if (element->parent)
        FitParentLocalRect(grow && (dw != 0 || dh != 0), *element->parent);
}

void CTWidthChangeEvent::Reflow()
{
    // A run that left MoveSiblings early can still be laid out again, if reflowInRow asks for it.
    const bool rowsChanged = handler && handler->RowsChanged();
    if ((!info || info->reflowInRow == 0) && !rowsChanged)
        return;
    CElementTreeOps ops(view);
    if (rowsChanged)
        ops.SetSingleRow();
    ops.RelayoutElement(*element);
}

bool CTWidthChangeEvent::CanGrowParent() const
{
    const CElemeBaseAttrModel* parent = element->parent;
    // A true result also vouches for the parent, which ResizeParent uses without a test of its
    // own.
    return info && info->mayGrowParent && parent
        && (parent->GetWidthSizing() == WidthSizing::Shrink || parent->IsHeightAuto());
}

void CTWidthChangeEvent::FitParentAfterFlow()
{
    if (fitParentAfterFlow_)
        FitParentToChildren(true);
}

void CTWidthChangeEvent::NoteSiblingDependence(const CElemeBaseAttrModel& sibling)
{
    // Once set, the flag stays; the changed element itself does not count as depending on its own
    // change.
    if (siblingsDepend || &sibling == element)
        return;
    const bool positionedOpen = sibling.IsPositioned()
        && (!sibling.position || IsOpenOffset(sibling.position->left) || IsOpenOffset(sibling.position->top)
            || sibling.IsWidthAutoAnchored() || sibling.IsHeightAutoAnchored());
    if (sibling.GetWidthSizing() == WidthSizing::Stretch || sibling.margins.left.unit == UnitCode::Percent
        || sibling.width.unit == UnitCode::Percent || positionedOpen)
        siblingsDepend = true;
}

void CTWidthChangeEvent::ResizeParent(int dw, int dh)
{
    if (dw == 0 && dh == 0)
        return;
    CElemeBaseAttrModel* parent = element->parent;
    auto change = std::make_unique<CTChangeInfo>();
    change->reflowChildren = siblingsDepend || Code() == ChangeCode::PercentParent;
    change->code = ChangeCode::ParentFitted;
    change->widthChanged = dw != 0;
    change->heightChanged = dh != 0;
    // Taken on both sides of the resize, so a shrinking parent's old area is covered as well.
    UnionElementRect(*parent);
    parent->Resize(dw, dh, std::move(change), false);
    UnionElementRect(*parent);
}

void CTWidthChangeEvent::FitParentToChildren(bool post)
{
    CElemeBaseAttrModel* parent = element->parent;
    if (!parent || parent->children.empty())
        return;
    for (const CElemeBaseAttrModel* child : parent->children) {
        // The extent is widened, not reset, and takes in margins: a child at 50 with a left margin
        // of 8 brings the left edge to 42 or less.
        extent.left = std::min(extent.left, static_cast<int>(child->GetLeft() - child->GetMarginLeft()));
        extent.top = std::min(extent.top, static_cast<int>(child->GetTop() - child->GetMarginTop()));
        extent.right = std::max(extent.right, static_cast<int>(child->GetRight() + child->GetMarginRight(true)));
        extent.bottom = std::max(extent.bottom, static_cast<int>(child->GetBottom() + child->GetMarginBottom()));
    }
    FitParentLocalRect(post, *parent);
}

void CTWidthChangeEvent::FitParentLocalRect(bool post, CElemeBaseAttrModel& parent)
{
    // Nothing was collected: there is no extent to fit to.
    if (extent.left > extent.right || extent.top > extent.bottom) {
        parent.ResetLocalRect();
        return;
    }
    // The extent is in page coordinates and the local rectangle is relative to the box. For a box
    // from 100 to 300, an extent reaching 320 lies outside, while a local right edge is held
    // against the width of 200.
    const CIntRect box = parent.GetRect();
    const CIntRect local = parent.GetLocalRectRaw();
    const bool extentInside = extent.left >= box.left && extent.top >= box.top && extent.right <= box.right
        && extent.bottom <= box.bottom;
    const bool localInside =
        local.left >= 0 && local.top >= 0 && local.right <= box.Width() && local.bottom <= box.Height();
    // Everything fits, so the overflow box is dropped and nothing is posted; this is where the
    // climb through the ancestors ends.
    if (extentInside && localInside) {
        parent.ResetLocalRect();
        return;
    }
    parent.SetLocalRectFromPage(extent.left, extent.top, extent.right, extent.bottom);
    // The posted event fits the next parent up in the same way, so an overflow climbs one level
    // per event.
    if (post && view)
        view->GetQueue().PostBoxPosition(&parent);
}
