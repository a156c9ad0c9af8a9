#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CImageAttr.h"

// Undoes a change of an image element's picture attributes.
class CActionImage : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CImageAttr> saved_;
};
