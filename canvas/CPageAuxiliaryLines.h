#pragma once
// The guide manager of one canvas: owns the page's guide lines and maps
// them to window bands for repainting. Guide actions find a guide by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CGuideRecord.h"
#include "canvas/CPageAuxiliaryLineDraw.h"
#include "model/CIntRect.h"

class CPageAuxiliaryLines {
public:
    using GuideList = std::vector<std::unique_ptr<CPageAuxiliaryLineDraw>>;

    GuideList& GetLines() { return lines_; }
    const GuideList& GetLines() const { return lines_; }
    CPageAuxiliaryLineDraw* FindLine(const std::wstring& name);
    // The named guide's place in the list; -1 when there is none.
    int IndexOf(const std::wstring& name) const;

    // Where page unit (0, 0) lies in the window, before scrolling.
    void SetPageOrigin(std::int32_t x, std::int32_t y);
    void SetAreaSize(std::int32_t width, std::int32_t height);
    void SetScroll(std::int32_t x, std::int32_t y);
    void SetZoom(std::int32_t percent) { zoom_ = percent > 0 ? percent : 100; }

    // Re-creates a guide from an action record at the given place in the
    // list (appended for -1 or a place past the end); the band to repaint.
    CIntRect AddLine(const CGuideRecord& record, int place = -1);
    // Frees the named guide; an empty band when there is none.
    CIntRect RemoveLine(const std::wstring& name);
    // Moves the named guide to the record's position; its old position
    // (truncated) goes to oldX/oldY. The union of both bands, or an empty
    // band when there is no such guide.
    CIntRect MoveLine(const CGuideRecord& record, std::int32_t& oldX, std::int32_t& oldY);
    // The window rectangle one pixel either side of a guide, across the area.
    CIntRect GetLineBand(const CPageAuxiliaryLineDraw& line) const;

private:
    float WindowLeft(const CPageAuxiliaryLineDraw& line) const;
    float WindowTop(const CPageAuxiliaryLineDraw& line) const;

    GuideList lines_;
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    std::int32_t areaWidth_ = 0;
    std::int32_t areaHeight_ = 0;
    std::int32_t scrollX_ = 0;
    std::int32_t scrollY_ = 0;
    std::int32_t zoom_ = 100;
};
