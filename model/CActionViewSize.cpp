/*
 * Exchanges the page size with the recorded one, reading the live size before it is replaced.
 */
#include "model/CActionViewSize.h"

#include "model/CElementResizer.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageSide.h"

void CActionViewSize::Swap()
{
    const CPageData* page = owner_->GetDocument().GetPageData();
    const std::int32_t width = page->width;
    const std::int32_t height = page->height;
    // A recorded shift of 40 is applied as -40, then as 40.
    record_->dx = -record_->dx;
    record_->dy = -record_->dy;
    CElementResizer(nullptr, owner_).SetPageSize(record_->width, record_->height, record_->dx, record_->dy);
    record_->width = width;
    record_->height = height;
}
