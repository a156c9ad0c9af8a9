#include "canvas/CPageAuxiliaryLineDraw.h"

#include "model/helpers/IdHelpers.h"

CPageAuxiliaryLineDraw::CPageAuxiliaryLineDraw() : name_(NewGuidId()) {}

void CPageAuxiliaryLineDraw::SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    x = static_cast<float>(left);
    y = static_cast<float>(top);
    w = static_cast<float>(std::int64_t(right) - left);
    h = static_cast<float>(std::int64_t(bottom) - top);
}
