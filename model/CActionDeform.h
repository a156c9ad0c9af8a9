#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CElemeOutline.h"
#include "model/CTransformCache.h"
#include "model/CTransformStyle.h"

// Undoes a transform change: the transform, the rotated outline and the
// element's own transform cache are exchanged together.
class CActionDeform : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CTransformStyle> savedTransform_;
    std::unique_ptr<CElemeOutline> savedOutline_;
    std::unique_ptr<CTransformCache> savedCache_;
};
