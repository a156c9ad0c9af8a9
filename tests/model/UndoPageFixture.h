#pragma once
// A page held in memory for the undo tests: a page view with its history
// and selection, the page record and helpers to build elements with draw
// objects. DumpPage writes every value an undo must bring back, in a fixed
// order, so two dumps compare byte for byte.
#include <memory>
#include <string>

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"

class UndoPage {
public:
    UndoPage();
    ~UndoPage();
    UndoPage(const UndoPage&) = delete;
    UndoPage& operator=(const UndoPage&) = delete;

    CPageView view;
    CPageData page;

    CActionHistory& History() { return view.GetHistory(); }
    CPageSelection& Selection() { return view.GetSelection(); }
    // A box of the given size; page level when parent is null.
    CElemeBaseAttrModel* AddBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height,
        bool positioned);
    std::string Dump();
};

std::string DumpPage(CPageView& view, const CPageData& page);
