/*
 * Keeps the page's undo list and moves through it. The Add functions build an action, give it its
 * data and pass it to Push, which captures the old state and appends it. current_ is the index of
 * the last applied action, or -1 when none is; entries after it can be redone. Undo and Redo both
 * end in Apply, because an action's Swap reverses itself. The list owns its actions, so dropping
 * one also frees the elements it holds detached.
 */
#include "model/CActionHistory.h"

#include <algorithm>

#include "model/CActionAuxiliary.h"
#include "model/CActionBackground.h"
#include "model/CActionBorder.h"
#include "model/CActionBorderRadius.h"
#include "model/CActionCenter.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionChangePositionRightBootom.h"
#include "model/CActionChangeSize.h"
#include "model/CActionCreateAndDelete.h"
#include "model/CActionCreateAndDeleteMore.h"
#include "model/CActionDefaultBroder.h"
#include "model/CActionDeform.h"
#include "model/CActionElemeFont.h"
#include "model/CActionHideLock.h"
#include "model/CActionImage.h"
#include "model/CActionInsertRemoveFather.h"
#include "model/CActionMargin.h"
#include "model/CActionMoreInsertRemoveFather.h"
#include "model/CActionMove.h"
#include "model/CActionPadding.h"
#include "model/CActionPageStyleFont.h"
#include "model/CActionPosition.h"
#include "model/CActionPositionMargin.h"
#include "model/CActionResetposition.h"
#include "model/CActionShadow.h"
#include "model/CActionSplit.h"
#include "model/CActionStyleFont.h"
#include "model/CActionStyleTable.h"
#include "model/CActionTypesetToFatherWH.h"
#include "model/CBaseActions.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFlowScanMemo.h"
#include "model/CPageSide.h"

// Owner and element are set before Capture, since captures read both. An action that turns out not
// to be recordable goes back to the caller and leaves the list and its redo entries alone; null
// means it was recorded.
std::unique_ptr<CBaseActions> CActionHistory::Push(std::unique_ptr<CBaseActions> action, CElemeBaseAttrModel* element)
{
    action->SetOwner(owner_);
    action->BindElement(element);
    action->Capture();
    if (!action->IsRecordable())
        return action;
    DropRedoTail();
    Append(std::move(action));
    return nullptr;
}

// For an action that already holds its data: no owner is set, no element is bound and Capture
// isn't called.
void CActionHistory::PushRecorded(std::unique_ptr<CBaseActions> action)
{
    DropRedoTail();
    Append(std::move(action));
}

// A recorded change and an undo or redo may reorder lists or give back row
// ids and flags without a row table access.
void CActionHistory::Append(std::unique_ptr<CBaseActions> action)
{
    CFlowScanMemo::Touch();
    actions_.push_back(std::move(action));
    Trim();
}

// With five actions and current_ at 2, entries 4 and 3 go and 0 to 2 stay. An undone create still
// owns its detached element, so that element is freed here. This must happen before the append, or
// the new action would land behind the redo entries.
void CActionHistory::DropRedoTail()
{
    while (GetCount() > current_ + 1)
        actions_.pop_back();
}

std::int32_t CActionHistory::GetDepth() const
{
    const std::int32_t depth = depthSource_ ? depthSource_() : kDefaultDepth;
    return std::max(depth, kMinDepth);
}

// Keeps current_ on the action just appended. At a depth of 3 with A, B, C and current_ 2, adding
// D removes A, and index 2 now means D. Below the limit nothing is removed and the index moves up
// by one.
void CActionHistory::Trim()
{
    // The depth is never below the minimum, so the action just appended
    // always stays.
    if (GetCount() > GetDepth())
        actions_.erase(actions_.begin());
    else
        ++current_;
}

// Steps back and returns the action to be undone, which stays in the list and owned by it. Null
// means there is nothing to undo.
CBaseActions* CActionHistory::TakeUndo()
{
    if (current_ < 0 || current_ >= GetCount())
        return nullptr;
    return actions_[current_--].get();
}

void CActionHistory::Undo()
{
    if (current_ >= 0)
        Apply(TakeUndo());
}

void CActionHistory::Redo()
{
    // The index is raised first, because current_ names an action that is already applied. After
    // an undo from 2 to 1, a redo applies entry 2 again.
    if (current_ < GetCount() - 1 && current_ >= -1)
        Apply(actions_[++current_].get());
}

void CActionHistory::Apply(CBaseActions* action)
{
    if (!action)
        return;
    CFlowScanMemo::Touch();
    action->Swap();
    // An undo marks the title just as a redo does. The history may also run without an owner.
    if (owner_)
        owner_->SetTitle(L"*");
}

// Elements held by detached actions are freed along with them.
void CActionHistory::Clear()
{
    actions_.clear();
    current_ = -1;
}

// Lets an Add function return its own action type. The cast is sound because Push hands back the
// very object it was given. Callers get null when the action was recorded, and the action itself
// when it wasn't.
template <class Action>
std::unique_ptr<Action> CActionHistory::Record(std::unique_ptr<Action> action, CElemeBaseAttrModel* element)
{
    std::unique_ptr<CBaseActions> kept = Push(std::move(action), element);
    return std::unique_ptr<Action>(static_cast<Action*>(kept.release()));
}

// ---- Add-functions ----

void CActionHistory::AddCreate(CElemeBaseAttrModel* element)
{
    auto action = std::make_unique<CActionCreateAndDelete>();
    action->SetState(CActionCreateAndDelete::kInTree);
    Push(std::move(action), element);
}

// Starts detached: from here on the action owns the element, and the first swap puts it back.
// Nobody else may free it.
void CActionHistory::AddDelete(CElemeBaseAttrModel* element)
{
    auto action = std::make_unique<CActionCreateAndDelete>();
    action->SetState(CActionCreateAndDelete::kDetached);
    Push(std::move(action), element);
}

// The action keeps only the list's address until Push captures it, so the list need not outlive
// this call. No element is bound, since the list carries them all.
void CActionHistory::AddCreateMore(const CElementList& elements)
{
    auto action = std::make_unique<CActionCreateAndDeleteMore>();
    action->SetSource(CActionCreateAndDeleteMore::kInTree, elements);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddDeleteMore(const CElementList& elements)
{
    auto action = std::make_unique<CActionCreateAndDeleteMore>();
    action->SetSource(CActionCreateAndDeleteMore::kDetached, elements);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddMove(const CElementList& elements, int dx, int dy, int snapshotFlag)
{
    auto action = std::make_unique<CActionMove>();
    action->SetElements(elements, dx, dy, snapshotFlag);
    Push(std::move(action), nullptr);
}

// Takes the deltas as the user's resize applied them; the action negates them itself on each swap.
void CActionHistory::AddChangeSize(const CElementList& elements, int handle, int dx, int dy, int option)
{
    auto action = std::make_unique<CActionChangeSize>();
    action->SetElements(elements, handle, dx, dy, option);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddTypese(const std::vector<CActionTypese::Entry>& entries)
{
    auto action = std::make_unique<CActionTypese>();
    action->SetEntries(entries);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddChangeDataValue(CElemeBaseAttrModel* element, int kind)
{
    auto action = std::make_unique<CActionChangeDataValue>();
    action->SetKind(kind);
    Push(std::move(action), element);
}

// The margins and marks are recorded before Push. The action is bound to the first element, or to
// none when the list is empty.
void CActionHistory::AddChangeDataValueKind11(const CElementList& elements)
{
    auto action = std::make_unique<CActionChangeDataValue>();
    action->SetKind(CActionChangeDataValue::Kind::FloatRight);
    action->RecordFloatRight(elements);
    Push(std::move(action), elements.empty() ? nullptr : elements.front());
}

void CActionHistory::AddHideLock(const CElementList& elements, int code)
{
    auto action = std::make_unique<CActionHideLock>();
    action->SetElements(elements, code);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddShadow(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionShadow>(), element);
}

void CActionHistory::AddDeform(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionDeform>(), element);
}

std::unique_ptr<CActionStyleFont> CActionHistory::AddStyleFont(CElemeBaseAttrModel* element, int record)
{
    auto action = std::make_unique<CActionStyleFont>();
    // Only the low eight bits are kept, so 0x103 is stored as 0x03.
    action->SetRecord(record & 0xFF);
    return Record(std::move(action), element);
}

std::unique_ptr<CActionStyleTable> CActionHistory::AddStyleTable(CElemeBaseAttrModel* element, int record)
{
    auto action = std::make_unique<CActionStyleTable>();
    action->SetRecord(record & 0xFF);
    return Record(std::move(action), element);
}

void CActionHistory::AddBackground(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionBackground>(), element);
}

void CActionHistory::AddPageStyleFont(CPageData* pageData)
{
    auto action = std::make_unique<CActionPageStyleFont>();
    action->SetPageData(pageData);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddImage(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionImage>(), element);
}

void CActionHistory::AddBorderRadius(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionBorderRadius>(), element);
}

void CActionHistory::AddSplit(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionSplit>(), element);
}

// Call it before the font entry changes, as SetFont copies the entry at once. The map must live as
// long as the action stays in the list.
void CActionHistory::AddElemeFont(int key, std::map<int, CFontStyle>* fontMap)
{
    auto action = std::make_unique<CActionElemeFont>();
    action->SetFont(key, fontMap);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddTypesetToFatherWH(CElemeBaseAttrModel* element, int dx, int dy, int dw, int dh,
    int restoreRight, int restoreBottom)
{
    auto action = std::make_unique<CActionTypesetToFatherWH>();
    action->SetChange(dx, dy, dw, dh, restoreRight, restoreBottom);
    Push(std::move(action), element);
}

void CActionHistory::AddBorder(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionBorder>(), element);
}

std::unique_ptr<CActionMargin> CActionHistory::AddMargin(CElemeBaseAttrModel* element)
{
    return Record(std::make_unique<CActionMargin>(), element);
}

void CActionHistory::AddPadding(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionPadding>(), element);
}

void CActionHistory::AddDefaultBroder(const CElementList& elements, int refresh)
{
    auto action = std::make_unique<CActionDefaultBroder>();
    // Must come before SetElements, which picks whole-page or selection mode by this flag.
    action->SetRefresh(refresh);
    action->SetElements(elements);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddViewSize(std::unique_ptr<CActionViewSize::PageSize> sizeRecord)
{
    auto action = std::make_unique<CActionViewSize>();
    action->SetRecord(std::move(sizeRecord));
    Push(std::move(action), nullptr);
}

void CActionHistory::AddInsertRemoveFather(const CElementList& elements, int mode)
{
    auto action = std::make_unique<CActionInsertRemoveFather>();
    action->SetElements(elements, mode);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddMoreInsertRemoveFather(CElemeBaseAttrModel* parent, const CElementList& elements)
{
    auto action = std::make_unique<CActionMoreInsertRemoveFather>();
    action->SetWrap(parent, elements, CActionMoreInsertRemoveFather::kWrapped);
    Push(std::move(action), parent);
}

// Reads the children from the parent itself, so they must still be in its list at this point.
// Without a parent nothing is recorded.
void CActionHistory::AddUnwrapFather(CElemeBaseAttrModel* parent)
{
    if (!parent)
        return;
    auto action = std::make_unique<CActionMoreInsertRemoveFather>();
    action->SetWrap(parent, parent->children, CActionMoreInsertRemoveFather::kUnwrapped);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddAuxiliary(const CGuideRecord& guide, int state)
{
    auto action = std::make_unique<CActionAuxiliary>();
    action->SetRecord(guide, state);
    Push(std::move(action), nullptr);
}

void CActionHistory::AddResetposition(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionResetposition>(), element);
}

void CActionHistory::AddPosition(CElemeBaseAttrModel* element)
{
    Push(std::make_unique<CActionPosition>(), element);
}

void CActionHistory::AddCenter(CElemeBaseAttrModel* element, [[maybe_unused]] int dx, int arrangement)
{
    auto action = std::make_unique<CActionCenter>();
    action->SetArrangement(arrangement);
    Push(std::move(action), element);
}

std::unique_ptr<CActionPositionMargin> CActionHistory::AddPositionMargin(CElemeBaseAttrModel* element, int dw, int dh,
    int dx, int dy)
{
    auto action = std::make_unique<CActionPositionMargin>();
    action->SetDeltas(dw, dh, dx, dy);
    return Record(std::move(action), element);
}

std::unique_ptr<CActionChangePositionRightBootom> CActionHistory::AddChangePositionRightBootom(
    CElemeBaseAttrModel* element, int dw, int dh, int dx, int dy)
{
    auto action = std::make_unique<CActionChangePositionRightBootom>();
    // The size deltas come first and the move deltas second, the order SetDeltas expects.
    action->SetDeltas(dw, dh, dx, dy);
    return Record(std::move(action), element);
}
