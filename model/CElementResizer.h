#pragma once
#include "model/CUnitValue.h"

class CElemeBaseAttrModel;
class CPageView;

// Edit keys: which length of an element an edit sets.
struct EditKey {
    static constexpr int Left = 1;
    static constexpr int Top = 2;
    static constexpr int Right = 4;
    static constexpr int Width = 100;
    static constexpr int Height = 101;
};

// Turns a length into an element's geometry: stores it under an edit key
// and computes what auto, max and min mean in pixels.
class CElementResizer {
public:
    CElementResizer(CElemeBaseAttrModel* element, CPageView* view);
    CPageView* GetView();
    // Stores the length under the key; returns its pixel size.
    int SetSize(CElemeBaseAttrModel& element, int key, const CUnitValue& length);
    int ComputeAutoWidth(CElemeBaseAttrModel& element);
    int ComputeAutoHeight(CElemeBaseAttrModel& element);
    int ChildrenWidth(CElemeBaseAttrModel& element);
    int ChildrenHeight(const CElemeBaseAttrModel& element);
    int TextWidth(CElemeBaseAttrModel& element);

private:
    CUnitValue* TargetLength(CElemeBaseAttrModel& element, int key);
    int PercentBase(CElemeBaseAttrModel& element, int key);
    int PositionedAutoWidth(CElemeBaseAttrModel& element);
    int PositionedAutoHeight(CElemeBaseAttrModel& element);
    int PageWidth();
    int PageHeight();

    CElemeBaseAttrModel* element_;
    CPageView* view_;
    bool viewFetched_;
};
