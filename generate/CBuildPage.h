#pragma once
// A page loaded for a build-all run: its data, layout queue and undo history
// without a canvas. Its draw objects keep only the boxes the layout needs
// (no text layout, no pictures); nothing is painted, selected or announced.
#include "model/CActionHistory.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageGuides.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"

class CBuildPage : public CPageSide {
public:
    CBuildPage();
    // The elements go with the page, the content holders with the master
    // content rather than with the master's clones they sit among.
    ~CBuildPage() override;

    CPageDocument& GetDocument() override { return document_; }
    CTEventQueue& GetQueue() override { return queue_; }
    CActionHistory& GetHistory() override { return history_; }
    CSelectionSide& GetSelection() override { return selection_; }
    CPageGuides& GetGuides() override { return guides_; }
    CPagePictures* GetPictures() override { return nullptr; }
    CElementDraw* GetDrawObject(CElemeBaseAttrModel& element) override;

    void SetModifiedRect(const CIntRect& rect, bool markTitle) override {}
    void SetModified(bool markTitle) override {}
    void SetTitle(const std::wstring& title) override {}
    void InvalidateWindowRect(const CIntRect& rect) override {}
    bool SupportsPartialRedraw() const override { return true; }
    void NotifySelection(int what) override {}
    void NotifyPage(NotifyId id) override {}

private:
    CPageDocument document_;
    CPageData ownPageData_;
    CTEventQueue queue_{this};
    CActionHistory history_;
    CSelectionSide selection_;
    CPageGuides guides_;
};
