#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/CActionTypese.h"
#include "model/CActionViewSize.h"
#include "model/CElementList.h"

class CActionElemeFont;
struct CGuideRecord;
class CActionChangePositionRightBootom;
class CActionMargin;
class CActionPositionMargin;
class CActionStyleFont;
class CActionStyleTable;
class CBaseActions;
class CElemeBaseAttrModel;
class CPageSide;
struct CFontStyle;
struct CPageData;

// The undo history of one page: the recorded actions, oldest first, and the
// index of the action the next undo swaps (-1: nothing to undo). Actions
// after the index form the redo tail.
class CActionHistory {
public:
    static constexpr std::int32_t kDefaultDepth = 150;
    // The smallest depth the settings allow; a smaller value read from a
    // damaged settings file counts as this.
    static constexpr std::int32_t kMinDepth = 10;

    CActionHistory() = default;
    CActionHistory(const CActionHistory&) = delete;
    CActionHistory& operator=(const CActionHistory&) = delete;

    void SetOwner(CPageSide* pageView) { owner_ = pageView; }
    // Where the undo depth is read on every append (the program settings).
    void SetDepthSource(std::function<std::int32_t()> source) { depthSource_ = std::move(source); }

    // Binds, captures and stores the action; returns null. An action that
    // is not recordable now is not stored: it goes back to the caller, who
    // stores it with PushRecorded once the change is made.
    std::unique_ptr<CBaseActions> Push(std::unique_ptr<CBaseActions> action, CElemeBaseAttrModel* element);
    void PushRecorded(std::unique_ptr<CBaseActions> action);
    void DropRedoTail();
    void Trim();
    CBaseActions* TakeUndo();
    void Undo();
    void Redo();
    void Apply(CBaseActions* action);
    void Clear();

    bool CanUndo() const { return current_ >= 0; }
    bool CanRedo() const { return current_ + 1 < GetCount(); }
    int GetCount() const { return static_cast<int>(actions_.size()); }
    int GetCurrentIndex() const { return current_; }
    CBaseActions* GetAction(int index) const { return actions_.at(index).get(); }

    // Add-functions: one per kind of edit; each records before the caller
    // changes the page.
    void AddCreate(CElemeBaseAttrModel* element);
    void AddDelete(CElemeBaseAttrModel* element);
    void AddCreateMore(const CElementList& elements);
    void AddDeleteMore(const CElementList& elements);
    void AddMove(const CElementList& elements, int dx, int dy, int snapshotFlag);
    void AddChangeSize(const CElementList& elements, int handle, int dx, int dy, int option);
    void AddTypese(const std::vector<CActionTypese::Entry>& entries);
    void AddChangeDataValue(CElemeBaseAttrModel* element, int kind);
    // The arrangement switch of several elements (float right and back),
    // from their geometry snapshots.
    void AddChangeDataValueKind11(const CElementList& elements);
    void AddHideLock(const CElementList& elements, int code);
    void AddShadow(CElemeBaseAttrModel* element);
    void AddDeform(CElemeBaseAttrModel* element);
    // These return the action only when it was not stored.
    std::unique_ptr<CActionStyleFont> AddStyleFont(CElemeBaseAttrModel* element, int record);
    std::unique_ptr<CActionStyleTable> AddStyleTable(CElemeBaseAttrModel* element, int record);
    void AddBackground(CElemeBaseAttrModel* element);
    void AddPageStyleFont(CPageData* pageData);
    void AddImage(CElemeBaseAttrModel* element);
    void AddBorderRadius(CElemeBaseAttrModel* element);
    void AddSplit(CElemeBaseAttrModel* element);
    void AddElemeFont(int key, std::map<int, CFontStyle>* fontMap);
    void AddTypesetToFatherWH(CElemeBaseAttrModel* element, int dx, int dy, int dw, int dh, int restoreRight,
        int restoreBottom);
    void AddBorder(CElemeBaseAttrModel* element);
    std::unique_ptr<CActionMargin> AddMargin(CElemeBaseAttrModel* element);
    // Deltas: resize (dw, dh), then move (dx, dy).
    std::unique_ptr<CActionPositionMargin> AddPositionMargin(CElemeBaseAttrModel* element, int dw, int dh, int dx,
        int dy);
    std::unique_ptr<CActionChangePositionRightBootom> AddChangePositionRightBootom(CElemeBaseAttrModel* element,
        int dw, int dh, int dx, int dy);
    void AddPadding(CElemeBaseAttrModel* element);
    void AddDefaultBroder(const CElementList& elements, int refresh);
    // The record holds the size before the change and the shift (dx, dy).
    void AddViewSize(std::unique_ptr<CActionViewSize::PageSize> sizeRecord);
    // A guide line created (state 1), removed (2) or moved (3); a moved
    // guide's record holds where it was before.
    void AddAuxiliary(const CGuideRecord& guide, int state);
    // Before the element moves from its parent to the page level.
    void AddResetposition(CElemeBaseAttrModel* element);
    // Flow and positioned placement switched; the before-state comes from
    // the element's geometry snapshot.
    void AddPosition(CElemeBaseAttrModel* element);
    // Centring switched; the arrangement code is the one before the change.
    // The centring move by dx is recorded on its own (a move through the
    // selection) just before, so the action does not replay it.
    void AddCenter(CElemeBaseAttrModel* element, int dx, int arrangement);
    // Wrapping in and removing a parent. Mode 1: the elements are inside
    // their parent after the edit; mode 0: the caller removes their parent
    // (without deleting it) and the action holds it.
    void AddInsertRemoveFather(const CElementList& elements, int mode);
    // Recorded by the tree operations before a wrap in a new parent and
    // before the removal of a parent.
    void AddMoreInsertRemoveFather(CElemeBaseAttrModel* parent, const CElementList& elements);
    void AddUnwrapFather(CElemeBaseAttrModel* parent);

private:
    void Append(std::unique_ptr<CBaseActions> action);
    template <class Action>
    std::unique_ptr<Action> Record(std::unique_ptr<Action> action, CElemeBaseAttrModel* element);
    std::int32_t GetDepth() const;

    CPageSide* owner_ = nullptr;
    std::vector<std::unique_ptr<CBaseActions>> actions_;
    int current_ = -1;
    std::function<std::int32_t()> depthSource_;
};
