#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/CBackgroundPosition.h"
#include "model/CBorderStyle.h"
#include "model/CColorRGBA.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/CStyleDrawCache.h"
#include "model/CTransformStyle.h"
#include "model/CUnitValue.h"

class CD2DImageHolder;

// Background repeat codes.
struct BackgroundRepeat {
    static constexpr std::int32_t Unset = 0;
    static constexpr std::int32_t NoRepeat = 1;
    static constexpr std::int32_t Repeat = 2;
    static constexpr std::int32_t RepeatX = 3;
    static constexpr std::int32_t RepeatY = 4;
    static constexpr std::int32_t Inherit = 5;
};

// The style record of an element or a page. Absent parts are null. The
// three draw caches belong to the canvas and are rebuilt on the next paint
// after FreeBorderCache. Copies are deep (CopyStyleTable) and leave the draw
// caches and the reserved word behind.
struct CStyleTable {
    std::unique_ptr<CRadiusStyle> radius;
    // Resolved corner radii: (horizontal, vertical) of top-left, top-right,
    // bottom-right, bottom-left.
    std::unique_ptr<std::array<float, 8>> radiiCache;
    std::unique_ptr<CStyleDrawCache> boxCache;
    std::unique_ptr<CStyleDrawCache> sideCache;
    CBorderStyle border;
    CColorRGBA backgroundColor;
    std::wstring backgroundImage;  // "none" writes background-image:none
    // The canvas's composed background for this record, shared with the
    // project's image store.
    std::shared_ptr<CD2DImageHolder> backgroundHolder;
    std::int32_t reservedWord = 0;
    std::wstring backgroundAttachment;
    std::int32_t backgroundRepeat = BackgroundRepeat::Unset;
    std::wstring backgroundImageId;
    CBackgroundPosition backgroundPositionX;
    CBackgroundPosition backgroundPositionY;
    CUnitValue backgroundSizeX;
    CUnitValue backgroundSizeY;
    std::int32_t positionXWord = 0;
    std::int32_t positionYWord = 0;
    std::unique_ptr<CTransformStyle> transform;
    std::unique_ptr<CShadowStyle> shadow;
};
