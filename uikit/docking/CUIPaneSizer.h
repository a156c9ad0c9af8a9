#pragma once
// The edge resizer every dock pane embeds: 3-pixel hit zones along chosen
// edges, size cursors, a feedback bar while dragging, and at the end
// ToolkitMsg::PaneSized to the pane. In live mode (floating) the bar shows
// the floating window's new rectangle and the window takes it at the end.
#include "platform/os/WinTypes.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIMoveSplit.h"

#include <memory>
#include <vector>

class CUIBaseWnd;

class CUIPaneSizer {
public:
    enum Edge : int {
        kTop = 1,
        kAll = 2,
        kTopRight = 4,
        kRight = 8,
        kBottomRight = 16,
        kBottom = 32,
        kBottomLeft = 64,
        kLeft = 128,
        kTopLeft = 256,
    };
    static constexpr int kZone = 3;
    static constexpr int kFloatingEdges = kRight | kBottomRight | kBottom;

    struct Zone {
        int edge;
        os::RECT rect;
    };

    CUIPaneSizer();
    ~CUIPaneSizer();

    void Attach(CUIBaseWnd* target, os::HWND hwnd, int edges, bool live);
    void AttachFloating(os::HWND hwnd, bool recompute);
    void SetTarget(CUIBaseWnd* target) { target_ = target; }
    void OnMouseMove(os::POINT point);
    bool BeginDrag(os::POINT point, bool capture);
    void EndDrag();
    void Refresh();

    bool IsDragging() const { return dragging_ != 0; }
    const std::vector<Zone>& Zones() const { return zones_; }
    os::CWnd* Bar() const { return bar_.get(); }

private:
    void RecomputeZones();
    void DragFeedback(os::POINT point);
    void DragLive(os::POINT point);
    bool Has(int edge) const { return edges_ == kAll || (edges_ & edge) != 0; }

    int edges_ = 0;
    std::unique_ptr<CUIMoveSplit> bar_;
    os::POINT start_;
    os::RECT startRect_;
    int capture_ = 0;
    int dragging_ = 0;
    CUIBaseWnd* target_ = nullptr;
    os::HWND hwnd_ = nullptr;
    std::vector<Zone> zones_;
    os::POINT offset_;
    os::RECT liveRect_;
    int armed_ = 0;
    int live_ = 0;
    int edge_ = 0;
};
