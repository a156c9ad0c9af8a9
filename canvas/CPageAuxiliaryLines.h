#pragma once
// The guide manager of one canvas: owns the page's guide lines, lets the
// user hover, drag and delete them, creates the one pulled from a ruler and
// records every change in the undo history. Every band it returns is a
// window rectangle for the canvas to repaint. Guide actions find a guide by
// name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CGuideRecord.h"
#include "model/CIntRect.h"
#include "model/CPageGuides.h"

class BaseDraw;
class CActionHistory;
class CPageView;

class CPageAuxiliaryLines : public CPageGuides {
public:
    using GuideList = std::vector<std::unique_ptr<CPageAuxiliaryLineDraw>>;
    // Sets the canvas window's cursor kind (kind, force).
    using CursorCallback = std::function<void(int, bool)>;
    // Cursor kinds over a guide.
    static constexpr int kVerticalGuideCursor = 3;
    static constexpr int kHorizontalGuideCursor = 4;

    GuideList& GetLines() { return lines_; }
    const GuideList& GetLines() const { return lines_; }
    CPageAuxiliaryLineDraw* FindLine(const std::wstring& name);
    // The named guide's place in the list; -1 when there is none.
    int IndexOf(const std::wstring& name) const override;
    void ShiftAll(int dx, int dy) override;
    std::vector<CStoredGuide> GetStored() const override;
    void AddStored(const std::vector<CStoredGuide>& guides) override;

    // Where page unit (0, 0) lies in the window, before scrolling.
    void SetPageOrigin(std::int32_t x, std::int32_t y);
    void SetAreaSize(std::int32_t width, std::int32_t height);
    void SetScroll(std::int32_t x, std::int32_t y);
    void SetZoom(std::int32_t percent) { zoom_ = percent > 0 ? percent : 100; }
    void SetLook(const CConfigColors* look, CActionHistory* history, CursorCallback cursor);
    void SetDraw(BaseDraw* draw) { draw_ = draw; }
    void SetOwnerView(CPageView* view) { owner_ = view; }

    // The ruler preview line, then every guide.
    void Paint(std::int32_t scrollX, std::int32_t scrollY);
    // Hover and drag at a window point; true when band is to be repainted.
    bool OnMouseMove(int x, int y, int scrollX, int scrollY, int cursorKind, bool buttonDown, CIntRect& band);
    // Ends a guide drag: recorded as a move, or as a deletion when released
    // outside the area less the scroll-bar strip.
    void OnLButtonUp(int x, int y);
    bool IsArmed() const { return armed_ != 0; }
    bool IsDragging() const { return dragging_ != 0; }

    // A guide pulled from a ruler is over the canvas (active) or dropped.
    void TrackRulerDrag(CIntRect& band, bool active, int direction, int x, int y);
    // The ruler drag left the canvas: nothing is created.
    void EndRulerDrag(CIntRect& band);
    bool IsRulerDragActive() const { return rulerActive_ != 0; }
    // Creates the guide of a ruler drop at the last ruler point.
    void CreateLine();

    // Re-creates a guide from an action record at the given place in the
    // list (appended for -1 or a place past the end); the band to repaint.
    CIntRect AddLine(const CGuideRecord& record, int place = -1) override;
    // Frees the named guide; an empty band when there is none.
    CIntRect RemoveLine(const std::wstring& name) override;
    // Moves the named guide to the record's position; its old position
    // (truncated) goes to oldX/oldY. The union of both bands, or an empty
    // band when there is no such guide.
    CIntRect MoveLine(const CGuideRecord& record, std::int32_t& oldX, std::int32_t& oldY) override;
    // The window rectangle one pixel either side of a guide, across the area.
    CIntRect GetLineBand(const CPageAuxiliaryLineDraw& line) const;

private:
    void Prepare(CPageAuxiliaryLineDraw& line) const;
    float ZoomFactor() const { return static_cast<float>(zoom_) / 100.0f; }
    void SetCursor(int kind);

    GuideList lines_;
    CPageAuxiliaryLineDraw* current_ = nullptr;
    std::uint8_t dragging_ = 0;
    int rulerDirection_ = CPageAuxiliaryLineDraw::kHorizontal;
    std::uint8_t armed_ = 0;
    CIntRect origin_;
    const CConfigColors* look_ = nullptr;
    CursorCallback cursor_;
    CActionHistory* history_ = nullptr;
    int rulerActive_ = 0;
    std::int32_t rulerX_ = 0;
    std::int32_t rulerY_ = 0;
    std::int32_t areaWidth_ = 0;
    std::int32_t areaHeight_ = 0;
    std::int32_t scrollX_ = 0;
    std::int32_t scrollY_ = 0;
    CPageView* owner_ = nullptr;
    std::int32_t zoom_ = 100;
    BaseDraw* draw_ = nullptr;
};
