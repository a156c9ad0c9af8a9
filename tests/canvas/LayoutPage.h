#pragma once
// A page view for layout tests: registered as the application's current
// view, measuring text with the fixed-metrics back-end, with helpers that
// place boxes at page positions the way the canvas does.
#include <string>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "support/FixedMetricsDraw.h"
#include "support/TestLengths.h"

namespace tavrotest {

class LayoutPage {
public:
    explicit LayoutPage(int width = 1000, int height = 800)
    {
        view.GetPageData().width = width;
        view.GetPageData().height = height;
        CanvasServices().SetActiveView(&view);
    }
    // The view frees its elements.
    ~LayoutPage() { CanvasServices().RemoveView(&view); }
    LayoutPage(const LayoutPage&) = delete;
    LayoutPage& operator=(const LayoutPage&) = delete;

    // A div with a draw object at (x, y) on the page, w x h, not yet in a list.
    CElemeBaseAttrModel* Box(CElemeBaseAttrModel* parent, int x, int y, int w, int h, const std::wstring& name = L"")
    {
        auto* element = new CElemeBaseAttrModel();
        element->kind = ElemeKind::Div;
        element->layerName = name;
        element->page = &view.GetPageData();
        element->SetRect(x, y, x + w, y + h);
        auto draw = std::make_unique<CPageDraw>();
        draw->SetBounds(x, y, x + w, y + h);
        draw->SetDraw(&metrics);
        draw->kind = ElemeKind::Div;
        element->SetDrawObject(std::move(draw));
        element->ResetLocalRect();
        element->width = Px(w);
        element->height = Px(h);
        element->SetParent(parent);
        element->UpdateOffsetInParent();
        return element;
    }

    // Box, then put into its parent's children or the page by flow.
    CElemeBaseAttrModel* Add(CElemeBaseAttrModel* parent, int x, int y, int w, int h, const std::wstring& name = L"")
    {
        CElemeBaseAttrModel* element = Box(parent, x, y, w, h, name);
        if (parent)
            element->AttachToParent(parent);
        else
            element->InsertIntoList(&view.GetElements());
        return element;
    }

    static CUnitValue Px(int pixels) { return tavrotest::Px(pixels); }

    static CUnitValue Unit(std::int32_t unit, float value = 0.0f)
    {
        CUnitValue length;
        length.unit = unit;
        length.value = value;
        length.intPart = static_cast<std::int32_t>(value);
        length.fracPart = value - static_cast<float>(length.intPart);
        return length;
    }

    CPageView view;
    FixedMetricsDraw metrics;
};

}
