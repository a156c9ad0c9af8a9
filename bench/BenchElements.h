#pragma once
// The styled, fonted text elements the page benchmarks fill their pages
// with, and the pixel lengths they size them by.
#include "model/CElemeBaseAttrModel.h"

#include <memory>
#include <string>

inline CUnitValue Px(float value)
{
    CUnitValue length;
    length.unit = UnitCode::Px;
    length.value = value;
    length.pixel = value;
    length.intPart = static_cast<int>(value);
    return length;
}

// Element `i` of a benchmark page: a class, a text, a size, a margin, a
// background and a font, each varying with `i`; the caller places it.
inline CElemeBaseAttrModel* MakeBenchElement(int i)
{
    auto* element = new CElemeBaseAttrModel;
    element->className = L"item";
    element->text = L"元素 " + std::to_wstring(i);
    element->width = Px(float(100 + i % 50));
    element->height = Px(20);
    element->margins.left = Px(float(i % 7));
    auto style = std::make_unique<CStyleTable>();
    style->backgroundColor = CColorRGBA::FromRGBA(i, i * 3, i * 7, 255);
    element->SetStyleTable(std::move(style));
    auto font = std::make_unique<CFontStyle>();
    font->family = L"宋体";
    font->size = 12;
    element->SetFont(std::move(font));
    return element;
}
