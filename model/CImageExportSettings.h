#pragma once
#include <cstdint>
#include <string>

// The save-as-image choices remembered per page.
struct CImageExportSettings {
    std::int32_t imageType = 0;  // 0 PNG, 1 GIF, 2 JPG, 3 BMP
    std::int32_t limitSize = 0;
    std::int32_t guides = 0;
    std::int32_t defaultBorder = 0;
    std::int32_t transparent = 0;  // only with PNG
    std::wstring fileName;
    std::wstring folder;
};
