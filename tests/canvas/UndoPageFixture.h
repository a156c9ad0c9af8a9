#pragma once
// A page held in memory for the undo tests: a page view with its history
// and selection, the page record and helpers to build elements with draw
// objects. Dump gives the bytes the page file of the page would hold,
// followed by what an undo must also bring back but the page file does not
// keep, so two dumps compare byte for byte. In the page-file part the random
// names of layout rows are numbered in tree order, and the rows' refresh
// marks and the leftover row ids of positioned elements are left out: an
// undo cannot and need not bring those back.
#include <string>

#include <gtest/gtest.h>

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "support/TempDir.h"

class UndoPage {
public:
    UndoPage();
    ~UndoPage();
    UndoPage(const UndoPage&) = delete;
    UndoPage& operator=(const UndoPage&) = delete;

    CPageView view;
    CPageData page;

    // Registers the view as the application's current one, as the canvas
    // does for the page being edited: element operations that post to the
    // current page's layout queue, and the flow's row lookups, then work on
    // this page.
    void MakeCurrentView();
    CActionHistory& History() { return view.GetHistory(); }
    CPageSelection& Selection() { return view.GetSelection(); }
    // A box of the given size; page level when parent is null.
    CElemeBaseAttrModel* AddBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height,
        bool positioned);
    // A flow box put into its list by the flow, as the canvas places a new
    // element: it opens or joins a layout row and the flow sets its margins.
    // Needs the view to be the current one.
    CElemeBaseAttrModel* AddFlowBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height);
    std::string Dump();

private:
    CElemeBaseAttrModel* MakeBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height);
    // Written as the page loader saves a page: header, elements, rows, guides.
    std::string PageFileBytes();
    // Draw-object positions in page units as floats, outline versions and
    // guide names and positions.
    std::string UnsavedState();

    tavrotest::TempDir folder_;
};

// Two dumps compared byte for byte; a mismatch names the first differing
// offset with the bytes around it, not the whole binary dump.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);
