#include "canvas/CPageAuxiliaryLines.h"

#include <algorithm>

#include "model/helpers/RectHelpers.h"

CPageAuxiliaryLineDraw* CPageAuxiliaryLines::FindLine(const std::wstring& name)
{
    for (auto& line : lines_) {
        if (line->GetName() == name)
            return line.get();
    }
    return nullptr;
}

int CPageAuxiliaryLines::IndexOf(const std::wstring& name) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void CPageAuxiliaryLines::SetPageOrigin(std::int32_t x, std::int32_t y)
{
    originX_ = x;
    originY_ = y;
}

void CPageAuxiliaryLines::SetAreaSize(std::int32_t width, std::int32_t height)
{
    areaWidth_ = width;
    areaHeight_ = height;
}

void CPageAuxiliaryLines::SetScroll(std::int32_t x, std::int32_t y)
{
    scrollX_ = x;
    scrollY_ = y;
}

CIntRect CPageAuxiliaryLines::AddLine(const CGuideRecord& record, int place)
{
    auto line = std::make_unique<CPageAuxiliaryLineDraw>(record.name);
    line->SetOrientation(record.orientation);
    line->x = static_cast<float>(record.x);
    line->y = static_cast<float>(record.y);
    CIntRect band = GetLineBand(*line);
    if (place < 0 || place >= static_cast<int>(lines_.size()))
        lines_.push_back(std::move(line));
    else
        lines_.insert(lines_.begin() + place, std::move(line));
    return band;
}

CIntRect CPageAuxiliaryLines::RemoveLine(const std::wstring& name)
{
    auto found = std::find_if(lines_.begin(), lines_.end(), [&](const auto& line) { return line->GetName() == name; });
    if (found == lines_.end())
        return {};
    CIntRect band = GetLineBand(**found);
    lines_.erase(found);
    return band;
}

CIntRect CPageAuxiliaryLines::MoveLine(const CGuideRecord& record, std::int32_t& oldX, std::int32_t& oldY)
{
    CPageAuxiliaryLineDraw* line = FindLine(record.name);
    if (!line)
        return {};
    oldX = static_cast<std::int32_t>(line->x);
    oldY = static_cast<std::int32_t>(line->y);
    CIntRect before = GetLineBand(*line);
    line->x = static_cast<float>(record.x);
    line->y = static_cast<float>(record.y);
    return UnionRects(before, GetLineBand(*line));
}

float CPageAuxiliaryLines::WindowLeft(const CPageAuxiliaryLineDraw& line) const
{
    return static_cast<float>(originX_) + line.x * static_cast<float>(zoom_) / 100.0f - static_cast<float>(scrollX_);
}

float CPageAuxiliaryLines::WindowTop(const CPageAuxiliaryLineDraw& line) const
{
    return static_cast<float>(originY_) + line.y * static_cast<float>(zoom_) / 100.0f - static_cast<float>(scrollY_);
}

CIntRect CPageAuxiliaryLines::GetLineBand(const CPageAuxiliaryLineDraw& line) const
{
    if (line.GetOrientation() == CPageAuxiliaryLineDraw::kVertical) {
        auto left = static_cast<std::int32_t>(WindowLeft(line));
        return {left - 1, 0, left + 1, areaHeight_};
    }
    auto top = static_cast<std::int32_t>(WindowTop(line));
    return {0, top - 1, areaWidth_, top + 1};
}
