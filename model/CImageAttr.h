#pragma once
#include <cstdint>
#include <string>

// Attributes of an image element and of an entry in the project's image
// store. Copying copies every field.
struct CImageAttr {
    std::wstring imageId;
    std::wstring name;
    std::wstring path;
    bool flag = false;
    std::int32_t type = 0;
    std::wstring extension;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t xValue = 0;
    std::int32_t yValue = 0;
    std::int32_t length = 0;
};
