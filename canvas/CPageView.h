#pragma once
#include <cstdint>
#include <string>

#include "canvas/CBView.h"
#include "canvas/CPageDocument.h"
#include "model/CElementList.h"
#include "model/CPageData.h"
#include "model/CTEventQueue.h"

// The controller of one open page: what the model, the actions and the panes
// hold when they work on the page.
class CPageView : public CBView {
public:
    std::wstring rememberedContainerId;
    std::int32_t masterChanged = 0;
    std::wstring pendingTemplateKey;
    // While set, moving an element frees its style's drawing caches and
    // resizing refreshes its layout-row entry.
    std::int32_t cacheMark = 0;
    // Set by the layout code, cleared at the end of the canvas paint.
    std::int32_t fontTracking = 0;
    std::int32_t layoutRan = 0;

    CPageDocument& GetDocument() { return document_; }
    CTEventQueue& GetQueue() { return queue_; }
    // The page's top-level elements, in paint and flow order.
    CElementList& GetElements() { return elements_; }
    CPageData& GetPageData() { return pageData_; }

private:
    CPageDocument document_;
    CTEventQueue queue_{this};
    CElementList elements_;
    CPageData pageData_;
};
