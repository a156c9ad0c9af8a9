#pragma once
#include <string>

#include "model/CIntRect.h"

class CElemeBaseAttrModel;
class CPageSide;

// One recorded edit of a page. Capture takes the state before the edit;
// Swap exchanges the held state with the live one, so the same call undoes
// and redoes.
class CBaseActions {
public:
    CBaseActions() = default;
    CBaseActions(const CBaseActions&) = delete;
    CBaseActions& operator=(const CBaseActions&) = delete;
    virtual ~CBaseActions() = default;

    virtual void Capture() = 0;
    virtual void Swap() {}
    // False: the caller completes the edit first and stores the action later.
    virtual bool IsRecordable() const { return true; }

    void BindElement(CElemeBaseAttrModel* element);
    void SetOwner(CPageSide* pageView) { owner_ = pageView; }
    void SetRefresh(int flag) { refresh_ = flag; }

    CElemeBaseAttrModel* GetElement() const { return element_; }
    const std::wstring& GetElementId() const { return elementId_; }
    CPageSide* GetOwner() const { return owner_; }

protected:
    // What the view is told about its selection after a swap.
    static constexpr int kSelectionEmptied = 1;
    static constexpr int kSelectionChanged = 2;

    // The area to repaint before a change; clears the selection and, when
    // asked, selects the target element.
    CIntRect GetSelectionRect(bool reselect);
    // The repaint after a swap.
    void RefreshView(const CIntRect& rect);
    // Actions on one part of the element's style record also hold whether
    // the element had a record, so that going back to a state without one
    // drops the record the change made. Capture notes it; Swap passes
    // whether the element had one before its part was swapped.
    void CaptureStyleRecord();
    void SwapStyleRecord(bool liveHadRecord);

    CElemeBaseAttrModel* element_ = nullptr;
    std::wstring elementId_;
    CPageSide* owner_ = nullptr;
    int refresh_ = 1;
    bool heldStyleRecord_ = true;
};
