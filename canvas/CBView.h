#pragma once
#include <cstdint>
#include <string>

#include "generate/CCssClassTable.h"

// Base of the page view: the flags the painter and the canvas keep per page
// and the view title whose "*" marks unsaved changes.
class CBView {
public:
    std::int32_t contentChanged = 1;  // next paint resolves fonts, paints all
    std::int32_t dataChanged = 1;     // next paint recomputes the page extent
    std::int32_t layoutSettled = 0;
    std::int32_t veil = 1;
    std::int32_t modified = 0;

    CBView() = default;
    CBView(const CBView&) = delete;
    CBView& operator=(const CBView&) = delete;
    virtual ~CBView() = default;

    // The page counts as modified exactly while its title contains "*".
    virtual void SetTitle(const std::wstring& title);
    bool IsModified() const { return modified != 0; }
    const std::wstring& GetTitle() const { return title_; }

    // The CSS classes data-binding calls made for this page's elements; the
    // page writer of this view reads them, never another view's.
    CCssClassTable& GetClassMap() { return classMap_; }
    void ClearClassMap() { classMap_.Clear(); }

private:
    std::wstring title_;
    CCssClassTable classMap_;
};
