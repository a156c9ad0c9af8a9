#pragma once
#include <cstdint>
#include <memory>

#include "model/CBaseActions.h"

// Undoes a change of the page size and the shift of the top-level elements
// that came with it.
class CActionViewSize : public CBaseActions {
public:
    struct PageSize {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
    };

    // The size before the change and the shift the change applies.
    void SetRecord(std::unique_ptr<PageSize> record) { record_ = std::move(record); }
    void Capture() override {}
    void Swap() override;

private:
    std::unique_ptr<PageSize> record_;
};
